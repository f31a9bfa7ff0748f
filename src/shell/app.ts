// Page-side bindings of the shell's application-information service.

import { invoke } from "./core";

/** An image as raw pixels, four bytes per pixel (red, green, blue, alpha), row by row. */
export interface RgbaImage {
  width: number;
  height: number;
  /** The pixels, base64. */
  rgba: string;
}

export function getName(): Promise<string> {
  return invoke<string>("app.name");
}

export function getVersion(): Promise<string> {
  return invoke<string>("app.version");
}

/** The application identifier in reverse-DNS form ("com.zelto.korvane"). */
export function getIdentifier(): Promise<string> {
  return invoke<string>("app.identifier");
}

/** The application's default window icon, or null when it has none. */
export function getDefaultWindowIcon(): Promise<RgbaImage | null> {
  return invoke<RgbaImage | null>("app.default_window_icon");
}
