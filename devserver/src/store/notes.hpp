/*
 * Declares the note store over the notes table: find, insert, save and delete by id, and
 * list_notes, which returns at most `limit` notes with ids above `after`.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

std::optional<Note> find_note(Database& db, const std::string& user_id, const std::string& id);
void insert_note(Database& db, const std::string& user_id, const Note& n);
void save_note(Database& db, const std::string& user_id, const Note& n);
void delete_note(Database& db, const std::string& user_id, const std::string& id);
std::vector<Note> list_notes(Database& db, const std::string& user_id, const std::optional<std::string>& after,
                             int limit);

}  // namespace devserver::store
