import { createContext, useCallback, useContext, useMemo, useState } from "react";
import { notSavedText } from "../../../shared/hub-rpc";
import { strings } from "../../../shared/strings";
import { useLock } from "../../../shared/ui";

/** What a failed action leads to, beside the failure text: return true to show no text. */
export type FailureHandler = (err: unknown) => boolean | Promise<boolean>;

export interface WidgetActions {
  /** An action runs: every action button is disabled. */
  busy: boolean;
  /** Why the last action failed: the widget shows it until the next one; null when it did not. */
  failure: string | null;
  /** Runs one action at a time; a press while one runs is ignored. */
  run(action: () => Promise<unknown>, onFailure?: FailureHandler): Promise<void>;
  /** Runs a call that does not lock the widget (opening the app); its failure shows all the same. */
  report(call: () => Promise<unknown>): void;
}

/** A framed widget's actions: one at a time, a failure shown, nothing left unhandled. */
export function useWidgetActions(): WidgetActions {
  const { busy, run: runLocked } = useLock();
  const [failure, setFailure] = useState<string | null>(null);

  const run = useCallback(
    async (action: () => Promise<unknown>, onFailure?: FailureHandler) => {
      await runLocked(async () => {
        setFailure(null);
        try {
          await action();
        } catch (err) {
          const handled = await Promise.resolve(onFailure?.(err) ?? false).catch(() => false);
          if (!handled) setFailure(notSavedText(err));
        }
      });
    },
    [runLocked],
  );

  const report = useCallback((call: () => Promise<unknown>) => {
    setFailure(null);
    // Opening the app saves nothing: it only did not work.
    call().catch(() => setFailure(strings.actionFailed));
  }, []);

  return useMemo(() => ({ busy, failure, run, report }), [busy, failure, run, report]);
}

export const WidgetActionsContext = createContext<WidgetActions | null>(null);

/** The actions of the frame this widget sits in. */
export function useFrameActions(): WidgetActions {
  const actions = useContext(WidgetActionsContext);
  if (!actions) throw new Error("a framed widget outside its frame");
  return actions;
}
