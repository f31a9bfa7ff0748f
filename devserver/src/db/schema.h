#pragma once
#include "db/database.h"

namespace devserver {

// Creates the tables of a new database, or checks that an existing one has
// the layout this build knows.
void applySchema(Database& db);

}  // namespace devserver
