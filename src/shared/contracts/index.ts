export * from "./rules";
export * from "./account";
export * from "./tasks";
export * from "./notes";
export * from "./reminders";
export * from "./planning";
export * from "./service";
export * from "./server-only";
