import { describe, expect, it } from "vitest";
import { normaliseServerUrl, socketUrl } from "./server-url";

describe("normaliseServerUrl", () => {
  it.each([
    ["", null],
    ["   \t\n ", null],
    ["ftp://files.example.com", null],
    ["file:///etc/passwd", null],
    ["http://", null],
    ["not a host name", null],
    ["example.com", "http://example.com"],
    ["  assistant.example.com:8787  ", "http://assistant.example.com:8787"],
    ["localhost:8787/api/v1", "http://localhost:8787"],
    ["https://example.com/some/path?q=1#top", "https://example.com"],
    ["https://example.com:443", "https://example.com"],
    ["http://example.com:80/", "http://example.com"],
    ["http://example.com:443", "http://example.com:443"],
    ["HTTPS://Assistant.EXAMPLE.com:8443/", "https://assistant.example.com:8443"],
    ["https://bücher.example", "https://xn--bcher-kva.example"],
    ["http://[::1]:8787/", "http://[::1]:8787"],
    ["[2001:DB8::1]", "http://[2001:db8::1]"],
    ["https://user:secret@example.com/", "https://example.com"],
    ["http://127.0.0.1:8787", "http://127.0.0.1:8787"],
  ])("%j gives %j", (typed, origin) => {
    expect(normaliseServerUrl(typed)).toBe(origin);
  });
});

describe("socketUrl", () => {
  it.each([
    ["https://assistant.example.com", "wss://assistant.example.com/api/v1/ws"],
    ["http://127.0.0.1:8787", "ws://127.0.0.1:8787/api/v1/ws"],
  ])("%s gives %s", (origin, url) => {
    expect(socketUrl(origin)).toBe(url);
  });
});
