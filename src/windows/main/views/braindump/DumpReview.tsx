import { useId } from "react";
import { strings } from "../../../../shared/strings";
import { Card, useLock } from "../../../../shared/ui";
import { useAction } from "../../context";
import {
  type Review,
  type ReviewItem,
  type ReviewMove,
  canRemove,
  moved,
  movesFor,
  reviewGroups,
  reviewLines,
  runMove,
  runRemove,
} from "./review";

interface DumpReviewProps {
  review: Review;
  /** Changes the review as it stands when a change has finished. */
  onChange(update: (review: Review) => Review): void;
  onClose(): void;
}

/** How the dump was sorted; each item can be moved or removed, the whole dump undone. */
export function DumpReview({ review, onChange, onClose }: DumpReviewProps) {
  const { performAction } = useAction();
  // The undo of the whole dump runs once at a time; each row locks its own changes.
  const { busy: undoing, run: runUndo } = useLock();
  const { pending, nothing } = reviewLines(review);
  const groupId = review.result.groupId;

  const change = async (index: number, call: Parameters<typeof performAction>[0], after: ReviewItem) => {
    const ok = await performAction(call);
    if (ok) onChange((r) => ({ ...r, items: r.items.map((item, i) => (i === index ? after : item)) }));
  };

  const move = (index: number, item: ReviewItem, to: ReviewMove) =>
    change(index, (api) => runMove(api, item, to), moved(item, to));
  const remove = (index: number, item: ReviewItem) =>
    change(index, (api) => runRemove(api, item), { ...item, removed: true });

  const undoAll = () =>
    runUndo(async () => {
      if (!groupId) return;
      const ok = await performAction(async (api) => {
        const result = await api.undoGroup(groupId);
        // The server undid nothing: that is not a success.
        if (!result.undone) throw new Error("nothing was undone");
      });
      if (ok) onClose();
    });

  return (
    <Card className="dump-review" icon="🗂️" title={strings.dumpReviewTitle}>
      {pending ? <p className="muted">{strings.dumpPending}</p> : null}
      {nothing ? <p className="muted">{strings.dumpNothing}</p> : null}
      {/* An item moved to another group or removed passes the focus to the next one. */}
      <div className="dump-groups" data-focus-rows="">
        {reviewGroups(review.items).map((group) => (
          <ReviewGroupList key={group.category} group={group} onMove={move} onRemove={remove} />
        ))}
      </div>
      <div className="dump-review-actions">
        <button type="button" className="primary" onClick={onClose}>
          {strings.dumpKeepAll}
        </button>
        {groupId ? (
          <button type="button" disabled={undoing} onClick={undoAll}>
            {strings.dumpUndoAll}
          </button>
        ) : null}
      </div>
    </Card>
  );
}

interface ReviewGroupListProps {
  group: ReturnType<typeof reviewGroups>[number];
  onMove(index: number, item: ReviewItem, to: ReviewMove): Promise<void>;
  onRemove(index: number, item: ReviewItem): Promise<void>;
}

function ReviewGroupList({ group, onMove, onRemove }: ReviewGroupListProps) {
  const headingId = useId();
  return (
    <div className="dump-group">
      <h3 id={headingId} className="dump-group-title">
        <span aria-hidden="true">{group.icon}</span> {strings.dumpCategories[group.category]}
      </h3>
      <ul className="stack-list" aria-labelledby={headingId}>
        {group.items.map(({ index, item }) => (
          <ReviewRow
            key={index}
            item={item}
            onMove={(to) => onMove(index, item, to)}
            onRemove={() => onRemove(index, item)}
          />
        ))}
      </ul>
    </div>
  );
}

interface ReviewRowProps {
  item: ReviewItem;
  onMove(to: ReviewMove): Promise<void>;
  onRemove(): Promise<void>;
}

function ReviewRow({ item, onMove, onRemove }: ReviewRowProps) {
  const titleId = useId();
  // One change per item at a time, even for a press before the next render.
  const { busy, run } = useLock();
  return (
    <li className="dump-item" data-focus-row="">
      <span id={titleId} className="dump-item-title">
        <bdi>{item.ref.title}</bdi>
      </span>
      <span className="dump-item-actions">
        {movesFor(item.category).map((to) => (
          <button
            key={to}
            type="button"
            disabled={busy}
            aria-describedby={titleId}
            onClick={() => void run(() => onMove(to))}
          >
            {strings.dumpMoves[to]}
          </button>
        ))}
        {canRemove(item) ? (
          <button
            type="button"
            className="quiet-danger"
            disabled={busy}
            aria-describedby={titleId}
            onClick={() => void run(onRemove)}
          >
            {strings.dumpRemove}
          </button>
        ) : null}
      </span>
    </li>
  );
}
