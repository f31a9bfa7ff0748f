// Everything that exists once per running client: the sign-in state, the one
// server connection, the live state, the capture queue, the widget windows,
// the alert window's visibility and the desktop notifications. Other windows
// reach the served operations through `serveHub`; every change goes out whole.

import type { AckRequest, NowActionRequest } from "../../shared/contracts";
import { ApiClient, ApiError, socketUrl } from "../../shared/api";
import type { CaptureOutcome, HubState, OpenMainRequest } from "../../shared/hub-rpc";
import { type LiveAction, actionsFor, initialLive, reduceLive } from "../../shared/live-state";
import type { AckAction, FocusOutcome, Locale, ServerEvent } from "../../shared/model";
import { CaptureRequest } from "../../shared/contracts";
import { forgetAccount } from "../../shared/platform/account-store";
import { storageKeys } from "../../shared/platform/kv-store";
import type { PlatformPorts } from "../../shared/platform/shell-bridge";
import { dictionaries, isolate } from "../../shared/strings";
import { type AppearancePrefs, parseAppearance } from "../../shared/theme";
import { type WidgetsConfig, mergeWidgets } from "../../shared/widgets";
import { CaptureQueue, refusedForGood } from "./connection/capture-queue";
import { HeartbeatLoop } from "./connection/heartbeat";
import { LiveConnection } from "./connection/live-connection";
import {
  ackActionArg,
  breakdownArg,
  focusOutcomeArg,
  localeArg,
  mainRequestArg,
  nowActionArg,
  numberArg,
  recordArg,
  idempotencyKeyArg,
  textArg,
} from "./input";
import { clampOpacity, initialHubState } from "./state";

export type HubPorts = PlatformPorts<WidgetsConfig>;
type Listener = (state: HubState) => void;

export const queueFlushMs = 60_000;
/** What the status-bar menu asks for. */
export const quietMenuMinutes = 60;

export class HubStore {
  state: HubState;
  readonly listeners = new Set<Listener>();
  readonly queue: CaptureQueue;
  api: ApiClient | null = null;
  conn: LiveConnection | null = null;
  heartbeat: HeartbeatLoop | null = null;
  queueTimer: ReturnType<typeof setInterval> | null = null;
  /** Moves on every stop and sign-in: work of an earlier session sees it moved and does nothing. */
  session = 0;
  /** This start of the hub page, named on the main window's requests (at the first one). */
  run: string | null = null;

  constructor(readonly p: HubPorts) {
    this.queue = new CaptureQueue(p.kv, p.clock, p.newKey);
    this.state = initialHubState(p.kv, p.clock.now(), this.queue.pendingFor(this.account()).length);
  }

  // State access

  snapshot(): HubState {
    return this.state;
  }

  subscribe(listener: Listener): () => void {
    // A set keeps the order of adding; each subscription is its own entry.
    const entry: Listener = (state) => listener(state);
    this.listeners.add(entry);
    return () => void this.listeners.delete(entry);
  }

  /** Every set reaches every listener, changed or not. */
  set(patch: Partial<HubState>): void {
    this.state = { ...this.state, ...patch };
    for (const listener of [...this.listeners]) listener(this.state);
  }

  // Served operations

  async getState(): Promise<HubState> {
    return this.state;
  }

  async nowAction(value: NowActionRequest): Promise<void> {
    const request = nowActionArg(value);
    const state = await this.requireApi().nowAction(request);
    this.apply({ kind: "now", state });
  }

  async endFocus(id: string, value: FocusOutcome): Promise<void> {
    const sessionId = textArg(id, "the session id");
    const outcome = focusOutcomeArg(value);
    const api = this.requireApi();
    let failure: { err: unknown } | null = null;
    try {
      await api.endFocus(sessionId, outcome);
    } catch (err) {
      failure = { err };
    }
    // The question is answered either way: the user made their choice.
    this.apply({ kind: "focusAnswered", sessionId });
    if (failure) throw failure.err;
    try {
      this.apply({ kind: "now", state: await api.now() });
    } catch {
      // The next summary from the server brings it.
    }
  }

