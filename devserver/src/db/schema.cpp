#include "db/schema.hpp"

namespace devserver {
namespace {

// The number stored in user_version once the tables exist; apply_schema treats 0, SQLite's value
// for a new file, as "empty" and this value as "ready", so changing the script without bumping it
// leaves older data folders unchecked.
constexpr int kSchemaVersion = 1;

// Times are whole milliseconds since the epoch (UTC). Ids are ULIDs.
constexpr const char* kSchema = R"sql(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL UNIQUE,
  password_hash TEXT NOT NULL,
  name TEXT,
  locale TEXT NOT NULL,
  plan TEXT NOT NULL DEFAULT 'free',
  email_verified INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE devices (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  kind TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  last_seen_at INTEGER,
  last_input_at INTEGER,
  revoked_at INTEGER,
  created_at INTEGER NOT NULL
);
CREATE TABLE sign_in_failures (email TEXT NOT NULL, at INTEGER NOT NULL);
CREATE INDEX sign_in_failures_email ON sign_in_failures(email, at);
-- Single-use secrets handed out by links and codes: password reset codes,
-- e-mail verification, data export, messenger link codes, calendar consent.
CREATE TABLE secrets (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  purpose TEXT NOT NULL,
  digest TEXT NOT NULL,
  expires_at INTEGER NOT NULL,
  attempts INTEGER NOT NULL DEFAULT 0,
  used INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX secrets_digest ON secrets(purpose, digest);
CREATE TABLE settings (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  timezone TEXT NOT NULL,
  locale TEXT NOT NULL,
  quiet_hours_start TEXT NOT NULL,
  quiet_hours_end TEXT NOT NULL,
  morning_checkin_at TEXT NOT NULL,
  evening_checkin_at TEXT NOT NULL,
  weekly_review_day INTEGER NOT NULL,
  weekly_review_at TEXT NOT NULL,
  proactive_budget_per_day INTEGER NOT NULL,
  important_expire_after_min INTEGER NOT NULL,
  critical_expire_after_min INTEGER NOT NULL,
  call_from_level TEXT NOT NULL,
  call_after_min INTEGER NOT NULL,
  snooze_short_min INTEGER NOT NULL,
  escalation_phone TEXT,
  job_daily_goal INTEGER NOT NULL,
  project_nudge_after_days INTEGER NOT NULL,
  hyperfocus_break_after_min INTEGER NOT NULL,
  preferences TEXT NOT NULL,
  quiet_until INTEGER,
  updated_at INTEGER NOT NULL
);
CREATE TABLE tasks (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  notes TEXT,
  status TEXT NOT NULL,
  area TEXT NOT NULL,
  priority INTEGER NOT NULL,
  energy TEXT NOT NULL,
  estimate_min INTEGER,
  activation_cost TEXT,
  due_at INTEGER,
  scheduled_at INTEGER,
  snoozed_until INTEGER,
  parent_id TEXT,
  project_id TEXT,
  rrule TEXT,
  series_id TEXT,
  snooze_count INTEGER NOT NULL DEFAULT 0,
  completed_at INTEGER,
  skipped_until INTEGER,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX tasks_user ON tasks(user_id, id);
CREATE TABLE reminders (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  target_type TEXT NOT NULL,
  target_id TEXT,
  message TEXT NOT NULL,
  level TEXT NOT NULL,
  call_mode TEXT NOT NULL,
  fire_at INTEGER NOT NULL,
  state TEXT NOT NULL,
  step INTEGER NOT NULL DEFAULT 0,
  next_step_at INTEGER,
  acked_at INTEGER,
  ack_action TEXT,
  fired_at INTEGER,
  last_nudge_at INTEGER,
  called_at INTEGER,
  created_at INTEGER NOT NULL
);
CREATE INDEX reminders_user ON reminders(user_id, fire_at);
CREATE INDEX reminders_due ON reminders(state, fire_at);
CREATE TABLE notes (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT,
  body TEXT NOT NULL,
  tags TEXT NOT NULL,
  source TEXT NOT NULL,
  project_id TEXT,
  task_id TEXT,
  private INTEGER NOT NULL DEFAULT 0,
  archived INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX notes_user ON notes(user_id, id);
CREATE TABLE focus_sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  task_id TEXT,
  title TEXT,
  minutes INTEGER NOT NULL,
  started_at INTEGER NOT NULL,
  planned_end_at INTEGER NOT NULL,
  ended_at INTEGER,
  outcome TEXT,
  last_tick_at INTEGER
);
CREATE INDEX focus_user ON focus_sessions(user_id, id);
CREATE TABLE events (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  title TEXT NOT NULL,
  starts_at INTEGER NOT NULL,
  ends_at INTEGER NOT NULL,
  all_day INTEGER NOT NULL DEFAULT 0,
  location TEXT,
  prep_minutes INTEGER NOT NULL DEFAULT 0,
  importance TEXT NOT NULL DEFAULT 'normal',
  source TEXT NOT NULL DEFAULT 'local',
  notes TEXT,
  created_at INTEGER NOT NULL,
  updated_at INTEGER NOT NULL
);
CREATE INDEX events_user ON events(user_id, starts_at);
CREATE TABLE checkins (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  mood INTEGER,
  energy INTEGER,
  at INTEGER NOT NULL
);
CREATE TABLE captures (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  idempotency_key TEXT,
  text TEXT NOT NULL,
  result TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  UNIQUE (user_id, idempotency_key)
);
CREATE TABLE chat_messages (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  role TEXT NOT NULL,
  text TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE confirmations (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  kind TEXT NOT NULL,
  payload TEXT NOT NULL,
  decided INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE memory_facts (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  fact TEXT NOT NULL,
  category TEXT NOT NULL,
  created_at INTEGER NOT NULL
);
CREATE TABLE breakdown_proposals (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  task_id TEXT NOT NULL,
  steps TEXT NOT NULL,
  decided INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE undo_groups (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  undone INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL
);
CREATE TABLE undo_entries (
  group_id TEXT NOT NULL REFERENCES undo_groups(id) ON DELETE CASCADE,
  seq INTEGER NOT NULL,
  action TEXT NOT NULL,
  entity_type TEXT NOT NULL,
  entity_id TEXT NOT NULL,
  snapshot TEXT,
  PRIMARY KEY (group_id, seq)
);
CREATE TABLE integrations (
  user_id TEXT PRIMARY KEY REFERENCES users(id) ON DELETE CASCADE,
  calendar_connected INTEGER NOT NULL DEFAULT 0,
  calendar_last_sync_at INTEGER,
  calendar_last_error TEXT,
  telegram_chat_name TEXT,
  telegram_linked_at INTEGER
);
)sql";

}  // namespace

void apply_schema(Database& db) {
  // SQLite keeps foreign keys off per connection by default, so without this the ON DELETE CASCADE
  // clauses in the script would not remove a deleted user's rows; it runs before the version check
  // so existing databases get it too.
  db.exec("PRAGMA foreign_keys = ON");
  auto version = db.prepare("PRAGMA user_version");
  version.step();
  std::int64_t found = version.integer(0);
  // Only the number is compared; an existing database at this version is trusted to hold the
  // tables above without inspecting them.
  if (found == kSchemaVersion) return;
  // Any other nonzero version, older or newer, stops start-up with a DatabaseError naming it, e.g.
  // "version 2"; there is no migration path.
  if (found != 0) {
    throw DatabaseError("the data folder holds another layout (version " + std::to_string(found) +
                        "); start with an empty --data folder");
  }
  // Wrapping creation in a transaction means a failing statement in the script throws before
  // commit, the destructor rolls back, and the file stays at version 0 with no half-built tables,
  // so a later start can try again.
  Transaction tx(db);
  // The whole multi-statement script goes through exec because it binds no values.
  db.exec(kSchema);
  // Set inside the same transaction as the tables, so the version and the layout become visible
  // together; the number comes from the constant, not from input.
  db.exec("PRAGMA user_version = " + std::to_string(kSchemaVersion));
  // Without this call the Transaction destructor would roll back everything above.
  tx.commit();
}

}  // namespace devserver
