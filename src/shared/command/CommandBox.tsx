import { useState } from "react";
import "./CommandBox.css";

interface CommandBoxProps {
  label: string;
  placeholder?: string;
  onSubmit(text: string): void;
}

/** One line of input; Enter hands over the trimmed text and clears the line. */
export function CommandBox({ label, placeholder, onSubmit }: CommandBoxProps) {
  const [text, setText] = useState("");
  return (
    <form
      className="command-box"
      onSubmit={(e) => {
        e.preventDefault();
        const line = text.trim();
        if (!line) return;
        onSubmit(line);
        setText("");
      }}
    >
      <input
        className="command-box-input"
        aria-label={label}
        placeholder={placeholder}
        dir="auto"
        // biome-ignore lint/a11y/noAutofocus: the capture line is what the window is for
        autoFocus
        value={text}
        onChange={(e) => setText(e.target.value)}
      />
    </form>
  );
}