  async setBreakdownRequest(request: unknown): Promise<void> {
    this.set({ breakdownRequest: breakdownArg(request) });
  }

  async setLocale(value: unknown): Promise<void> {
    const locale = localeArg(value);
    if (this.api) await this.api.updateMe({ locale });
    this.adoptLocale(locale);
  }

  async setAppearance(patch: unknown): Promise<void> {
    const merged = { ...this.state.appearance, ...recordArg(patch, "the appearance") };
    const appearance: AppearancePrefs = parseAppearance(JSON.stringify(merged));
    this.p.kv.set(storageKeys.appearance, JSON.stringify(appearance));
    this.set({ appearance });
  }

  async setWidgets(patch: unknown): Promise<void> {
    const widgets = mergeWidgets(this.state.widgets, recordArg(patch, "the widgets"));
    this.p.kv.set(storageKeys.widgets, JSON.stringify(widgets));
    this.set({ widgets });
    await this.p.syncWidgets(widgets);
  }

  async openMain(request?: OpenMainRequest): Promise<void> {
    const asked = mainRequestArg(request);
    const seq = (this.state.mainRequest?.seq ?? 0) + 1;
    this.run ??= this.p.newKey();
    this.set({ mainRequest: { ...asked, seq, run: this.run } });
    await this.p.openMain();
  }

  async ack(id: string, value: AckAction): Promise<void> {
    const reminderId = textArg(id, "the reminder id");
    const action = ackActionArg(value, actionsFor(this.state.live, reminderId));
    const body: AckRequest = action === "snooze" ? { action, preset: "short" } : { action };
    await this.requireApi().ack(reminderId, body);
    this.apply({ kind: "acked", reminderId });
  }

  /**
   * Text the server would refuse (empty, or over its length) is refused here,
   * before it is queued, so the window still holds it. Otherwise queued first,
   * so the text survives whatever happens next, under the signed-in account;
   * then sent at once. A refusal for good fails the call (the window keeps the
   * text and nothing stays queued); any other failure leaves it queued.
   * `key`: the idempotency key a window already sent the text under.
   */
  async capture(value: unknown, key?: unknown): Promise<CaptureOutcome> {
    const text = textArg(value, "the captured text");
    if (!CaptureRequest.shape.text.safeParse(text).success)
      throw new RangeError("a capture is 1 to 10000 characters, not only spaces");
    const given = key === undefined || key === null ? undefined : idempotencyKeyArg(key);
    const item = this.queue.enqueue(text, this.account(), given);
    this.countQueued();
    const api = this.api;
    if (!api) return { status: "queued" };
    try {
      const result = await api.capture(item.text, item.key);
      this.forgetQueued(item.key);
      return { status: "sent", reply: result.reply };
    } catch (err) {
      if (!refusedForGood(err)) return { status: "queued" };
      this.forgetQueued(item.key);
      throw new Error(`capture refused by the server (HTTP ${(err as ApiError).status})`, { cause: err });
    }
  }

  async paired(): Promise<void> {
    this.stop();
    await this.init();
  }

  /**
   * Sign-out on this computer: what the account kept here for this sign-in
   * goes. The server URL, the capture queue, the text typed and not sent (each
   * waiting for its own account) and the computer's choices stay. A token the server may
   * still take must leave the keyring first: when it cannot, the hub stays
   * signed in and connected and the call fails, so the window can say so; a
   * token the server no longer takes is as good as gone, and the sign-out goes on.
   */
  async unpair(): Promise<void> {
    let tokenValid = true;
    if (this.api) {
      try {
        await this.api.signOut();
        tokenValid = false;
      } catch (err) {
        // Not reached, or refused for another reason: the token may still work.
        tokenValid = !isUnauthorized(err);
      }
    }
    try {
      await this.p.tokenDelete();
    } catch (err) {
      if (tokenValid) throw err;
    }
    this.stop();
    await this.forgetSession();
  }

