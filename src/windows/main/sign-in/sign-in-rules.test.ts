import { beforeAll, describe, expect, it } from "vitest";
import { ApiError, NetworkError, UnreadableReply } from "../../../shared/api";
import { RpcError } from "../../../shared/hub-rpc";
import { switchLocale } from "../../../shared/strings";
import { checkAddress } from "./address";
import { authErrorText } from "./auth-error";
import { desktopDeviceName } from "./device-name";

beforeAll(() => switchLocale("en"));

const wrong = "The email or password is wrong.";
const unreachable = "The server isn’t answering. Check the address.";
const failed = "That didn’t work";
const checkFields = "Check the email and the password (at least 8 characters).";

describe("authErrorText", () => {
  const api = (status: number, code: string) => new ApiError(status, code, "from the server");
  it.each([
    ["no reply", new NetworkError("timed out"), "signIn", unreachable],
    ["a reply that is not JSON", new SyntaxError("Unexpected token <"), "signIn", failed],
    ["a web page instead of the service", new UnreadableReply(200, null), "signIn", failed],
    ["a web server's page of a path it lacks", new UnreadableReply(404, null), "signUp", failed],
    ["a proxy's 502 page", new UnreadableReply(502, null), "signIn", unreachable],
    ["a proxy's 504 page", new UnreadableReply(504, null), "forgot", unreachable],
    ["a hub failure", new RpcError("network"), "signUp", failed],
    ["wrong credentials", api(401, "INVALID_CREDENTIALS"), "signIn", wrong],
    [
      "a taken e-mail",
      api(409, "EMAIL_TAKEN"),
      "signUp",
      "There’s already an account with this email. You can sign in.",
    ],
    [
      "too many attempts",
      api(429, "TOO_MANY_ATTEMPTS"),
      "forgot",
      "Too many attempts. Try again in 15 minutes.",
    ],
    ["a wrong code", api(400, "INVALID_CODE"), "reset", "The code is wrong or expired."],
    ["a refused form at sign-in", api(422, "VALIDATION"), "signIn", wrong],
    ["a refused form at sign-up", api(422, "VALIDATION"), "signUp", checkFields],
    ["a refused form at reset", api(422, "VALIDATION"), "reset", checkFields],
    ["a proxy's 502", api(502, "HTTP"), "signIn", unreachable],
    ["a server error", api(500, "INTERNAL"), "signUp", unreachable],
    ["another refusal", api(404, "NOT_FOUND"), "signIn", failed],
  ] as const)("%s", (_name, error, mode, text) => {
    expect(authErrorText(error, mode)).toBe(text);
  });
});

describe("checkAddress", () => {
  it.each([
    [
      "host, port and path without a scheme",
      "localhost:8787/app",
      { kind: "origin", origin: "http://localhost:8787" },
    ],
    ["a numeric address without a scheme", "192.168.1.5:8787", { kind: "notUrl" }],
    ["a bare host name", "assistant.example.com", { kind: "notUrl" }],
    [
      "https with a path",
      "https://assistant.example.com/api",
      { kind: "origin", origin: "https://assistant.example.com" },
    ],
    ["http with a port", " http://127.0.0.1:8787 ", { kind: "origin", origin: "http://127.0.0.1:8787" }],
    ["another scheme", "ftp://assistant.example.com", { kind: "badUrl" }],
    ["blanks", "   ", { kind: "badUrl" }],
    ["empty", "", { kind: "badUrl" }],
  ] as const)("%s", (_name, text, expected) => {
    expect(checkAddress(text)).toEqual(expected);
  });
});

describe("desktopDeviceName", () => {
  it.each([
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)", "Desktop (Linux)"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", "Desktop (macOS)"],
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64)", "Desktop (Windows)"],
    ["Mozilla/5.0 (X11; FreeBSD amd64)", "Desktop (PC)"],
  ])("%s", (agent, name) => {
    expect(desktopDeviceName(agent)).toBe(name);
  });
});
