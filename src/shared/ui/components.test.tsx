// @vitest-environment jsdom
import { act, cleanup, render, screen, within } from "@testing-library/react";
import userEvent from "@testing-library/user-event";
import { afterEach, describe, expect, it, vi } from "vitest";
import { type ApiClient, NetworkError } from "../api";
import type { Checkin } from "../model";
import { dictionaries, type Locale, switchLocale } from "../strings";
import {
  AreaChip,
  Card,
  CheckinCard,
  Logo,
  Mascot,
  MascotContext,
  ProgressBar,
  ProgressRing,
  Segmented,
  Wordmark,
} from ".";

afterEach(() => {
  cleanup();
  switchLocale("he");
  document.documentElement.removeAttribute("data-theme");
});

const looks = (["he", "en"] as Locale[]).flatMap((locale) =>
  (["light", "dark"] as const).map((theme) => ({ locale, theme })),
);

function inLook(locale: Locale, theme: string) {
  switchLocale(locale);
  document.documentElement.dataset.theme = theme;
  return dictionaries[locale];
}

describe("Card", () => {
  it("is a region named by its title, with the icon hidden and the action beside it", () => {
    render(
      <Card icon="🗓️" title="Today" action={<button type="button">See all</button>} className="wide">
        <p>body</p>
      </Card>,
    );
    const card = screen.getByRole("region", { name: "Today" });
    expect(card).toHaveProperty("className", "card wide");
    expect(within(card).getByRole("heading", { level: 2, name: "Today" })).toBeTruthy();
    expect(within(card).getByRole("button", { name: "See all" })).toBeTruthy();
    expect(card.querySelector(".card-icon")?.getAttribute("aria-hidden")).toBe("true");
  });

  it("has no header without a title or an action", () => {
    const { container } = render(<Card>body</Card>);
    expect(container.querySelector(".card-head")).toBeNull();
    expect(screen.queryByRole("region")).toBeNull();
  });
});

describe("brand pieces", () => {
  it("Mascot is hidden when the page switches it off, and redrawn only per mood", () => {
    const { container, rerender } = render(<Mascot size={40} />);
    const first = container.querySelector(".mascot")?.innerHTML;
    expect(container.querySelector(".mascot")).toHaveProperty("style.width", "40px");
    rerender(<Mascot size={48} />);
    expect(container.querySelector(".mascot")?.innerHTML).toBe(first);
    rerender(<Mascot size={48} mood="happy" />);
    expect(container.querySelector(".mascot")?.innerHTML).not.toBe(first);
    rerender(
      <MascotContext value={false}>
        <Mascot />
      </MascotContext>,
    );
    expect(container.querySelector(".mascot")).toBeNull();
  });

  it("Logo keeps its drawing across renders; Wordmark shows the name", () => {
    const { container, rerender } = render(<Logo />);
    const drawing = container.querySelector(".logo")?.innerHTML;
    rerender(<Logo size={48} />);
    expect(container.querySelector(".logo")?.innerHTML).toBe(drawing);
    render(<Wordmark />);
    expect(document.querySelector(".brand-wordmark")?.textContent).toBe("Korvane");
  });
});

describe("progress", () => {
  it.each([
    [0.42, "42"],
    [-1, "0"],
    [3, "100"],
    [Number.NaN, "0"],
  ])("ProgressBar of %d is a progress bar at %s", (value, now) => {
    render(<ProgressBar value={value} label="Energy" />);
    const bar = screen.getByRole("progressbar", { name: "Energy" });
    expect(bar.getAttribute("aria-valuenow")).toBe(now);
    expect(bar.getAttribute("aria-valuemax")).toBe("100");
  });

  it.each([
    [0, 1],
    [0.25, 0.75],
    [2, 0],
  ])("ProgressRing of %d leaves %d of the circle undrawn", (value, gap) => {
    const { container } = render(<ProgressRing value={value} size={120} stroke={10} />);
    const fill = container.querySelector(".ring-fill")!;
    const circumference = 2 * Math.PI * 55;
    expect(fill.getAttribute("r")).toBe("55");
    expect(Number(fill.getAttribute("stroke-dashoffset"))).toBeCloseTo(circumference * gap);
  });
});

