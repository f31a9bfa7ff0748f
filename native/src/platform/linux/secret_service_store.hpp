#pragma once
// Credentials in the Secret Service (GNOME Keyring, KeePassXC, ...) through libsecret:
// one item per (service, account), in the default collection.
#include "platform/credential_store.hpp"

namespace korvane::platform::linux_desktop {

class SecretServiceStore final : public CredentialStore {
 public:
  Result<std::unique_ptr<CredentialEntry>> open_entry(std::string_view service, std::string_view account) override;
};

}  // namespace korvane::platform::linux_desktop
