// The quick-capture window's page.
import { mountPage } from "../../shared/setup/mount";
import { CaptureApp } from "./CaptureApp";

mountPage(<CaptureApp />);
