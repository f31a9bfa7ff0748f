// Page-side bindings of the shell's application-information service.

import { invoke } from "./core";

export function getName(): Promise<string> {
  return invoke<string>("app.name");
}

export function getVersion(): Promise<string> {
  return invoke<string>("app.version");
}
