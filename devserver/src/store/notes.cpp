#include "store/notes.h"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, title, body, tags, source, project_id, task_id, private, archived, created_at, updated_at";

Note read(const Statement& s) {
  Note n;
  n.id = s.text(0);
  n.title = s.optText(1);
  n.body = s.text(2);
  n.tags = json::parse(s.text(3)).get<std::vector<std::string>>();
  n.source = s.text(4);
  n.projectId = s.optText(5);
  n.taskId = s.optText(6);
  n.isPrivate = s.integer(7) != 0;
  n.archived = s.integer(8) != 0;
  n.createdAt = s.integer(9);
  n.updatedAt = s.integer(10);
  return n;
}

}  // namespace

std::optional<Note> findNote(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare(std::string("SELECT ") + kColumns + " FROM notes WHERE user_id = ? AND id = ?");
  s.bindAll(userId, id);
  if (!s.step()) return std::nullopt;
  return read(s);
}

void insertNote(Database& db, const std::string& userId, const Note& n) {
  db.prepare(std::string("INSERT INTO notes (user_id, ") + kColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(userId, n.id, n.title, n.body, json(n.tags).dump(), n.source, n.projectId, n.taskId, n.isPrivate,
               n.archived, n.createdAt, n.updatedAt)
      .run();
}

void saveNote(Database& db, const std::string& userId, const Note& n) {
  db.prepare(
        "UPDATE notes SET title = ?, body = ?, tags = ?, source = ?, project_id = ?, task_id = ?, private = ?, "
        "archived = ?, updated_at = ? WHERE user_id = ? AND id = ?")
      .bindAll(n.title, n.body, json(n.tags).dump(), n.source, n.projectId, n.taskId, n.isPrivate, n.archived,
               n.updatedAt, userId, n.id)
      .run();
}

void deleteNote(Database& db, const std::string& userId, const std::string& id) {
  db.prepare("DELETE FROM notes WHERE user_id = ? AND id = ?").bindAll(userId, id).run();
}

std::vector<Note> listNotes(Database& db, const std::string& userId, const std::optional<std::string>& after,
                            int limit) {
  auto s =
      db.prepare(std::string("SELECT ") + kColumns + " FROM notes WHERE user_id = ? AND id > ? ORDER BY id LIMIT ?");
  s.bindAll(userId, after.value_or(""), limit);
  std::vector<Note> out;
  while (s.step()) out.push_back(read(s));
  return out;
}

}  // namespace devserver::store
