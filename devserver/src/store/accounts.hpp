/*
 * Declares the store calls for user accounts, their devices, sign-in failures and one-time
 * secrets, each run against the Database passed in by reference. A device is found by the digest
 * of its token, and a secret by its purpose and digest. A secret's attempts can be counted and the
 * secret marked used. Sign-in failures are counted per email from a given time on and can be
 * cleared for that email.
 */
#pragma once
// Users, their devices (one device token each), sign-in failures.
#include <optional>
#include <string>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

std::optional<User> find_user(Database& db, const std::string& id);
std::optional<User> find_user_by_email(Database& db, const std::string& email);
std::string password_hash(Database& db, const std::string& user_id);
void insert_user(Database& db, const User& user, const std::string& password_hash);
void save_user(Database& db, const User& user);
void set_password_hash(Database& db, const std::string& user_id, const std::string& hash);
void delete_user(Database& db, const std::string& user_id);

void insert_device(Database& db, const Device& device, const std::string& token_digest);
// The device that holds this token, unless it was revoked.
std::optional<Device> find_active_device(Database& db, const std::string& token_digest);
std::optional<Device> find_device(Database& db, const std::string& user_id, const std::string& id);
std::vector<Device> list_devices(Database& db, const std::string& user_id, const std::optional<std::string>& after,
                                 int limit);
void save_device(Database& db, const Device& device);
// Revokes every device of the user; gives the ids it revoked.
std::vector<std::string> revoke_all_devices(Database& db, const std::string& user_id, Millis at);

// Failures are keyed by email rather than by user id, and counted from `since` onward.
int count_sign_in_failures(Database& db, const std::string& email, Millis since);
void add_sign_in_failure(Database& db, const std::string& email, Millis at);
void clear_sign_in_failures(Database& db, const std::string& email);

// A stored one-time secret; its digest is passed separately to insert_secret, find_secret and
// secret_matches, so this struct carries no digest.
struct Secret {
  std::string id, user_id, purpose;
  Millis expires_at = 0;
  // How many tries were counted through count_secret_attempt.
  int attempts = 0;
  bool used = false;
};
void insert_secret(Database& db, const Secret& secret, const std::string& digest);
std::optional<Secret> find_secret(Database& db, const std::string& purpose, const std::string& digest);
// The newest unused secret of this purpose for the user.
std::optional<Secret> latest_secret(Database& db, const std::string& user_id, const std::string& purpose);
bool secret_matches(Database& db, const std::string& secret_id, const std::string& digest);
void count_secret_attempt(Database& db, const std::string& secret_id);
void use_secret(Database& db, const std::string& secret_id);

}  // namespace devserver::store
