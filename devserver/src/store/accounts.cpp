#include "store/accounts.h"

namespace devserver::store {
namespace {

constexpr const char* kUserColumns = "id, email, name, locale, plan, email_verified, created_at";

User readUser(const Statement& s) {
  return {s.text(0), s.text(1), s.optText(2), s.text(3), s.text(4), s.integer(5) != 0, s.integer(6)};
}

constexpr const char* kDeviceColumns = "id, user_id, name, kind, last_seen_at, last_input_at, revoked_at, created_at";

Device readDevice(const Statement& s) {
  return {s.text(0), s.text(1), s.text(2), s.text(3), s.optInt(4), s.optInt(5), s.optInt(6), s.integer(7)};
}

constexpr const char* kSecretColumns = "id, user_id, purpose, expires_at, attempts, used";

Secret readSecret(const Statement& s) {
  return {s.text(0), s.text(1), s.text(2), s.integer(3), static_cast<int>(s.integer(4)), s.integer(5) != 0};
}

}  // namespace

std::optional<User> findUser(Database& db, const std::string& id) {
  auto s = db.prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE id = ?");
  s.bindAll(id);
  if (!s.step()) return std::nullopt;
  return readUser(s);
}

std::optional<User> findUserByEmail(Database& db, const std::string& email) {
  auto s = db.prepare(std::string("SELECT ") + kUserColumns + " FROM users WHERE email = ?");
  s.bindAll(email);
  if (!s.step()) return std::nullopt;
  return readUser(s);
}

std::string passwordHash(Database& db, const std::string& userId) {
  auto s = db.prepare("SELECT password_hash FROM users WHERE id = ?");
  s.bindAll(userId);
  return s.step() ? s.text(0) : std::string();
}

void insertUser(Database& db, const User& u, const std::string& hash) {
  db.prepare(
        "INSERT INTO users (id, email, password_hash, name, locale, plan, email_verified, created_at) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(u.id, u.email, hash, u.name, u.locale, u.plan, u.emailVerified, u.createdAt)
      .run();
}

void saveUser(Database& db, const User& u) {
  db.prepare("UPDATE users SET name = ?, locale = ?, plan = ?, email_verified = ? WHERE id = ?")
      .bindAll(u.name, u.locale, u.plan, u.emailVerified, u.id)
      .run();
}

void setPasswordHash(Database& db, const std::string& userId, const std::string& hash) {
  db.prepare("UPDATE users SET password_hash = ? WHERE id = ?").bindAll(hash, userId).run();
}

void deleteUser(Database& db, const std::string& userId) {
  db.prepare("DELETE FROM users WHERE id = ?").bindAll(userId).run();
}

void insertDevice(Database& db, const Device& d, const std::string& digest) {
  db.prepare(
        "INSERT INTO devices (id, user_id, name, kind, token_hash, last_seen_at, last_input_at, revoked_at, "
        "created_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
      .bindAll(d.id, d.userId, d.name, d.kind, digest, d.lastSeenAt, d.lastInputAt, d.revokedAt, d.createdAt)
      .run();
}

std::optional<Device> findActiveDevice(Database& db, const std::string& digest) {
  auto s =
      db.prepare(std::string("SELECT ") + kDeviceColumns + " FROM devices WHERE token_hash = ? AND revoked_at IS NULL");
  s.bindAll(digest);
  if (!s.step()) return std::nullopt;
  return readDevice(s);
}

std::optional<Device> findDevice(Database& db, const std::string& userId, const std::string& id) {
  auto s = db.prepare(std::string("SELECT ") + kDeviceColumns + " FROM devices WHERE user_id = ? AND id = ?");
  s.bindAll(userId, id);
  if (!s.step()) return std::nullopt;
  return readDevice(s);
}

std::vector<Device> listDevices(Database& db, const std::string& userId, const std::optional<std::string>& after,
                                int limit) {
  auto s = db.prepare(std::string("SELECT ") + kDeviceColumns +
                      " FROM devices WHERE user_id = ? AND id > ? ORDER BY id LIMIT ?");
  s.bindAll(userId, after.value_or(""), limit);
  std::vector<Device> out;
  while (s.step()) out.push_back(readDevice(s));
  return out;
}

void saveDevice(Database& db, const Device& d) {
  db.prepare("UPDATE devices SET name = ?, last_seen_at = ?, last_input_at = ?, revoked_at = ? WHERE id = ?")
      .bindAll(d.name, d.lastSeenAt, d.lastInputAt, d.revokedAt, d.id)
      .run();
}

std::vector<std::string> revokeAllDevices(Database& db, const std::string& userId, Millis at) {
  std::vector<std::string> ids;
  auto s = db.prepare("SELECT id FROM devices WHERE user_id = ? AND revoked_at IS NULL");
  s.bindAll(userId);
  while (s.step()) ids.push_back(s.text(0));
  db.prepare("UPDATE devices SET revoked_at = ? WHERE user_id = ? AND revoked_at IS NULL").bindAll(at, userId).run();
  return ids;
}

int countSignInFailures(Database& db, const std::string& email, Millis since) {
  auto s = db.prepare("SELECT COUNT(*) FROM sign_in_failures WHERE email = ? AND at > ?");
  s.bindAll(email, since);
  s.step();
  return static_cast<int>(s.integer(0));
}

void addSignInFailure(Database& db, const std::string& email, Millis at) {
  db.prepare("INSERT INTO sign_in_failures (email, at) VALUES (?, ?)").bindAll(email, at).run();
}

void clearSignInFailures(Database& db, const std::string& email) {
  db.prepare("DELETE FROM sign_in_failures WHERE email = ?").bindAll(email).run();
}

void insertSecret(Database& db, const Secret& secret, const std::string& digest) {
  db.prepare(
        "INSERT INTO secrets (id, user_id, purpose, digest, expires_at, attempts, used) VALUES (?, ?, ?, ?, ?, 0, 0)")
      .bindAll(secret.id, secret.userId, secret.purpose, digest, secret.expiresAt)
      .run();
}

std::optional<Secret> findSecret(Database& db, const std::string& purpose, const std::string& digest) {
  auto s = db.prepare(std::string("SELECT ") + kSecretColumns +
                      " FROM secrets WHERE purpose = ? AND digest = ? AND used = 0");
  s.bindAll(purpose, digest);
  if (!s.step()) return std::nullopt;
  return readSecret(s);
}

std::optional<Secret> latestSecret(Database& db, const std::string& userId, const std::string& purpose) {
  auto s = db.prepare(std::string("SELECT ") + kSecretColumns +
                      " FROM secrets WHERE user_id = ? AND purpose = ? AND used = 0 ORDER BY id DESC LIMIT 1");
  s.bindAll(userId, purpose);
  if (!s.step()) return std::nullopt;
  return readSecret(s);
}

bool secretMatches(Database& db, const std::string& secretId, const std::string& digest) {
  auto s = db.prepare("SELECT 1 FROM secrets WHERE id = ? AND digest = ?");
  s.bindAll(secretId, digest);
  return s.step();
}

void countSecretAttempt(Database& db, const std::string& secretId) {
  db.prepare("UPDATE secrets SET attempts = attempts + 1 WHERE id = ?").bindAll(secretId).run();
}

void useSecret(Database& db, const std::string& secretId) {
  db.prepare("UPDATE secrets SET used = 1 WHERE id = ?").bindAll(secretId).run();
}

}  // namespace devserver::store
