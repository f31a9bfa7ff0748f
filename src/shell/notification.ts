// Page-side bindings of the shell's desktop notifications.

import { invoke } from "./core";

export type NotificationPermission = "granted" | "denied" | "default";

export function isPermissionGranted(): Promise<boolean> {
  return invoke<boolean>("notification.is_permission_granted");
}

export function requestPermission(): Promise<NotificationPermission> {
  return invoke<NotificationPermission>("notification.request_permission");
}

export async function notify(notification: { title: string; body: string }): Promise<void> {
  await invoke("notification.notify", notification);
}
