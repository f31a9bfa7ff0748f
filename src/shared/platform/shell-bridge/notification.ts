import { notify, isPermissionGranted, requestPermission } from "../../../shell/notification";
import { strings } from "../../strings";

/**
 * Shows one desktop notification titled "Reminder" (in the page's language)
 * with this body. Asks for permission first when it is not given; without it
 * nothing is shown and nothing fails.
 */
export async function showNotification(body: string): Promise<void> {
  let granted = await isPermissionGranted();
  if (!granted) granted = (await requestPermission()) === "granted";
  if (granted) await notify({ title: strings.notificationTitle, body });
}
