import { afterAll, beforeAll, describe, expect, it } from "vitest";
import { ApiError, NetworkError, UnreadableReply } from "../api/errors";
import { type Locale, switchLocale } from "../strings";
import { RpcError } from "./errors";
import { notSavedReason, notSavedText } from "./failure";

beforeAll(() => switchLocale("en"));
afterAll(() => switchLocale("he"));

describe("why a change was not saved", () => {
  it.each<[string, unknown, string | null]>([
    ["no connection", new NetworkError(new TypeError("connection refused")), "offline"],
    ["the hub did not answer", new RpcError("network"), "offline"],
    ["a refused field", new ApiError(422, "VALIDATION", "bad"), "refused"],
    ["a task deleted meanwhile", new ApiError(404, "NOT_FOUND", "gone"), "refused"],
    ["a rejected token", new ApiError(401, "HTTP", "HTTP 401"), "refused"],
    ["the hub's not found", new RpcError("not_found"), "refused"],
    ["the hub's conflict", new RpcError("conflict"), "refused"],
    ["the hub's unauthorized", new RpcError("unauthorized"), "refused"],
    ["a server failure", new ApiError(500, "INTERNAL", "boom"), "server"],
    ["a proxy's empty 502", new ApiError(502, "HTTP", "HTTP 502"), "server"],
    ["a proxy's 503 page", new UnreadableReply(503, null), "server"],
    ["a page that is not the service", new UnreadableReply(200, null), null],
    ["a 404 page that is not the service", new UnreadableReply(404, null), null],
    ["the hub's other failures", new RpcError("error"), null],
    ["a reply that did not match its record", new TypeError("expected string"), null],
    ["anything else", new Error("not paired"), null],
  ])("%s", (_, err, reason) => {
    expect(notSavedReason(err)).toBe(reason);
  });

  it("says why, or only that it did not work, and never that it will be tried again", () => {
    expect(notSavedText(new NetworkError("down"))).toBe("Not saved: there was no connection to the server");
    expect(notSavedText(new ApiError(400, "VALIDATION", "x"))).toBe(
      "Not saved: the server refused this change",
    );
    expect(notSavedText(new ApiError(503, "HTTP", "HTTP 503"))).toBe("Not saved: the server had a problem");
    expect(notSavedText(new Error("?"))).toBe("That didn’t work");
  });

  it.each<[Locale, string]>([
    ["en", "Not saved: there was no connection to the server"],
    ["he", "לא נשמר: לא היה חיבור לשרת"],
  ])(
    "in %s, a missing connection is told as what happened: a line left standing stays true once it is back",
    (locale, text) => {
      switchLocale(locale);
      try {
        expect(notSavedText(new RpcError("network"))).toBe(text);
      } finally {
        switchLocale("en");
      }
    },
  );
});
