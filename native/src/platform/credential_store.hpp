#pragma once
// The operating system's credential store: items found by (service, account).
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/core/result.hpp"

namespace korvane::platform {

class CredentialEntry {
 public:
  virtual ~CredentialEntry() = default;
  // The stored password, or nullopt when there is no such item.
  virtual Result<std::optional<std::string>> get_password() = 0;
  // Stores the password, creating the item or replacing its data.
  virtual Result<void> set_password(std::string_view password) = 0;
  // True when an item was removed, false when there was none.
  virtual Result<bool> delete_credential() = 0;
};

class CredentialStore {
 public:
  virtual ~CredentialStore() = default;
  virtual Result<std::unique_ptr<CredentialEntry>> open_entry(std::string_view service, std::string_view account) = 0;
};

}  // namespace korvane::platform
