#include "store/accounts.hpp"

namespace devserver::store {
namespace {

constexpr const char* kUserColumns = "id, email, name, locale, plan, email_verified, created_at";

User read_user(const Statement& s) {
  return {s.text(0), s.text(1), s.opt_text(2), s.text(3), s.text(4), s.integer(5) != 0, s.integer(6)};
}

constexpr const char* kDeviceColumns = "id, user_id, name, kind, last_seen_at, last_input_at, revoked_at, created_at";

Device read_device(const Statement& s) {
  return {s.text(0), s.text(1), s.text(2), s.text(3), s.opt_int(4), s.opt_int(5), s.opt_int(6), s.integer(7)};
}

constexpr const char* kSecretColumns = "id, user_id, purpose, expires_at, attempts, used";

Secret read_secret(const Statement& s) {
  return {s.text(0), s.text(1), s.text(2), s.integer(3), static_cast<int>(s.integer(4)), s.integer(5) != 0};
}

}  // namespace

std::optional<User> find_user(Database& db, const std::string& id) {
  auto s = db.prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?");
  s.bind_all(id);
  if (!s.step()) return std::nullopt;
  return read_user(s);
}

std::optional<User> find_user_by_email(Database& db, const std::string& email) {
  auto s = db.prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE email = ?");
  s.bind_all(email);
  if (!s.step()) return std::nullopt;
  return read_user(s);
}

std::string password_hash(Database& db, const std::string& user_id) {
  auto s = db.prepare("SELECT password_hash FROM users WHERE id = ?");
  s.bind_all(user_id);
  return s.step() ? s.text(0) : std::string();
}

void insert_user(Database& db, const User& u, const std::string& hash) {
  db.prepare(
        "INSERT INTO users (id, email, password_hash, name, locale, plan, email_verified, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(u.id, u.email, hash, u.name, u.locale, u.plan, u.email_verified, u.created_at)
      .run();
}

void save_user(Database& db, const User& u) {
  db.prepare("UPDATE users SET name = ?, locale = ?, plan = ?, email_verified = ? WHERE id = ?")
      .bind_all(u.name, u.locale, u.plan, u.email_verified, u.id)
      .run();
}

void set_password_hash(Database& db, const std::string& user_id, const std::string& hash) {
  db.prepare("UPDATE users SET password_hash = ? WHERE id = ?").bind_all(hash, user_id).run();
}

void delete_user(Database& db, const std::string& user_id) {
  db.prepare("DELETE FROM users WHERE id = ?").bind_all(user_id).run();
}

void insert_device(Database& db, const Device& d, const std::string& digest) {
  db.prepare(
        "INSERT INTO devices (id, user_id, name, kind, token_hash, last_seen_at, last_input_at, revoked_at, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bind_all(d.id, d.user_id, d.name, d.kind, digest, d.last_seen_at, d.last_input_at, d.revoked_at, d.created_at)
      .run();
}

std::optional<Device> find_active_device(Database& db, const std::string& digest) {
  auto s =
      db.prepare(std::string("SELECT ") + kDeviceColumns + " FROM devices WHERE token_hash = ? AND revoked_at IS NULL");
  s.bind_all(digest);
  if (!s.step()) return std::nullopt;
  return read_device(s);
}

std::optional<Device> find_device(Database& db, const std::string& user_id, const std::string& id) {
  auto s = db.prepare(std::string("SELECT ") + kDeviceColumns + " FROM devices WHERE user_id = ? AND id = ?");
  s.bind_all(user_id, id);
  if (!s.step()) return std::nullopt;
  return read_device(s);
}

std::vector<Device> list_devices(Database& db, const std::string& user_id, const std::optional<std::string>& after,
                                 int limit) {
  auto s = db.prepare(std::string("SELECT ") + kDeviceColumns +
                      " FROM devices WHERE user_id = ? AND id > ? ORDER BY id LIMIT ?");
  s.bind_all(user_id, after.value_or(""), limit);
  std::vector<Device> out;
  while (s.step()) out.push_back(read_device(s));
  return out;
}

void save_device(Database& db, const Device& d) {
  db.prepare("UPDATE devices SET name = ?, last_seen_at = ?, last_input_at = ?, revoked_at = ? WHERE id = ?")
      .bind_all(d.name, d.last_seen_at, d.last_input_at, d.revoked_at, d.id)
      .run();
}

std::vector<std::string> revoke_all_devices(Database& db, const std::string& user_id, Millis at) {
  std::vector<std::string> ids;
  auto s = db.prepare("SELECT id FROM devices WHERE user_id = ? AND revoked_at IS NULL");
  s.bind_all(user_id);
  while (s.step()) ids.push_back(s.text(0));
  db.prepare("UPDATE devices SET revoked_at = ? WHERE user_id = ? AND revoked_at IS NULL").bind_all(at, user_id).run();
  return ids;
}

int count_sign_in_failures(Database& db, const std::string& email, Millis since) {
  auto s = db.prepare("SELECT COUNT(*) FROM sign_in_failures WHERE email = ? AND at > ?");
  s.bind_all(email, since);
  s.step();
  return static_cast<int>(s.integer(0));
}

void add_sign_in_failure(Database& db, const std::string& email, Millis at) {
  db.prepare("INSERT INTO sign_in_failures (email, at) VALUES (?, ?)").bind_all(email, at).run();
}

void clear_sign_in_failures(Database& db, const std::string& email) {
  db.prepare("DELETE FROM sign_in_failures WHERE email = ?").bind_all(email).run();
}

void insert_secret(Database& db, const Secret& secret, const std::string& digest) {
  db.prepare(
        "INSERT INTO secrets (id, user_id, purpose, digest, expires_at, attempts, used) VALUES (?, ?, ?, ?, ?, 0, 0)")
      .bind_all(secret.id, secret.user_id, secret.purpose, digest, secret.expires_at)
      .run();
}

std::optional<Secret> find_secret(Database& db, const std::string& purpose, const std::string& digest) {
  auto s = db.prepare(std::string("SELECT ") + kSecretColumns +
                      " FROM secrets WHERE purpose = ? AND digest = ? AND used = 0");
  s.bind_all(purpose, digest);
  if (!s.step()) return std::nullopt;
  return read_secret(s);
}

std::optional<Secret> latest_secret(Database& db, const std::string& user_id, const std::string& purpose) {
  auto s = db.prepare(std::string("SELECT ") + kSecretColumns +
                      " FROM secrets WHERE user_id = ? AND purpose = ? AND used = 0 ORDER BY id DESC LIMIT 1");
  s.bind_all(user_id, purpose);
  if (!s.step()) return std::nullopt;
  return read_secret(s);
}

bool secret_matches(Database& db, const std::string& secret_id, const std::string& digest) {
  auto s = db.prepare("SELECT 1 FROM secrets WHERE id = ? AND digest = ?");
  s.bind_all(secret_id, digest);
  return s.step();
}

void count_secret_attempt(Database& db, const std::string& secret_id) {
  db.prepare("UPDATE secrets SET attempts = attempts + 1 WHERE id = ?").bind_all(secret_id).run();
}

void use_secret(Database& db, const std::string& secret_id) {
  db.prepare("UPDATE secrets SET used = 1 WHERE id = ?").bind_all(secret_id).run();
}

}  // namespace devserver::store
