#pragma once
// What one operation changed: the undo group that can revert it, and the
// entity.changed reports that go out on the live socket once it commits.
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "util/clock.hpp"
#include "util/ulid.hpp"

namespace devserver {

enum class Entity { Task, Note, Reminder, MemoryFact, FocusSession, Event, Settings, Checkin };

// The name of an entity kind in events and undo results ("task", "settings").
const char* entity_name(Entity e);

struct EntityChange {
  std::string type, id, op;  // op: create, update, delete
};

class Changes {
 public:
  // `undoable`: whether the operation's changes form an undo group.
  Changes(Database& db, UlidGenerator& ids, std::string user_id, Millis now, bool undoable);

  // Call after the row exists.
  void created(Entity e, const std::string& id);
  // Call before the row changes or goes.
  void updating(Entity e, const std::string& id);
  void deleting(Entity e, const std::string& id);
  // A change that is reported but cannot be undone.
  void report_only(std::string type, std::string id, std::string op);

  bool undoable() const { return undoable_; }
  const std::optional<std::string>& group_id() const { return groupId_; }
  // The group of this operation, made now when nothing was recorded yet.
  std::string require_group();
  const std::vector<EntityChange>& list() const { return changes_; }
  bool any() const { return !changes_.empty(); }
  const std::string& user_id() const { return userId_; }

 private:
  void record(Entity e, const std::string& id, const char* action);
  void report(std::string type, std::string id, std::string op);

  Database& db_;
  UlidGenerator& ids_;
  std::string userId_;
  Millis now_;
  bool undoable_;
  std::optional<std::string> groupId_;
  int seq_ = 0;
  std::vector<EntityChange> changes_;
};

struct Reverted {
  std::string action, entity_type, entity_id;
};

// The newest group of the user that was not undone yet.
std::optional<std::string> latest_undo_group(Database& db, const std::string& user_id);
enum class GroupState { Missing, Open, Undone };
GroupState undo_group_state(Database& db, const std::string& user_id, const std::string& group_id);
// Puts every row the group touched back as it was before, newest change
// first, and marks the group undone. The reverts are reported on `report`.
std::vector<Reverted> revert_undo_group(Database& db, Changes& report, const std::string& group_id);

}  // namespace devserver
