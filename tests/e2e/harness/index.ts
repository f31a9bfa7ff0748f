// The end-to-end harness: see README.md, "Testing".
export { useKorvane, type KorvaneFixture, type KorvaneOptions } from "./fixture";
export { configuredLabels } from "../../support/driven-program";
export { desktopAllows, runSession, testDesktop } from "./environment";
export { knownOnThisDesktop, libraryComplaints } from "./library-lines";
export { Korvane } from "./korvane";
export { captureLine } from "./capture";
export {
  captureScreen,
  isMarked,
  markWindow,
  pressKeys,
  typeText,
  windowDepth,
  windowsOf,
  xdotool,
} from "./desktop";
export { type CoveringWindow, parkPointer, windowsOver } from "./stacking";
export { readDeviceToken } from "../../support/secret-service";
export { eventually, sleep } from "../../support/wait";
export {
  galleryLocales,
  galleryRoot,
  galleryShots,
  galleryThemes,
  type GalleryOptions,
  type GalleryScene,
} from "./gallery";
export {
  captureArea,
  Compositor,
  compositorProgram,
  differingPixels,
  overlap,
  type ScreenArea,
  windowArea,
  within,
  workAreaOf,
} from "./pictures";
export {
  type AccessibilityFinding,
  accessibilityFindings,
  describeFindings,
  expectAccessible,
  knownFindings,
  rulesOff,
} from "./accessibility";
export { clickButton, clickButtonIfShown, fillField, focusViewCard, textOf } from "./page";
export { zoneAtHour } from "./time-zone";
