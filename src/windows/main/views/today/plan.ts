// What approving a day plan writes: the blocks the user kept.
import type { PlanBlock } from "../../../../shared/model";

export interface KeptBlock {
  taskId: string;
  startAt: string;
}

/** The blocks that have a start and were not taken out, in the server's order. */
export function keptBlocks(blocks: readonly PlanBlock[], removed: ReadonlySet<string>): KeptBlock[] {
  return blocks.flatMap((block) =>
    block.startAt !== null && !removed.has(block.taskId)
      ? [{ taskId: block.taskId, startAt: block.startAt }]
      : [],
  );
}
