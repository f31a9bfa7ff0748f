import { describe, expect, it } from "vitest";
import { ApiError, NetworkError } from "../api/errors";
import { RpcError, errorCode } from "./errors";

describe("errorCode", () => {
  it.each<[string, unknown, string]>([
    ["an RpcError gives its own code", new RpcError("conflict"), "conflict"],
    ["an RpcError of network", new RpcError("network"), "network"],
    ["NetworkError", new NetworkError(new TypeError("refused")), "network"],
    ["ApiError 404", new ApiError(404, "NOT_FOUND", "gone"), "not_found"],
    ["ApiError 409", new ApiError(409, "CONFLICT", "busy"), "conflict"],
    ["ApiError 401", new ApiError(401, "HTTP", "HTTP 401"), "unauthorized"],
    ["ApiError 400", new ApiError(400, "VALIDATION", "bad"), "error"],
    ["ApiError 500", new ApiError(500, "HTTP", "HTTP 500"), "error"],
    ["the hub's not paired", new Error("not paired"), "error"],
    ["a schema failure", new TypeError("expected string"), "error"],
    ["a plain error whose message looks like a code", new Error("not_found"), "error"],
    [
      "an error that only calls itself ApiError",
      Object.assign(new Error("x"), { name: "ApiError", status: 404 }),
      "error",
    ],
    ["a string", "not_found", "error"],
    ["null", null, "error"],
    ["undefined", undefined, "error"],
  ])("%s", (_, err, code) => {
    expect(errorCode(err)).toBe(code);
  });

  it("an RpcError is named RpcError and says its code", () => {
    const err = new RpcError("unauthorized");
    expect(err).toBeInstanceOf(Error);
    expect([err.name, err.code, err.message]).toEqual(["RpcError", "unauthorized", "unauthorized"]);
  });
});
