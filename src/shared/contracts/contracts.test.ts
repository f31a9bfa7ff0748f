import { describe, expect, it } from "vitest";
import type { z } from "zod";
import { listQueries, requestBodies } from "./catalogue";
import { type ContractCase, contractCases } from "../../testing/contract-cases";

const contracts: Record<string, z.ZodType> = { ...requestBodies, ...listQueries };

describe.each(Object.keys(contracts).filter((name) => contractCases.some((c) => c.contract === name)))(
  "%s",
  (name) => {
    const rows = contractCases
      .filter((c) => c.contract === name)
      .map((c) => [c.label, c] as [string, ContractCase]);
    it.each(rows)("%s", (_label, { input, accepted, value, message }) => {
      const result = contracts[name]!.safeParse(input);
      expect(result.success).toBe(accepted);
      if (value) expect(result.data).toEqual(value);
      if (message) expect(result.error?.issues.map((issue) => issue.message)).toContain(message);
    });
  },
);
