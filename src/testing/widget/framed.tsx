// A framed widget rendered as the page renders it, against a fake hub and a fake
// server client whose every operation is a mock.
import type { KvStore } from "../../shared/platform/kv-store";
import { memoryKv } from "../hub/fakes";
import { render } from "@testing-library/react";
import type { ComponentType } from "react";
import { vi } from "vitest";
import type { ApiClient } from "../../shared/api";
import type { HubState } from "../../shared/hub-rpc";
import type { WidgetKind, WidgetSize } from "../../shared/widgets";
import { WidgetFrame } from "../../windows/widget/frame/WidgetFrame";
import type { FramedWidgetProps, WidgetHub } from "../../windows/widget/widget-props";
import { hubState, T0 } from "./fixtures";

export function fakeHub(): { [K in keyof WidgetHub]: ReturnType<typeof vi.fn> & WidgetHub[K] } {
  const ok = () => vi.fn(async () => undefined);
  return {
    getState: vi.fn(async () => hubState()),
    nowAction: ok(),
    endFocus: ok(),
    ack: ok(),
    openMain: ok(),
    capture: vi.fn(async () => ({ status: "sent" as const, reply: "" })),
    setBreakdownRequest: ok(),
  } as never;
}

/** A server client with only the operations a test gives; any other call fails the test. */
export function fakeApi(
  operations: Partial<Record<keyof ApiClient, (...args: never[]) => unknown>>,
): ApiClient {
  return new Proxy(operations, {
    get: (target, name) => {
      const op = target[name as keyof ApiClient];
      if (!op) throw new Error(`unexpected server call ${String(name)}`);
      return op;
    },
  }) as unknown as ApiClient;
}

export interface FramedOptions {
  api?: ApiClient | null;
  state?: HubState;
  size?: WidgetSize;
  now?: Date;
  hub?: ReturnType<typeof fakeHub>;
  kv?: KvStore;
}

export function renderFramed(
  kind: Exclude<WidgetKind, "nownext">,
  Widget: ComponentType<FramedWidgetProps>,
  options: FramedOptions = {},
) {
  const hub = options.hub ?? fakeHub();
  const props: FramedWidgetProps = {
    api: options.api ?? null,
    state: options.state ?? hubState(),
    size: options.size ?? "medium",
    now: options.now ?? T0,
    hub,
    kv: options.kv ?? memoryKv(),
  };
  const framed = (p: FramedWidgetProps) => (
    <WidgetFrame kind={kind} size={p.size} openMain={hub.openMain} startDragging={async () => undefined}>
      <Widget {...p} />
    </WidgetFrame>
  );
  const view = render(framed(props));
  return {
    hub,
    view,
    props,
    rerender: (more: Partial<FramedWidgetProps>) => view.rerender(framed({ ...props, ...more })),
  };
}
