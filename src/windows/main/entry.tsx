// The main window's page.
import { type HubState, hubClient } from "../../shared/hub-rpc";
import { createKvStore } from "../../shared/platform/kv-store";
import { mountPage } from "../../shared/setup/mount";
import { MainApp } from "./app/MainApp";

const hub = hubClient<HubState>();
const kv = createKvStore();

mountPage(<MainApp hub={hub} kv={kv} />);
