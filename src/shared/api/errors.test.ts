import { describe, expect, it } from "vitest";
import { ApiError, NetworkError } from "./errors";

describe("client errors", () => {
  it("ApiError carries the status, code and message under its own name", () => {
    const err = new ApiError(404, "NOT_FOUND", "no such task");
    expect(err).toBeInstanceOf(Error);
    expect({ name: err.name, status: err.status, code: err.code, message: err.message }).toEqual({
      name: "ApiError",
      status: 404,
      code: "NOT_FOUND",
      message: "no such task",
    });
  });

  it.each([
    [new TypeError("connection refused"), "network error: connection refused"],
    [new DOMException("The operation timed out.", "TimeoutError"), "network error: The operation timed out."],
    [new DOMException("", "AbortError"), "network error: AbortError"],
    ["socket closed", "network error: socket closed"],
  ])("NetworkError names its cause (%s)", (cause, message) => {
    const err = new NetworkError(cause);
    expect(err.name).toBe("NetworkError");
    expect(err.message).toBe(message);
    expect(err.cause).toBe(cause);
    expect("status" in err || "code" in err).toBe(false);
  });
});
