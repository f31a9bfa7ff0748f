import { afterEach, expect, it } from "vitest";
import { ulid } from "../../testing/model-fixtures";

const realFunction = globalThis.Function;

afterEach(() => {
  globalThis.Function = realFunction;
});

// The pages' security policy refuses `new Function`; a page must never try it.
it("builds and checks the records and contracts without compiling code", async () => {
  const compiled: unknown[][] = [];
  globalThis.Function = new Proxy(realFunction, {
    construct(_target, args: unknown[]) {
      compiled.push(args);
      throw new EvalError("refused by the security policy");
    },
  });
  // Loaded only now, with the policy in place, as a page loads them.
  const contracts = await import("../contracts");
  const model = await import(".");
  expect(model.Task.safeParse({}).success).toBe(false);
  expect(contracts.QuietRequest.parse({ minutes: 60 })).toEqual({ minutes: 60 });
  expect(model.FocusCurrent.parse({ session: null, awaitingOutcome: false, extra: 1 })).toEqual({
    session: null,
    awaitingOutcome: false,
  });
  expect(model.QuietResult.parse({ until: null })).toEqual({ until: null });
  expect(contracts.UndoRequest.parse({ groupId: ulid(1) })).toEqual({ groupId: ulid(1) });
  expect(compiled).toEqual([]);
});
