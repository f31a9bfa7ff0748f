/*
 * Wraps one SQLite connection with throwing helpers. Database opens and tunes it, Statement
 * prepares, binds, steps and reads columns, and Transaction holds a write transaction that rolls
 * back unless committed. Every SQLite failure becomes a DatabaseError carrying SQLite's message,
 * and a file database is made private before SQLite opens it.
 */
#include "db/database.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace devserver {
namespace {

// The database holds token digests: only its owner reads it. Made (or narrowed)
// to 0600 before SQLite opens it; its journal files take the same mode.
void keep_private(const std::string& path) {
  // In-memory and URI names are left to SQLite. O_NOFOLLOW refuses a symbolic link, and fchmod
  // narrows a file that already existed with a wider mode.
  if (path.empty() || path == ":memory:" || path.starts_with("file:")) return;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) throw DatabaseError("cannot open database " + path + ": " + std::strerror(errno));
  int changed = ::fchmod(fd, 0600);
  // errno is saved before close, which may overwrite it.
  int error = errno;
  ::close(fd);
  if (changed != 0) throw DatabaseError("cannot make database " + path + " private: " + std::strerror(error));
}

}  // namespace

Database::Database(const std::string& path) {
  keep_private(path);
  sqlite3* raw = nullptr;
  int rc =
      sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The handle is owned before rc is checked, since SQLite may return one even when opening fails.
  db_.reset(raw);
  if (rc != SQLITE_OK) {
    throw DatabaseError("cannot open database " + path + ": " + (raw ? sqlite3_errmsg(raw) : "out of memory"));
  }
  // Waits up to 5000 ms for another connection's lock before a call fails as busy.
  sqlite3_busy_timeout(raw, 5000);
  if (path != ":memory:") {
    // A write-ahead log synced at checkpoints, not three syncs a commit: a commit
    // still survives the process being killed, and writes stop queueing on the disk.
    exec("PRAGMA journal_mode = WAL");
    exec("PRAGMA synchronous = NORMAL");
  }
}

void Database::exec(std::string_view sql) {
  char* error = nullptr;
  // Copied so the SQL is NUL-terminated for sqlite3_exec, which runs every statement in the text.
  std::string text(sql);
  if (sqlite3_exec(db_.get(), text.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string message = error ? error : "unknown error";
    sqlite3_free(error);
    throw DatabaseError(message);
  }
}

Statement Database::prepare(std::string_view sql) {
  return Statement(db_.get(), sql);
}

std::int64_t Database::changes() const {
  return sqlite3_changes64(db_.get());
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
  sqlite3_stmt* raw = nullptr;
  // Only the first statement in sql is compiled, and any rest is ignored.
  int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  stmt_.reset(raw);
  if (rc != SQLITE_OK) throw DatabaseError(std::string(sqlite3_errmsg(db)) + " in: " + std::string(sql));
}

void Statement::check(int rc) const {
  if (rc != SQLITE_OK) throw DatabaseError(sqlite3_errmsg(db_));
}

Statement& Statement::bind(int index, std::int64_t value) {
  check(sqlite3_bind_int64(stmt_.get(), index, value));
  return *this;
}

Statement& Statement::bind(int index, double value) {
  check(sqlite3_bind_double(stmt_.get(), index, value));
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // SQLITE_TRANSIENT makes SQLite copy the text, so the view may die after bind returns.
  check(sqlite3_bind_text64(stmt_.get(), index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8));
  return *this;
}

Statement& Statement::bind(int index, std::nullptr_t) {
  check(sqlite3_bind_null(stmt_.get(), index));
  return *this;
}

Statement& Statement::bind(int index, const OptText& value) {
  return value ? bind(index, std::string_view(*value)) : bind(index, nullptr);
}

Statement& Statement::bind(int index, const OptInt& value) {
  return value ? bind(index, *value) : bind(index, nullptr);
}

bool Statement::step() {
  int rc = sqlite3_step(stmt_.get());
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  throw DatabaseError(sqlite3_errmsg(db_));
}

void Statement::run() {
  while (step()) {}
}

void Statement::reset() {
  // Bindings are cleared too, so every parameter must be bound again before the next step.
  sqlite3_reset(stmt_.get());
  sqlite3_clear_bindings(stmt_.get());
}

int Statement::column_count() const {
  return sqlite3_column_count(stmt_.get());
}
std::string Statement::column_name(int col) const {
  return sqlite3_column_name(stmt_.get(), col);
}
int Statement::column_type(int col) const {
  return sqlite3_column_type(stmt_.get(), col);
}
bool Statement::is_null(int col) const {
  return column_type(col) == SQLITE_NULL;
}
std::int64_t Statement::integer(int col) const {
  return sqlite3_column_int64(stmt_.get(), col);
}
double Statement::real(int col) const {
  return sqlite3_column_double(stmt_.get(), col);
}

std::string Statement::text(int col) const {
  const auto* p = sqlite3_column_text(stmt_.get(), col);
  // The byte count is read after the text call and used as the length, so text with embedded NUL
  // bytes survives, and NULL becomes an empty string.
  int n = sqlite3_column_bytes(stmt_.get(), col);
  return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

OptText Statement::opt_text(int col) const {
  return is_null(col) ? OptText() : OptText(text(col));
}
OptInt Statement::opt_int(int col) const {
  return is_null(col) ? OptInt() : OptInt(integer(col));
}

Transaction::Transaction(Database& db) : db_(db) {
  // IMMEDIATE takes the write lock at the start rather than at the first write.
  db_.exec("BEGIN IMMEDIATE");
}

Transaction::~Transaction() {
  // A transaction that was never committed, for example because the handler threw, is rolled back
  // here.
  if (!done_) {
    try {
      db_.exec("ROLLBACK");
    } catch (...) {
      // Nothing more to do: the connection rolls back by itself on error.
    }
  }
}

void Transaction::commit() {
  db_.exec("COMMIT");
  // done_ is set only after COMMIT succeeds, so a failed commit is still rolled back by the
  // destructor.
  done_ = true;
}

}  // namespace devserver
