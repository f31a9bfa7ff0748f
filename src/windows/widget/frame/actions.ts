import { createContext, useCallback, useContext, useMemo, useState } from "react";
import { useLock } from "../../../shared/ui";

/** What a failed action leads to, beside the failure text: return true to show no text. */
export type FailureHandler = (err: unknown) => boolean | Promise<boolean>;

export interface WidgetActions {
  /** An action runs: every action button is disabled. */
  busy: boolean;
  /** The last action failed: the widget shows its failure text until the next one. */
  failed: boolean;
  /** Runs one action at a time; a press while one runs is ignored. */
  run(action: () => Promise<unknown>, onFailure?: FailureHandler): Promise<void>;
  /** Runs a call that does not lock the widget (opening the app); its failure shows all the same. */
  report(call: () => Promise<unknown>): void;
}

/** A framed widget's actions: one at a time, a failure shown, nothing left unhandled. */
export function useWidgetActions(): WidgetActions {
  const { busy, run: runLocked } = useLock();
  const [failed, setFailed] = useState(false);

  const run = useCallback(
    async (action: () => Promise<unknown>, onFailure?: FailureHandler) => {
      await runLocked(async () => {
        setFailed(false);
        try {
          await action();
        } catch (err) {
          const handled = await Promise.resolve(onFailure?.(err) ?? false).catch(() => false);
          if (!handled) setFailed(true);
        }
      });
    },
    [runLocked],
  );

  const report = useCallback((call: () => Promise<unknown>) => {
    setFailed(false);
    call().catch(() => setFailed(true));
  }, []);

  return useMemo(() => ({ busy, failed, run, report }), [busy, failed, run, report]);
}

export const WidgetActionsContext = createContext<WidgetActions | null>(null);

/** The actions of the frame this widget sits in. */
export function useFrameActions(): WidgetActions {
  const actions = useContext(WidgetActionsContext);
  if (!actions) throw new Error("a framed widget outside its frame");
  return actions;
}
