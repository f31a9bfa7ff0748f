/*
 * Keeps one password per service and account in the Secret Service through libsecret's synchronous
 * calls, each of which blocks until the service answers. open_entry checks the two names and hands
 * back an entry. The entry's get, set and delete all match items by the same two attributes under
 * one schema, so an item written by one is found by the others.
 */
#include "platform/linux/secret_service_store.hpp"

#include <libsecret/secret.h>

#include "korvane/glib_owners.hpp"

namespace korvane::platform::linux_desktop {
namespace {

// A function-local static, so every call returns the same schema object, and it outlives every
// entry that points at it.
const SecretSchema* credential_schema() {
  // Matched by attributes only, so items written by other tools for the same
  // service and account are found too.
  static const SecretSchema schema = {
      "com.zelto.korvane.Credential",
      SECRET_SCHEMA_DONT_MATCH_NAME,
      {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING}, {"account", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, {}}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

class SecretServiceEntry final : public CredentialEntry {
 public:
  SecretServiceEntry(std::string service, std::string account)
      : service_(std::move(service)), account_(std::move(account)) {}

  Result<std::optional<std::string>> get_password() override {
    GErrorSlot error;
    gchar* password = secret_password_lookup_sync(credential_schema(), nullptr, error.out(), "service",
                                                  service_.c_str(), "account", account_.c_str(), nullptr);
    if (error) return Error{error.message()};
    // No error and no password means no item matched: the result is an empty optional, not a
    // failure.
    if (password == nullptr) return std::optional<std::string>();
    std::string value(password);
    secret_password_free(password);
    // The libsecret copy is already freed here, so a rejected value leaves nothing behind; bytes
    // that another tool stored and that are not UTF-8 fail here instead of reaching callers as
    // text.
    if (!g_utf8_validate(value.data(), static_cast<gssize>(value.size()), nullptr)) {
      return Error{"the stored credential is not valid UTF-8 text"};
    }
    return std::optional<std::string>(std::move(value));
  }

  Result<void> set_password(std::string_view password) override {
    std::string text(password);
    // The label only names the item for keyring browsers, and lookups never use it: service "api"
    // with account "main" gives "api (main)".
    std::string label = service_ + " (" + account_ + ")";
    GErrorSlot error;
    // Replaces the data of an existing item with the same attributes.
    secret_password_store_sync(credential_schema(), SECRET_COLLECTION_DEFAULT, label.c_str(), text.c_str(), nullptr,
                               error.out(), "service", service_.c_str(), "account", account_.c_str(), nullptr);
    if (error) return Error{error.message()};
    return success();
  }

  Result<bool> delete_credential() override {
    GErrorSlot error;
    gboolean removed = secret_password_clear_sync(credential_schema(), nullptr, error.out(), "service",
                                                  service_.c_str(), "account", account_.c_str(), nullptr);
    if (error) return Error{error.message()};
    // FALSE without an error means no item matched, so callers can tell a removal from nothing to
    // delete.
    return removed != FALSE;
  }

 private:
  std::string service_;
  std::string account_;
};

}  // namespace

Result<std::unique_ptr<CredentialEntry>> SecretServiceStore::open_entry(std::string_view service,
                                                                        std::string_view account) {
  // Refused before any entry is made, so every lookup, store and clear carries two non-empty
  // attributes.
  if (service.empty() || account.empty()) return Error{"a credential needs a service and an account"};
  return std::unique_ptr<CredentialEntry>(new SecretServiceEntry(std::string(service), std::string(account)));
}

}  // namespace korvane::platform::linux_desktop
