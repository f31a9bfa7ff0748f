#pragma once
#include "db/database.hpp"

namespace devserver {

// Creates the tables of a new database, or checks that an existing one has
// the layout this build knows.
void apply_schema(Database& db);

}  // namespace devserver
