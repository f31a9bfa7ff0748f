// Quick capture the way a user reaches it: the system-wide shortcut, a line typed, Enter.
import { eventually } from "../../support/wait";
import { pressKeys, typeText } from "./desktop";
import type { Korvane } from "./korvane";

/** Shift+Super+Space anywhere, then `line` typed into the capture window and Enter. */
export async function captureLine(app: Korvane, line: string): Promise<void> {
  await pressKeys("shift+super+space");
  await app.waitShown("capture");
  await app.switchTo("capture");
  await eventually("the field focused and empty", () =>
    app.execute<boolean>(
      "const f = document.activeElement; return f?.classList.contains('command-input') && !f.disabled && (f.value === '' || f.selectionEnd - f.selectionStart === f.value.length);",
    ),
  );
  await typeText(line);
  await eventually(`"${line}" in the field`, () =>
    app.execute<boolean>("return document.querySelector('.command-input')?.value === arguments[0];", line),
  );
  await pressKeys("Return");
}