  async setOpacity(value: unknown): Promise<void> {
    const opacity = clampOpacity(numberArg(value, "the opacity"));
    this.p.kv.set(storageKeys.opacity, String(opacity));
    this.set({ opacity });
  }

  // The status-bar menu's operations, not served to other windows

  async quiet(minutes: number): Promise<void> {
    const result = await this.requireApi().quiet(minutes);
    this.set({ quietUntil: result.until });
  }

  async setClickThrough(on: boolean): Promise<void> {
    await this.p.setClickThrough(on);
    this.set({ clickThrough: on });
  }

  // Internals

  /** Signs in from the stored token and server URL, when both are there. */
  async init(): Promise<void> {
    this.session += 1;
    const session = this.session;
    let token: string | null = null;
    try {
      token = await this.p.tokenGet();
    } catch (err) {
      // Signed out all the same; the console says why, or a failed keyring looks like no account.
      console.warn("the device token could not be read", err);
      token = null;
    }
    // A stop or a newer sign-in came while the token was read.
    if (session !== this.session) return;
    const serverUrl = this.p.kv.get(storageKeys.serverUrl);
    if (!token || !serverUrl) {
      this.set({ paired: false, serverUrl });
      return;
    }
    const api = new ApiClient(serverUrl, token, this.p.fetch);
    this.api = api;
    this.set({ paired: true, serverUrl });
    this.heartbeat = new HeartbeatLoop({
      clock: this.p.clock,
      idleSeconds: () => this.p.idleSeconds(),
      send: (lastInputAt) => api.heartbeat(lastInputAt),
    });
    this.heartbeat.start();
    this.conn = new LiveConnection({
      url: socketUrl(serverUrl),
      token,
      connect: (url, headers, handlers) => this.p.connectSocket(url, headers, handlers),
      clock: this.p.clock,
      onEvent: (event) => this.onEvent(event),
      onStatus: (connected) => this.onStatus(connected),
    });
    this.conn.start();
    this.queueTimer = setInterval(() => void this.flushQueue(), queueFlushMs);
    void this.checkSession();
  }

  /** A rejected token signs this device out; every other failure is ignored. */
  async checkSession(): Promise<void> {
    const api = this.api;
    const session = this.session;
    if (!api) return;
    try {
      const user = await api.me();
      if (session === this.session) this.adoptAccount(user.id);
    } catch (err) {
      // A 401 that answers an earlier session's check says nothing of this one.
      if (!isUnauthorized(err) || session !== this.session) return;
      try {
        await this.rejectSession();
      } catch {
        // The alert or the main window could not be shown: nobody to tell.
      }
    }
  }

  /** Stops the connection, the heartbeat and the flush timer. Changes no state. */
  stop(): void {
    this.session += 1;
    this.conn?.stop();
    this.heartbeat?.stop();
    if (this.queueTimer !== null) clearInterval(this.queueTimer);
    this.conn = null;
    this.heartbeat = null;
    this.queueTimer = null;
    this.api = null;
  }

  reconnectNow(): void {
    this.conn?.reconnectNow();
  }

  /** Never fails: the widget manager logs its own failures. */
  async showWidgets(): Promise<void> {
    await this.p.syncWidgets(this.state.widgets);
  }

  requireApi(): ApiClient {
    if (!this.api) throw new Error("not paired");
    return this.api;
  }

  onStatus(connected: boolean): void {
    if (!connected) {
      this.apply({ kind: "disconnected" });
      return;
    }
    this.apply({ kind: "connected" });
    void this.heartbeat?.beat();
    void this.flushQueue();
    void this.loadSettings();
  }

  onEvent(event: ServerEvent): void {
    this.apply({ kind: "event", event });
    const texts = dictionaries[this.state.locale];
    switch (event.type) {
      case "entity.changed":
        if (event.payload.type === "settings") void this.loadSettings();
        break;
      case "now_next.updated":
        this.p.kv.set(storageKeys.nowNextCache, JSON.stringify(event.payload));
        break;
      case "reminder.fired":
        // A critical reminder has the alert window instead.
        if (event.payload.reminder.level !== "critical") this.p.notify(event.payload.reminder.message);
        break;
      case "system.notice":
        this.p.notify(event.payload.message);
        break;
      case "focus.ended":
        this.p.notify(
          texts.focusEndQuestion(event.payload.title === null ? null : isolate(event.payload.title)),
        );
        break;
      default:
        break;
    }
  }

