import { strings } from "../../../shared/strings";
import { Logo, Wordmark } from "../../../shared/ui";
import { type ViewId, navLayout, pinnedView, viewIcons } from "./views";

interface SidebarProps {
  current: ViewId;
  onGo(view: ViewId): void;
  /** Out of reach while a modal dialog is open. */
  inert?: boolean;
}

export function Sidebar({ current, onGo, inert = false }: SidebarProps) {
  const item = (view: ViewId) => (
    <li key={view}>
      <button
        type="button"
        className={view === current ? "nav-item active" : "nav-item"}
        aria-current={view === current ? "page" : undefined}
        // The name as a tooltip: a narrow window shows only the icon.
        title={strings.views[view]}
        onClick={() => onGo(view)}
      >
        <span className="nav-icon" aria-hidden="true">
          {viewIcons[view]}
        </span>
        <span className="nav-label">{strings.views[view]}</span>
      </button>
    </li>
  );
  return (
    <aside className="sidebar" inert={inert}>
      <div className="sidebar-brand">
        <Logo size={36} />
        <div className="sidebar-brand-text">
          <Wordmark />
          <span className="sidebar-tagline muted">{strings.tagline}</span>
        </div>
      </div>
      <nav className="sidebar-nav" aria-label={strings.navLabel} data-focus-region="">
        {navLayout.map(({ group, views }) => (
          <section key={group} className="nav-group" aria-labelledby={`nav-group-${group}`}>
            <h2 id={`nav-group-${group}`} className="nav-group-label">
              {strings.navGroups[group]}
            </h2>
            <ul>{views.map(item)}</ul>
          </section>
        ))}
        <ul className="nav-pinned">{item(pinnedView)}</ul>
      </nav>
    </aside>
  );
}
