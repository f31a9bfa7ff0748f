// @vitest-environment jsdom
import { act, cleanup, render, screen, waitFor, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { useState } from "react";
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from "vitest";
import type { ApiClient } from "../../../../shared/api";
import type { ChatMessage, ChatReply } from "../../../../shared/model";
import { switchLocale } from "../../../../shared/strings";
import { chatReply as reply } from "../../../../testing/model-fixtures";
import { CoachView } from "./CoachView";
import { createKvStore } from "../../../../shared/platform/kv-store";
import { NetworkError } from "../../../../shared/api";
import { hubState, live } from "../../../../testing/widget/fixtures";

beforeAll(() => switchLocale("en"));
beforeEach(() => localStorage.clear());
afterEach(cleanup);

/** A server whose chat keeps what was said; `next` is the coach's next answer. */
function fakeServer(answers: (ChatReply | Error)[] = []) {
  const messages: ChatMessage[] = [];
  let release: () => void = () => undefined;
  const say = (role: "user" | "assistant", text: string) =>
    messages.push({ id: `M${messages.length}`, role, text, createdAt: "2026-12-16T09:15:00Z" });
  const next = async () => {
    const answer = answers.shift() ?? reply({});
    if (answer instanceof Error) throw answer;
    say("assistant", answer.reply);
    return answer;
  };
  const server = {
    held: false,
    chatMessages: vi.fn(async (_limit: number) => ({ items: [...messages] })),
    chat: vi.fn(async (text: string) => {
      if (server.held) await new Promise<void>((resolve) => (release = resolve));
      say("user", text);
      return next();
    }),
    chatConfirm: vi.fn(async (_id: string, _accept: boolean) => next()),
    undoGroup: vi.fn(async (_groupId: string) => ({ undone: true, reverted: [] })),
    release: () => release(),
  };
  return server;
}

let handOver: (question: string) => void = () => undefined;
let connect: (connected: boolean) => void = () => undefined;

/** The view with questions handed over as the shell hands them: a queue whose first goes out. */
function Coach({ api, onChanged, questions }: { api: ApiClient; onChanged(): void; questions: string[] }) {
  const [queue, setQueue] = useState(questions);
  const [connected, setConnected] = useState(true);
  handOver = (question) => setQueue((q) => [...q, question]);
  connect = setConnected;
  return (
    <CoachView
      api={api}
      kv={createKvStore()}
      state={hubState({ live: live({ connected }) })}
      onChanged={onChanged}
      coachMessage={queue[0] ?? null}
      onCoachMessageSent={() => setQueue((q) => q.slice(1))}
    />
  );
}

function show(api: ReturnType<typeof fakeServer>, ...questions: string[]) {
  const onChanged = vi.fn();
  const view = render(
    <Coach api={api as unknown as ApiClient} onChanged={onChanged} questions={questions} />,
  );
  return { onChanged, view, field: screen.getByRole("textbox", { name: "Ask or request…" }) };
}

const bubbles = () =>
  [...document.querySelectorAll(".message")].map(
    (m) => `${m.classList[1]}: ${m.querySelector("p")?.textContent}`,
  );
const failedLine = () => screen.queryByText("That didn’t work");
// What the view says to screen readers about the conversation: the assistant thinking, then its reply.
const said = () => document.querySelector(".coach-view .sr-only[role=status]")?.textContent ?? null;

describe("the conversation", () => {
  it("starts empty with the field focused; a suggestion shows at once as a user bubble with Thinking… under it", async () => {
    const user = userEvent.setup();
    const api = fakeServer([reply({ reply: "Nothing on today." })]);
    api.held = true;
    const { field, onChanged } = show(api);
    expect(await screen.findByText("Ask what’s on today, or ask to change something.")).toBeTruthy();
    expect(document.activeElement).toBe(field);
    expect(api.chatMessages).toHaveBeenCalledWith(50);
    const suggestions = screen.getByRole("group", { name: "Suggestions" });
    await user.click(within(suggestions).getByRole("button", { name: "What’s on today?" }));
    expect(bubbles()).toEqual(["user: What’s on today?", "assistant: Thinking…"]);
    expect(said()).toBe("Thinking…");
    expect(screen.queryByRole("group", { name: "Suggestions" })).toBeNull();
    expect(screen.queryByText("Ask what’s on today, or ask to change something.")).toBeNull();
    await user.type(field, "more");
    expect((screen.getByRole("button", { name: "Send" }) as HTMLButtonElement).disabled).toBe(true);
    api.release();
    await waitFor(() =>
      expect(bubbles()).toEqual(["user: What’s on today?", "assistant: Nothing on today."]),
    );
    expect(said()).toBe("Nothing on today.");
    expect(onChanged).toHaveBeenCalledTimes(1);
    expect(api.chat).toHaveBeenCalledTimes(1);
  });

  it("Enter sends the trimmed text and clears the field; a failed send says so and puts the text back", async () => {
    const user = userEvent.setup();
    const api = fakeServer([new Error("offline"), reply({ reply: "Here you go" })]);
    const { field } = show(api);
    await user.type(field, "  what next?  {Enter}");
    await waitFor(() => expect(failedLine()).toBeTruthy());
    expect(api.chat).toHaveBeenCalledWith("what next?");
    expect((field as HTMLInputElement).value).toBe("what next?");
    await user.click(screen.getByRole("button", { name: "Send" }));
    await waitFor(() => expect(said()).toBe("Here you go"));
    expect(failedLine()).toBeNull();
    expect((field as HTMLInputElement).value).toBe("");
  });

  it("a failed question comes back before what was typed meanwhile, and says why", async () => {
    const user = userEvent.setup();
    const api = fakeServer([new NetworkError(new TypeError("connection refused"))]);
    api.held = true;
    const { field } = show(api);
    await user.type(field, "what next?{Enter}");
    expect((field as HTMLInputElement).value).toBe("");
    await user.type(field, "and after that");
    act(() => api.release());
    await waitFor(() =>
      expect(screen.getByText("Not saved: there was no connection to the server")).toBeTruthy(),
    );
    expect((field as HTMLInputElement).value).toBe("what next? and after that");
  });

  it("a question that failed for want of a connection: once the connection is back, no line says there is none", async () => {
    const user = userEvent.setup();
    const api = fakeServer([new NetworkError(new TypeError("connection refused"))]);
    const { field } = show(api);
    act(() => connect(false));
    await user.type(field, "what next?{Enter}");
    await waitFor(() => expect((field as HTMLInputElement).value).toBe("what next?"));
    act(() => connect(true));
    await waitFor(() => expect(api.chatMessages).toHaveBeenCalledTimes(3));
    const view = document.querySelector(".coach-view")?.textContent ?? "";
    expect(view).not.toContain("there’s no connection");
    // What happened is still told, beside the question that came back.
    expect(document.querySelector(".chat-failed")?.textContent).toBe(
      "Not saved: there was no connection to the server",
    );
  });

  it("the conversation loads again when the connection comes back", async () => {
    const api = fakeServer();
    api.chatMessages.mockRejectedValueOnce(new NetworkError(new TypeError("connection refused")));
    show(api);
    expect(await screen.findByText("Couldn’t load.")).toBeTruthy();
    act(() => connect(false));
    act(() => connect(true));
    expect(await screen.findByText("Ask what’s on today, or ask to change something.")).toBeTruthy();
    expect(api.chatMessages).toHaveBeenCalledTimes(2);
  });

  it("a question handed over goes out once", async () => {
    const api = fakeServer([reply({ reply: "Start with the report" })]);
    show(api, "What now?");
    await screen.findByText("Start with the report");
    expect(api.chat.mock.calls).toEqual([["What now?"]]);
  });

  it("a question handed over while another is pending is kept and sent after it", async () => {
    const api = fakeServer([reply({ reply: "Start with the report" }), reply({ reply: "About an hour" })]);
    api.held = true;
    show(api, "What now?");
    await waitFor(() => expect(api.chat).toHaveBeenCalledTimes(1));
    act(() => handOver("How long will the report take?"));
    expect(api.chat).toHaveBeenCalledTimes(1);
    api.held = false;
    act(() => api.release());
    await screen.findByText("About an hour");
    expect(api.chat.mock.calls).toEqual([["What now?"], ["How long will the report take?"]]);
  });

  it("keeps what is typed and not sent across a new start of the view", async () => {
    const user = userEvent.setup();
    const api = fakeServer();
    await user.type(show(api).field, "Should I tell my manager");
    cleanup();
    expect(show(api).field).toHaveProperty("value", "Should I tell my manager");
  });
});

describe("confirmations and undo", () => {
  it("a confirmation without a kind asks to delete, styled as dangerous; refusing shows the server's answer next", async () => {
    const user = userEvent.setup();
    const api = fakeServer([
      reply({ reply: "Delete “Old task”?", confirmationId: "C1" }),
      reply({ reply: "OK, I'll leave it." }),
    ]);
    const { field } = show(api);
    await user.type(field, "delete old task{Enter}");
    const remove = await screen.findByRole("button", { name: "🗑 Delete" });
    expect(remove.className).toBe("danger");
    await user.click(screen.getByRole("button", { name: "No" }));
    expect(api.chatConfirm).toHaveBeenCalledWith("C1", false);
    await waitFor(() => expect(said()).toBe("OK, I'll leave it."));
    expect(screen.queryByRole("button", { name: "🗑 Delete" })).toBeNull();
  });

  it("remember is primary; accepting it offers undo, which takes the buttons away; each answer gives the field the focus", async () => {
    const user = userEvent.setup();
    const api = fakeServer([
      reply({ reply: "Shall I remember that?", confirmationId: "C1", confirmationKind: "remember" }),
      reply({ reply: "Remembered ✓", groupId: "G1" }),
    ]);
    const { field, onChanged } = show(api);
    await user.type(field, "remember that I like tea{Enter}");
    const remember = await screen.findByRole("button", { name: "💾 Remember" });
    expect(remember.className).toBe("primary");
    remember.focus();
    await user.keyboard("{Enter}");
    expect(api.chatConfirm).toHaveBeenCalledWith("C1", true);
    // Answered, the focus goes back to the field: a second Enter does not undo what the first confirmed.
    const undo = await screen.findByRole("button", { name: "↩️ Undo" });
    await waitFor(() => expect(document.activeElement).toBe(field));
    undo.focus();
    await user.keyboard("{Enter}");
    await waitFor(() => expect(screen.queryByRole("button", { name: "↩️ Undo" })).toBeNull());
    expect(document.activeElement).toBe(field);
    expect(api.undoGroup).toHaveBeenCalledWith("G1");
    expect(onChanged).toHaveBeenCalledTimes(3);
  });

  it.each<[string, { undone: boolean } | Error]>([
    ["the server undid nothing", { undone: false }],
    ["the undo failed", new Error("offline")],
  ])("%s: the failure line, and undo stays offered", async (_name, answer) => {
    const user = userEvent.setup();
    const api = fakeServer([reply({ reply: "Added ✓", groupId: "G1" })]);
    api.undoGroup.mockImplementation(async () => {
      if (answer instanceof Error) throw answer;
      return { ...answer, reverted: [] };
    });
    const { field, onChanged } = show(api);
    await user.type(field, "add call mum{Enter}");
    await user.click(await screen.findByRole("button", { name: "↩️ Undo" }));
    await waitFor(() => expect(failedLine()).toBeTruthy());
    expect(screen.getByRole("button", { name: "↩️ Undo" })).toBeTruthy();
    expect(onChanged).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(api.chatMessages).toHaveBeenCalledTimes(3));
  });

  it("a failed history load says so", async () => {
    const api = fakeServer();
    api.chatMessages.mockRejectedValue(new Error("offline"));
    show(api);
    expect(await screen.findByText("Couldn’t load.")).toBeTruthy();
  });
});
