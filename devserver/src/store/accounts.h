#pragma once
// Users, their devices (one device token each), sign-in failures.
#include <optional>
#include <string>
#include <vector>

#include "db/database.h"
#include "model/records.h"

namespace devserver::store {

std::optional<User> findUser(Database& db, const std::string& id);
std::optional<User> findUserByEmail(Database& db, const std::string& email);
std::string passwordHash(Database& db, const std::string& userId);
void insertUser(Database& db, const User& user, const std::string& passwordHash);
void saveUser(Database& db, const User& user);
void setPasswordHash(Database& db, const std::string& userId, const std::string& hash);
void deleteUser(Database& db, const std::string& userId);

void insertDevice(Database& db, const Device& device, const std::string& tokenDigest);
// The device that holds this token, unless it was revoked.
std::optional<Device> findActiveDevice(Database& db, const std::string& tokenDigest);
std::optional<Device> findDevice(Database& db, const std::string& userId, const std::string& id);
std::vector<Device> listDevices(Database& db, const std::string& userId, const std::optional<std::string>& after,
                                int limit);
void saveDevice(Database& db, const Device& device);
// Revokes every device of the user; gives the ids it revoked.
std::vector<std::string> revokeAllDevices(Database& db, const std::string& userId, Millis at);

int countSignInFailures(Database& db, const std::string& email, Millis since);
void addSignInFailure(Database& db, const std::string& email, Millis at);
void clearSignInFailures(Database& db, const std::string& email);

struct Secret {
  std::string id, userId, purpose;
  Millis expiresAt = 0;
  int attempts = 0;
  bool used = false;
};
void insertSecret(Database& db, const Secret& secret, const std::string& digest);
std::optional<Secret> findSecret(Database& db, const std::string& purpose, const std::string& digest);
// The newest unused secret of this purpose for the user.
std::optional<Secret> latestSecret(Database& db, const std::string& userId, const std::string& purpose);
bool secretMatches(Database& db, const std::string& secretId, const std::string& digest);
void countSecretAttempt(Database& db, const std::string& secretId);
void useSecret(Database& db, const std::string& secretId);

}  // namespace devserver::store
