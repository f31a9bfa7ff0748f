/*
 * Stores accounts, their devices, sign-in failures and one-time secrets. Each function runs one or
 * two statements on the given Database. Reads go through Table column maps and return records.
 * Token hashes and digests are bound on insert and matched in WHERE clauses but never returned.
 * The password hash is read only by password_hash.
 */
#include "store/accounts.hpp"

#include "store/row_map.hpp"

namespace devserver::store {
namespace {

// Read through these; written by hand, since the digests and hashes are not in the records.
const Table kUsers{"users",
                   Column{"id", &User::id},
                   Column{"email", &User::email},
                   Column{"name", &User::name},
                   Column{"locale", &User::locale},
                   Column{"plan", &User::plan},
                   Column{"email_verified", &User::email_verified},
                   Column{"created_at", &User::created_at}};

const Table kDevices{"devices",
                     Column{"id", &Device::id},
                     Column{"user_id", &Device::user_id},
                     Column{"name", &Device::name},
                     Column{"kind", &Device::kind},
                     Column{"last_seen_at", &Device::last_seen_at},
                     Column{"last_input_at", &Device::last_input_at},
                     Column{"revoked_at", &Device::revoked_at},
                     Column{"created_at", &Device::created_at}};

const Table kSecrets{"secrets",
                     Column{"id", &Secret::id},
                     Column{"user_id", &Secret::user_id},
                     Column{"purpose", &Secret::purpose},
                     Column{"expires_at", &Secret::expires_at},
                     Column{"attempts", &Secret::attempts},
                     Column{"used", &Secret::used}};

}  // namespace

std::optional<User> find_user(Database& db, const std::string& id) {
  return kUsers.first(db, "id = ?", id);
}

std::optional<User> find_user_by_email(Database& db, const std::string& email) {
  return kUsers.first(db, "email = ?", email);
}

// Returns an empty string when no user has that id.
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

// Email, password hash and created_at are left unchanged by this update.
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

// A device token matches by its digest, and only while the device is not revoked.
std::optional<Device> find_active_device(Database& db, const std::string& digest) {
  return kDevices.first(db, "token_hash = ? AND revoked_at IS NULL", digest);
}

std::optional<Device> find_device(Database& db, const std::string& user_id, const std::string& id) {
  return kDevices.find(db, user_id, id);
}

// Pages by id: pass the last id of the previous page as after to get the next limit devices in id
// order.
std::vector<Device> list_devices(Database& db, const std::string& user_id, const std::optional<std::string>& after,
                                 int limit) {
  return kDevices.list(db, "user_id = ? AND id > ? ORDER BY id LIMIT ?", user_id, after.value_or(""), limit);
}

// user_id, kind and created_at are left unchanged by this update.
void save_device(Database& db, const Device& d) {
  db.prepare("UPDATE devices SET name = ?, last_seen_at = ?, last_input_at = ?, revoked_at = ? WHERE id = ?")
      .bind_all(d.name, d.last_seen_at, d.last_input_at, d.revoked_at, d.id)
      .run();
}

// Reads the still-active ids first, then revokes them all with the same timestamp. Only devices
// not already revoked are returned and changed, so their earlier revocation times are kept.
std::vector<std::string> revoke_all_devices(Database& db, const std::string& user_id, Millis at) {
  std::vector<std::string> ids;
  auto s = db.prepare("SELECT id FROM devices WHERE user_id = ? AND revoked_at IS NULL");
  s.bind_all(user_id);
  while (s.step()) ids.push_back(s.text(0));
  db.prepare("UPDATE devices SET revoked_at = ? WHERE user_id = ? AND revoked_at IS NULL").bind_all(at, user_id).run();
  return ids;
}

// Counts failures strictly after since for that email. COUNT(*) always yields one row, so the step
// always has a value to read.
int count_sign_in_failures(Database& db, const std::string& email, Millis since) {
  auto s = db.prepare("SELECT COUNT(*) FROM sign_in_failures WHERE email = ? AND at > ?");
  s.bind_all(email, since);
  s.step();
  return static_cast<int>(s.integer(0));
}

void add_sign_in_failure(Database& db, const std::string& email, Millis at) {
  db.prepare("INSERT INTO sign_in_failures (email, at) VALUES (?, ?)").bind_all(email, at).run();
}

// Removes every recorded failure for the email, whatever its time.
void clear_sign_in_failures(Database& db, const std::string& email) {
  db.prepare("DELETE FROM sign_in_failures WHERE email = ?").bind_all(email).run();
}

// A new secret always starts with zero attempts and unused. Its digest is stored beside it, not in
// the record.
void insert_secret(Database& db, const Secret& secret, const std::string& digest) {
  db.prepare(
        "INSERT INTO secrets (id, user_id, purpose, digest, expires_at, attempts, used) VALUES (?, ?, ?, ?, ?, 0, 0)")
      .bind_all(secret.id, secret.user_id, secret.purpose, digest, secret.expires_at)
      .run();
}

// Finds an unused secret by digest within one purpose. Expiry and attempts come back in the record
// and are not filtered here.
std::optional<Secret> find_secret(Database& db, const std::string& purpose, const std::string& digest) {
  return kSecrets.first(db, "purpose = ? AND digest = ? AND used = 0", purpose, digest);
}

// Returns the unused secret with the highest id for this user and purpose.
std::optional<Secret> latest_secret(Database& db, const std::string& user_id, const std::string& purpose) {
  return kSecrets.first(db, "user_id = ? AND purpose = ? AND used = 0 ORDER BY id DESC LIMIT 1", user_id, purpose);
}

// Compares the digest against one specific secret by id, whether or not it is used.
bool secret_matches(Database& db, const std::string& secret_id, const std::string& digest) {
  auto s = db.prepare("SELECT 1 FROM secrets WHERE id = ? AND digest = ?");
  s.bind_all(secret_id, digest);
  return s.step();
}

void count_secret_attempt(Database& db, const std::string& secret_id) {
  db.prepare("UPDATE secrets SET attempts = attempts + 1 WHERE id = ?").bind_all(secret_id).run();
}

// Once marked used, a secret no longer shows in find_secret or latest_secret.
void use_secret(Database& db, const std::string& secret_id) {
  db.prepare("UPDATE secrets SET used = 1 WHERE id = ?").bind_all(secret_id).run();
}

}  // namespace devserver::store
