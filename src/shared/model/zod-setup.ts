// Imported before any schema is built. zod compiles object parsers with
// `new Function` unless told not to, and decides so when each object schema is
// made; the pages' security policy forbids that (and reports every attempt), so
// the setting must be in place before the first `z.object` of a page.
import { z } from "zod";

z.config({ jitless: true });