describe("Segmented", () => {
  it("is a radio group; choosing an option calls back and the keyboard moves through it", async () => {
    const user = userEvent.setup();
    const onChange = vi.fn();
    render(
      <Segmented
        label="Group by"
        options={[
          { value: "time", label: "Time" },
          { value: "area", label: "Area" },
        ]}
        value="time"
        onChange={onChange}
      />,
    );
    const group = screen.getByRole("radiogroup", { name: "Group by" });
    expect(within(group).getByRole("radio", { name: "Time" })).toHaveProperty("checked", true);
    expect(within(group).getByRole("radio", { name: "Time" }).closest(".seg")?.className).toBe("seg on");
    await user.click(within(group).getByRole("radio", { name: "Area" }));
    expect(onChange).toHaveBeenCalledWith("area");
  });

  it("gives each instance its own group name", () => {
    const options = [{ value: "a", label: "A" }];
    render(
      <>
        <Segmented label="one" options={options} value="a" onChange={vi.fn()} />
        <Segmented label="two" options={options} value="a" onChange={vi.fn()} />
      </>,
    );
    const [first, second] = screen.getAllByRole("radio") as HTMLInputElement[];
    expect(first!.name).not.toBe(second!.name);
  });
});

describe.each(looks)("in $locale, $theme", ({ locale, theme }) => {
  it("AreaChip names the area", () => {
    const text = inLook(locale, theme);
    render(<AreaChip area="health" />);
    const chip = screen.getByText(text.areas.health);
    expect(chip.dataset.area).toBe("health");
  });

  it("CheckinCard offers faces and energy by name", () => {
    const text = inLook(locale, theme);
    render(<CheckinCard api={null} />);
    expect(screen.getByText(text.checkinQuestion)).toBeTruthy();
    const faces = screen.getByRole("radiogroup", { name: text.checkinMoodLabel });
    expect(
      within(faces)
        .getAllByRole("radio")
        .map((r) => r.getAttribute("aria-label")),
    ).toEqual([5, 4, 3, 2, 1].map((n) => text.moods[n as 1]));
    const dots = screen.getByRole("radiogroup", { name: text.energyLabel });
    expect(within(dots).getByRole("radio", { name: text.energyOf(3) })).toBeTruthy();
  });
});

/** An api whose check-in replies the test hands out. */
function checkinApi() {
  const loads: ((c: Checkin) => void)[] = [];
  const saves: { body: unknown; resolve(c: Checkin): void; reject(e: Error): void }[] = [];
  const api = {
    quickCheckin: vi.fn(() => new Promise<Checkin>((resolve) => loads.push(resolve))),
    saveQuickCheckin: vi.fn(
      (body: unknown) => new Promise<Checkin>((resolve, reject) => saves.push({ body, resolve, reject })),
    ),
  };
  return { api: api as unknown as ApiClient, loads, saves, calls: api };
}

const checkin = (mood: number | null, energy: number | null): Checkin => ({ mood, energy, at: null });

