export * from "./primitives";
export * from "./enums";
export * from "./entities";
export * from "./replies";
export * from "./events";
export * from "./validate";
