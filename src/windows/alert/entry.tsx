// The reminder alert window's page.
import { mountPage } from "../../shared/setup/mount";
import { AlertApp } from "./AlertApp";

mountPage(<AlertApp />);
