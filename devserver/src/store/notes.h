/*
 * Declares the note calls under camelCase names: single-note lookup, insert, save and delete, and
 * a listing that takes the id to continue after and a row limit.
 */
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

std::optional<Note> findNote(Database& db, const std::string& userId, const std::string& id);
void insertNote(Database& db, const std::string& userId, const Note& n);
void saveNote(Database& db, const std::string& userId, const Note& n);
void deleteNote(Database& db, const std::string& userId, const std::string& id);
std::vector<Note> listNotes(Database& db, const std::string& userId, const std::optional<std::string>& after,
                            int limit);

}  // namespace devserver::store
