import { type ReactNode, useId } from "react";
import "./Card.css";

export interface CardProps {
  /** Decoration beside the title; hidden from assistive technology. */
  icon?: ReactNode;
  title?: ReactNode;
  action?: ReactNode;
  className?: string;
  children?: ReactNode;
}

/** A section of the page; labelled by its title when it has one. */
export function Card({ icon, title, action, className, children }: CardProps) {
  const titleId = useId();
  const hasTitle = title !== undefined && title !== null && title !== "";
  return (
    <section
      className={className ? `card ${className}` : "card"}
      aria-labelledby={hasTitle ? titleId : undefined}
    >
      {hasTitle || action ? (
        <div className="card-head">
          {icon ? (
            <span className="card-icon" aria-hidden="true">
              {icon}
            </span>
          ) : null}
          {hasTitle ? (
            <h2 id={titleId} className="card-title">
              {title}
            </h2>
          ) : null}
          {action ? <div className="card-action">{action}</div> : null}
        </div>
      ) : null}
      {children}
    </section>
  );
}
