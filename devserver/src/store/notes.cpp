#include "store/notes.hpp"

namespace devserver::store {
namespace {

constexpr const char* kColumns =
    "id, title, body, tags, source, project_id, task_id, private, archived, created_at, updated_at";

Note read(const Statement& s) {
  Note n;
  n.id = s.text(0);
  n.title = s.opt_text(1);
  n.body = s.text(2);
  n.tags = json::parse(s.text(3)).get<std::vector<std::string>>();
  n.source = s.text(4);
  n.project_id = s.opt_text(5);
  n.task_id = s.opt_text(6);
  n.is_private = s.integer(7) != 0;
  n.archived = s.integer(8) != 0;
  n.created_at = s.integer(9);
  n.updated_at = s.integer(10);
  return n;
}

}  // namespace

std::optional<Note> find_note(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare(std::string("SELECT ") + kColumns + " FROM notes WHERE user_id = ? AND id = ?");
  s.bind_all(user_id, id);
  if (!s.step()) return std::nullopt;
  return read(s);
}

void insert_note(Database& db, const std::string& user_id, const Note& n) {
  db.prepare(std::string("INSERT INTO notes (user_id, ") + kColumns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(user_id, n.id, n.title, n.body, json(n.tags).dump(), n.source, n.project_id, n.task_id, n.is_private,
                n.archived, n.created_at, n.updated_at)
      .run();
}

void save_note(Database& db, const std::string& user_id, const Note& n) {
  db.prepare(
        "UPDATE notes SET title = ?, body = ?, tags = ?, source = ?, project_id = ?, task_id = ?, private = ?, "
        "archived = ?, updated_at = ? WHERE user_id = ? AND id = ?")
      .bind_all(n.title, n.body, json(n.tags).dump(), n.source, n.project_id, n.task_id, n.is_private, n.archived,
                n.updated_at, user_id, n.id)
      .run();
}

void delete_note(Database& db, const std::string& user_id, const std::string& id) {
  db.prepare("DELETE FROM notes WHERE user_id = ? AND id = ?").bind_all(user_id, id).run();
}

std::vector<Note> list_notes(Database& db, const std::string& user_id, const std::optional<std::string>& after,
                             int limit) {
  auto s =
      db.prepare(std::string("SELECT ") + kColumns + " FROM notes WHERE user_id = ? AND id > ? ORDER BY id LIMIT ?");
  s.bind_all(user_id, after.value_or(""), limit);
  std::vector<Note> out;
  while (s.step()) out.push_back(read(s));
  return out;
}

}  // namespace devserver::store
