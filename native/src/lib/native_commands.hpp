#pragma once
// The seven native commands the pages call: quit, open_url, token_get, token_set,
// token_delete, open_window, idle_seconds. Each runs on the main thread and answers
// once; every failure is an error text.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/credential_store.hpp"
#include "platform/idle_clock.hpp"
#include "platform/link_opener.hpp"
#include "shell/channel/call.hpp"

namespace korvane {

inline constexpr std::string_view kTokenService = "zelto-assistant";
inline constexpr std::string_view kTokenAccount = "device-token";
inline constexpr std::string_view kUnopenableUrlError = "only http(s) and mailto URLs can be opened";

struct NativePlatform {
  platform::CredentialStore& credentials;
  platform::IdleClock& idle;
  platform::LinkOpener& links;
};

// True when it answered the call (one of the seven names, matched exactly), false
// when it declined it.
bool handle_native_command(shell::channel::CommandCall& call, const NativePlatform& platform);

// The one device-token item of the credential store.
Result<std::unique_ptr<platform::CredentialEntry>> device_token_entry(platform::CredentialStore& store);

Result<uint64_t> read_idle_seconds(platform::IdleClock& clock);

constexpr uint64_t idle_nanoseconds_to_seconds(uint64_t nanoseconds) {
  return nanoseconds / 1'000'000'000ULL;
}

// Only "https://", "http://" and "mailto:" links, compared byte for byte.
bool is_openable_url(std::string_view url);

}  // namespace korvane
