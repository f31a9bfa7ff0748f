/** How this computer is named in the account's device list, from the web view's user agent. */
export function desktopDeviceName(userAgent: string = navigator.userAgent): string {
  const system = ["Windows", "Mac", "Linux"].find((name) => userAgent.includes(name)) ?? "PC";
  return `Desktop (${system === "Mac" ? "macOS" : system})`;
}
