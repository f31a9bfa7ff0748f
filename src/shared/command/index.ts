// The command line: one short line read as a command and carried out through the hub.
export { CommandBox, type CommandBoxProps } from "./CommandBox";
export { describeCommand } from "./describe";
export {
  FOCUS_MINUTES_MAX,
  FOCUS_MINUTES_MIN,
  commandMinutes,
  parseCommand,
  viewAliases,
  type ParsedCommand,
} from "./parse";
export { type CommandHub, runCommand } from "./run";