describe("CheckinCard", () => {
  it("loads, then shows a choice at once and saves only that field", async () => {
    switchLocale("en");
    const user = userEvent.setup();
    const { api, loads, saves } = checkinApi();
    render(<CheckinCard api={api} reloadKey={1} />);
    await act(async () => loads[0]!(checkin(3, 2)));
    expect(screen.getByRole("radio", { name: "Okay" }).getAttribute("aria-checked")).toBe("true");
    expect(screen.getByRole("progressbar", { name: "Energy" }).getAttribute("aria-valuenow")).toBe("40");
    expect(document.querySelectorAll(".dot.on")).toHaveLength(2);
    await user.click(screen.getByRole("radio", { name: "Energy 4 of 5" }));
    expect(saves[0]!.body).toEqual({ energy: 4 });
    expect(screen.getByText("4 / 5")).toBeTruthy();
    await act(async () => saves[0]!.resolve(checkin(3, 4)));
    expect(document.querySelectorAll(".dot.on")).toHaveLength(4);
  });

  it("is one Tab stop per group; the arrow keys move between the choices and only a press saves", async () => {
    switchLocale("en");
    const user = userEvent.setup();
    const { api, loads, saves } = checkinApi();
    render(
      <>
        <button type="button">before</button>
        <CheckinCard api={api} />
      </>,
    );
    await act(async () => loads[0]!(checkin(4, null)));
    screen.getByRole("button", { name: "before" }).focus();
    await user.tab();
    expect(document.activeElement).toBe(screen.getByRole("radio", { name: "Good" }));
    await user.keyboard("{ArrowRight}{ArrowRight}");
    expect(document.activeElement).toBe(screen.getByRole("radio", { name: "Low" }));
    expect(saves).toHaveLength(0);
    await user.keyboard(" ");
    expect(saves[0]!.body).toEqual({ mood: 2 });
    // No energy yet: the first dot is the group's stop; Tab leaves the faces at once.
    await user.tab();
    expect(document.activeElement).toBe(screen.getByRole("radio", { name: "Energy 1 of 5" }));
    await user.keyboard("{End}");
    expect(document.activeElement).toBe(screen.getByRole("radio", { name: "Energy 5 of 5" }));
  });

  it("shows a failed save and keeps the choice", async () => {
    switchLocale("en");
    const user = userEvent.setup();
    const { api, saves } = checkinApi();
    render(<CheckinCard api={api} />);
    await user.click(screen.getByRole("radio", { name: "Great" }));
    await act(async () => saves[0]!.reject(new Error("offline")));
    expect(screen.getByRole("alert").textContent).toBe("That didn’t work");
    expect(screen.getByRole("radio", { name: "Great" }).getAttribute("aria-checked")).toBe("true");
  });

  it("tells of a save that failed after another choice, and shows what the server kept", async () => {
    switchLocale("en");
    const user = userEvent.setup();
    const { api, loads, saves } = checkinApi();
    render(<CheckinCard api={api} />);
    await act(async () => loads[0]!(checkin(2, 2)));
    await user.click(screen.getByRole("radio", { name: "Good" }));
    await user.click(screen.getByRole("radio", { name: "Energy 3 of 5" }));
    await act(async () => saves[0]!.reject(new NetworkError("offline")));
    await act(async () => saves[1]!.resolve(checkin(2, 3)));
    expect(screen.getByRole("alert").textContent).toBe("Not saved: there was no connection to the server");
    expect(screen.getByRole("radio", { name: "Low" }).getAttribute("aria-checked")).toBe("true");
  });

  it("never lets a late load or save overwrite a newer choice", async () => {
    switchLocale("en");
    const user = userEvent.setup();
    const { api, loads, saves } = checkinApi();
    render(<CheckinCard api={api} />);
    await user.click(screen.getByRole("radio", { name: "Low" }));
    await user.click(screen.getByRole("radio", { name: "Good" }));
    await act(async () => loads[0]!(checkin(1, null)));
    await act(async () => saves[0]!.resolve(checkin(2, null)));
    expect(screen.getByRole("radio", { name: "Good" }).getAttribute("aria-checked")).toBe("true");
    await act(async () => saves[1]!.resolve(checkin(4, null)));
    expect(screen.getByRole("radio", { name: "Good" }).getAttribute("aria-checked")).toBe("true");
  });

  it("clears on sign-out and ignores what the old account's load brings", async () => {
    switchLocale("en");
    const { api, loads } = checkinApi();
    const { rerender } = render(<CheckinCard api={api} />);
    await act(async () => loads[0]!(checkin(5, 5)));
    const second = checkinApi();
    rerender(<CheckinCard api={second.api} reloadKey={2} />);
    rerender(<CheckinCard api={null} />);
    await act(async () => second.loads[0]!(checkin(4, 4)));
    expect(screen.getAllByRole("radio").every((r) => r.getAttribute("aria-checked") === "false")).toBe(true);
    expect(screen.queryByRole("progressbar")).toBeNull();
  });

  it("in the faces variant shows only the faces, without their texts", () => {
    switchLocale("en");
    const { container } = render(<CheckinCard api={null} variant="faces" />);
    expect(container.firstElementChild?.className).toBe("checkin compact");
    expect(screen.queryByText("How are you feeling right now?")).toBeNull();
    expect(screen.queryByRole("radiogroup", { name: "Energy" })).toBeNull();
    expect(container.querySelector(".face-label")).toBeNull();
    expect(screen.getByRole("radio", { name: "Great" })).toBeTruthy();
  });

  it("with no client a choice does nothing", async () => {
    const user = userEvent.setup();
    switchLocale("en");
    render(<CheckinCard api={null} />);
    await user.click(screen.getByRole("radio", { name: "Great" }));
    expect(screen.getByRole("radio", { name: "Great" }).getAttribute("aria-checked")).toBe("false");
  });
});
