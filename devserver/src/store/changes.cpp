/*
 * Tracks what one operation changes, both to report it and, when asked, to undo it. Changes merges
 * reports to one per entity. When undoable, it also writes an undo entry with the row's prior
 * snapshot into an undo group made on first use. revert_undo_group reads a group's entries newest
 * first, deletes rows that were created and reinserts snapshots, reports each revert through a
 * Changes, and marks the group undone. Table names and key columns come only from table_of and are
 * spliced into SQL.
 */
#include "store/changes.hpp"

#include <nlohmann/json.hpp>
#include <set>
#include <utility>

namespace devserver {
namespace {

using json = nlohmann::json;

struct Table {
  const char* name;  // fixed names only: never built from a request
  const char* key;
  const char* entity;
};

// An Entity value outside the listed cases falls through to the tasks table.
Table table_of(Entity e) {
  switch (e) {
    case Entity::Task:
      return {"tasks", "id", "task"};
    case Entity::Note:
      return {"notes", "id", "note"};
    case Entity::Reminder:
      return {"reminders", "id", "reminder"};
    case Entity::MemoryFact:
      return {"memory_facts", "id", "memory_fact"};
    case Entity::FocusSession:
      return {"focus_sessions", "id", "focus_session"};
    case Entity::Event:
      return {"events", "id", "event"};
    case Entity::Settings:
      return {"settings", "user_id", "settings"};
    case Entity::Checkin:
      return {"checkins", "id", "checkin"};
  }
  return {"tasks", "id", "task"};
}

// Scans all eight kinds; an unknown name gives nullopt, and revert_undo_group then skips that
// entry.
std::optional<Entity> entity_from_name(const std::string& name) {
  for (Entity e : {Entity::Task, Entity::Note, Entity::Reminder, Entity::MemoryFact, Entity::FocusSession,
                   Entity::Event, Entity::Settings, Entity::Checkin}) {
    if (name == table_of(e).entity) return e;
  }
  return std::nullopt;
}

// The whole row as {column: value}, or null when there is none.
json snapshot(Database& db, const Table& t, const std::string& user_id, const std::string& id) {
  // SELECT * makes the snapshot follow the table's current columns; for settings the key is
  // user_id, so `id` is the user's id there.
  auto s = db.prepare(std::string("SELECT * FROM ") + t.name + " WHERE " + t.key + " = ? AND user_id = ?");
  s.bind_all(id, user_id);
  if (!s.step()) return nullptr;
  json row = json::object();
  for (int c = 0; c < s.column_count(); ++c) {
    switch (s.column_type(c)) {
      case SQLITE_INTEGER:
        row[s.column_name(c)] = s.integer(c);
        break;
      case SQLITE_FLOAT:
        row[s.column_name(c)] = s.real(c);
        break;
      case SQLITE_NULL:
        row[s.column_name(c)] = nullptr;
        break;
      // Text and any other storage type are read as text.
      default:
        row[s.column_name(c)] = s.text(c);
        break;
    }
  }
  return row;
}

void remove_row(Database& db, const Table& t, const std::string& user_id, const std::string& id) {
  db.prepare(std::string("DELETE FROM ") + t.name + " WHERE " + t.key + " = ? AND user_id = ?")
      .bind_all(id, user_id)
      .run();
}

// Column names come from our own snapshot of our own table, values are bound.
void restore_row(Database& db, const Table& t, const std::string& user_id, const std::string& id, const json& row) {
  // The old row goes first so the insert cannot clash with its key; when no row exists, the delete
  // changes nothing.
  remove_row(db, t, user_id, id);
  std::string columns, marks;
  for (auto it = row.begin(); it != row.end(); ++it) {
    // Column names are spliced into SQL, so only lowercase letters and underscores pass: "due_at"
    // passes, while "Due" or "col2" throws.
    for (char c : it.key()) {
      if (!((c >= 'a' && c <= 'z') || c == '_')) throw DatabaseError("unexpected column in an undo snapshot");
    }
    if (!columns.empty()) {
      columns += ", ";
      marks += ", ";
    }
    columns += "\"" + it.key() + "\"";
    marks += "?";
  }
  auto s = db.prepare(std::string("INSERT INTO ") + t.name + " (" + columns + ") VALUES (" + marks + ")");
  int i = 1;
  // Bind indices start at 1 and follow the same iteration order as the column list, so each value
  // meets its own placeholder.
  for (auto it = row.begin(); it != row.end(); ++it, ++i) {
    const json& v = it.value();
    if (v.is_null()) {
      s.bind(i, nullptr);
    } else if (v.is_number_integer()) {
      s.bind(i, v.get<std::int64_t>());
    } else if (v.is_number()) {
      s.bind(i, v.get<double>());
    } else {
      s.bind(i, v.get<std::string>());
    }
  }
  s.run();
}

}  // namespace

const char* entity_name(Entity e) {
  return table_of(e).entity;
}

Changes::Changes(Database& db, UlidGenerator& ids, std::string user_id, Millis now, bool undoable)
    : db_(db), ids_(ids), userId_(std::move(user_id)), now_(now), undoable_(undoable) {}

// The group row is inserted once per Changes; later calls return the same id.
std::string Changes::require_group() {
  if (!groupId_) {
    groupId_ = ids_.next(now_);
    db_.prepare("INSERT INTO undo_groups (id, user_id, undone, created_at) VALUES (?, ?, 0, ?)")
        .bind_all(*groupId_, userId_, now_)
        .run();
  }
  return *groupId_;
}

void Changes::record(Entity e, const std::string& id, const char* action) {
  const Table t = table_of(e);
  if (undoable_) {
    // A creation has no prior row. For update and delete the snapshot is read now, so callers must
    // record before the row changes.
    json row = std::string(action) == "create" ? json(nullptr) : snapshot(db_, t, userId_, id);
    std::string group = require_group();
    // seq_ rises only for undoable records, and it orders the entries that revert_undo_group reads
    // newest first.
    db_.prepare(
           "INSERT INTO undo_entries (group_id, seq, action, entity_type, entity_id, snapshot) VALUES (?, ?, ?, ?, ?, "
           "?)")
        .bind_all(group, ++seq_, action, t.entity, id, row.is_null() ? OptText() : OptText(row.dump()))
        .run();
  }
  // Reported whether or not the change is undoable.
  report(t.entity, id, action);
}

void Changes::created(Entity e, const std::string& id) {
  record(e, id, "create");
}
void Changes::updating(Entity e, const std::string& id) {
  record(e, id, "update");
}
void Changes::deleting(Entity e, const std::string& id) {
  record(e, id, "delete");
}

void Changes::report_only(std::string type, std::string id, std::string op) {
  report(std::move(type), std::move(id), std::move(op));
}

void Changes::report(std::string type, std::string id, std::string op) {
  for (auto& c : changes_) {
    if (c.type == type && c.id == id) {
      // One report per entity: a creation stays a creation, a deletion wins.
      if (op == "delete") c.op = c.op == "create" ? "delete" : op;
      return;
    }
  }
  changes_.push_back({std::move(type), std::move(id), std::move(op)});
}

std::optional<std::string> latest_undo_group(Database& db, const std::string& user_id) {
  // Only groups not yet undone count, and the highest id is taken as the newest.
  auto s = db.prepare("SELECT id FROM undo_groups WHERE user_id = ? AND undone = 0 ORDER BY id DESC LIMIT 1");
  s.bind_all(user_id);
  if (!s.step()) return std::nullopt;
  return s.text(0);
}

GroupState undo_group_state(Database& db, const std::string& user_id, const std::string& group_id) {
  auto s = db.prepare("SELECT undone FROM undo_groups WHERE user_id = ? AND id = ?");
  s.bind_all(user_id, group_id);
  // An unknown id and another user's group both give Missing.
  if (!s.step()) return GroupState::Missing;
  return s.integer(0) ? GroupState::Undone : GroupState::Open;
}

std::vector<Reverted> revert_undo_group(Database& db, Changes& report, const std::string& group_id) {
  struct Entry {
    std::string action, type, id;
    std::optional<std::string> snapshot;
  };
  std::vector<Entry> entries;
  // Newest first: for two updates with snapshots A then B, B is restored and then A, so the row
  // ends as A.
  auto s = db.prepare(
      "SELECT action, entity_type, entity_id, snapshot FROM undo_entries WHERE group_id = ? ORDER BY seq DESC");
  s.bind_all(group_id);
  while (s.step()) entries.push_back({s.text(0), s.text(1), s.text(2), s.opt_text(3)});

  std::vector<Reverted> reverted;
  std::set<std::pair<std::string, std::string>> seen;
  // Rows are deleted and restored only under the user of `report`.
  const std::string& user = report.user_id();
  for (const auto& e : entries) {
    auto entity = entity_from_name(e.type);
    if (!entity) continue;
    const Table t = table_of(*entity);
    if (e.action == "create") {
      remove_row(db, t, user, e.id);
      report.report_only(e.type, e.id, "delete");
    } else if (e.snapshot) {
      restore_row(db, t, user, e.id, json::parse(*e.snapshot));
      // The report gives the inverse operation: an undone delete shows as a create.
      report.report_only(e.type, e.id, e.action == "delete" ? "create" : "update");
    }
    // Each entity is listed once, with the action of its newest entry.
    if (seen.insert({e.type, e.id}).second) reverted.push_back({e.action, e.type, e.id});
  }
  db.prepare("UPDATE undo_groups SET undone = 1 WHERE id = ?").bind_all(group_id).run();
  return reverted;
}

}  // namespace devserver
