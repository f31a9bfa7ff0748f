// The end-to-end harness: see README.md, "Testing".
export { useKorvane, type KorvaneFixture, type KorvaneOptions } from "./fixture";
export { Korvane, configuredLabels } from "./korvane";
export { pressKeys } from "./desktop";
export { readDeviceToken } from "./secret-service";
export { eventually, sleep } from "./wait";