  /** The user's locale and the short snooze from the server; failures give nothing. */
  async loadSettings(): Promise<void> {
    const api = this.api;
    if (!api) return;
    const [settings, user] = await Promise.all([
      api.settings().catch(() => null),
      api.me().catch(() => null),
    ]);
    if (user && api === this.api) this.adoptAccount(user.id);
    if (user) this.adoptLocale(user.locale);
    if (settings) {
      this.p.kv.set(storageKeys.snoozeShortMin, String(settings.snoozeShortMin));
      this.set({ snoozeShortMin: settings.snoozeShortMin });
    }
  }

  adoptLocale(locale: Locale): void {
    this.p.kv.set(storageKeys.locale, locale);
    if (locale === this.state.locale) return;
    this.set({ locale });
    // The widgets the shell placed itself go to the end edge of the new reading direction.
    void this.p.syncWidgets(this.state.widgets);
  }

  /** Folds the action in, then opens the alert window for a new alert or hides it when the alert went. */
  apply(action: LiveAction): void {
    const before = this.state.live.alert;
    const live = reduceLive(this.state.live, action, this.p.clock.now());
    this.set({ live });
    if (live.alert && live.alert.reminderId !== before?.reminderId)
      void this.p.showAlert().catch(() => undefined);
    else if (!live.alert && before) void this.p.hideAlert().catch(() => undefined);
  }

  /**
   * Sends what waits for the signed-in account, once the hub knows which
   * account that is. Items the server refuses for good are kept aside and the
   * user is told which.
   */
  async flushQueue(): Promise<void> {
    const api = this.api;
    const account = this.account();
    if (!api || !account || !this.state.live.connected || this.queue.pendingFor(account).length === 0) return;
    const { refused } = await this.queue.flush((item) => api.capture(item.text, item.key), account);
    this.countQueued();
    const texts = dictionaries[this.state.locale];
    for (const item of refused) this.p.notify(texts.captureRefused(isolate(textStart(item.text))));
  }

  /** The user the hub is signed in as, once the server has said so (kept across restarts). */
  account(): string | null {
    return this.p.kv.get(storageKeys.accountId);
  }

  /** Items of nobody become this account's; a new account sends what waits for it. */
  adoptAccount(id: string): void {
    const changed = this.account() !== id;
    this.p.kv.set(storageKeys.accountId, id);
    this.queue.claim(id);
    this.countQueued();
    if (changed) void this.flushQueue();
  }

  private countQueued(): void {
    this.set({ queued: this.queue.pendingFor(this.account()).length });
  }

  private forgetQueued(key: string): void {
    this.queue.remove(key);
    this.countQueued();
  }

  /** After a sign-out or a rejected token (whose stored token is gone or useless); each step waits for the one before. */
  private async forgetSession(): Promise<void> {
    // Nothing of this account is offered to the next one on this computer; what
    // waits for the account (captures, drafts) names it and stays.
    forgetAccount(this.p.kv);
    this.set({ paired: false, live: initialLive(this.p.clock.now(), null) });
    this.countQueued();
    await this.p.hideAlert();
  }

  private async rejectSession(): Promise<void> {
    this.stop();
    try {
      await this.p.tokenDelete();
    } catch {
      // The server refuses this token: left in the keyring it signs nobody in.
    }
    await this.forgetSession();
    await this.p.openMain();
  }
}

function isUnauthorized(err: unknown): boolean {
  return err instanceof ApiError && err.status === 401;
}

/** The first words of a text, for a notification. */
export function textStart(text: string, length = 40): string {
  const points = [...text.trim()];
  return points.length <= length ? points.join("") : `${points.slice(0, length).join("").trimEnd()}…`;
}
