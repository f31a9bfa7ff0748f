/*
 * Stores an account's notes in the notes table through one Table mapping, the is_private member
 * sitting in the private column. Single notes are found, inserted, saved and deleted by account
 * and id, and listing pages through them in id order.
 */
#include "store/notes.hpp"

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

const Table kNotes{"notes",
                   Column{"id", &Note::id},
                   Column{"title", &Note::title},
                   Column{"body", &Note::body},
                   Column{"tags", &Note::tags},
                   Column{"source", &Note::source},
                   Column{"project_id", &Note::project_id},
                   Column{"task_id", &Note::task_id},
                   Column{"private", &Note::is_private},
                   Column{"archived", &Note::archived},
                   Column{"created_at", &Note::created_at},
                   Column{"updated_at", &Note::updated_at}};

}  // namespace

std::optional<Note> find_note(Database& db, const std::string& user_id, const std::string& id) {
  return kNotes.find(db, user_id, id);
}

void insert_note(Database& db, const std::string& user_id, const Note& n) {
  kNotes.insert(db, user_id, n);
}

void save_note(Database& db, const std::string& user_id, const Note& n) {
  // Writes every column but id and created_at, so updated_at must already be set on n.
  kNotes.save(db, user_id, n);
}

void delete_note(Database& db, const std::string& user_id, const std::string& id) {
  kNotes.remove(db, user_id, id);
}

std::vector<Note> list_notes(Database& db, const std::string& user_id, const std::optional<std::string>& after,
                             int limit) {
  // Keyset paging: pass the last id of one page as `after` to get the next, at most `limit` rows
  // each time.
  return kNotes.list(db, "user_id = ? AND id > ? ORDER BY id LIMIT ?", user_id, after.value_or(""), limit);
}

}  // namespace devserver::store
