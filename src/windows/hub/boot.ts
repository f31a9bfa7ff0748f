// The start-up of the hub page, in its fixed order.

import { serveHub } from "../../shared/hub-rpc";
import { createKvStore, storageKeys } from "../../shared/platform/kv-store";
import { openWindow, platformPorts } from "../../shared/platform/shell-bridge";
import { detectLocale, isLocale, switchLocale } from "../../shared/strings";
import { setWidgetsClickThrough, syncWidgets } from "../../shared/widgets";
import { setEngineLanguage } from "../../shell/webview";
import { engineLanguageFollower } from "./engine-language";
import { HubStore } from "./hub-store";
import { createTray } from "./tray";

export async function bootHub(): Promise<HubStore> {
  // The very first start follows the system's language; later starts keep the stored choice.
  const kv = createKvStore();
  if (!isLocale(kv.get(storageKeys.locale))) kv.set(storageKeys.locale, detectLocale(navigator.language));

  const store = new HubStore(platformPorts({ syncWidgets, setWidgetsClickThrough }));

  // First listener: the hub page's own texts (notifications, menu) follow the state before anyone reads them.
  switchLocale(store.snapshot().locale);
  store.subscribe((state) => switchLocale(state.locale));
  const followEngine = engineLanguageFollower(setEngineLanguage);
  followEngine(store.snapshot().locale);
  store.subscribe((state) => followEngine(state.locale));

  // Second listener: every change goes out as hub:state; calls are answered from now on.
  await serveHub(store);

  // The tray is built beside the rest of the start: nothing else waits for it, and it
  // catches up with the state it missed when it subscribes (the third listener: nothing
  // else subscribes meanwhile).
  const tray = createTray(store).then(
    (updateTray) => {
      updateTray(store.snapshot());
      store.subscribe(updateTray);
    },
    (err: unknown) => console.error("tray not created", err),
  );

  window.addEventListener("online", () => store.reconnectNow());

  // The enabled widgets appear whether or not the user is signed in.
  await store.showWidgets();
  await store.init();
  if (!store.snapshot().paired) await openWindow("main");
  await tray;
  return store;
}
