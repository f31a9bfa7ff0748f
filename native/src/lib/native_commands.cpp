/*
 * Dispatches the commands the pages send by name through a fixed table of handlers. Each handler
 * reads its arguments from the call and reaches the system through the borrowed NativePlatform
 * interfaces. Every handler path ends in exactly one resolve or reject. A name not in the table is
 * left unanswered, and the dispatcher returns false.
 */
#include "lib/native_commands.hpp"

#include "lib/window_presentation.hpp"
#include "shell/app.hpp"
#include "shell/channel/arguments.hpp"

namespace korvane {
namespace {

using shell::channel::CommandCall;
using shell::channel::string_argument;

// Turns an empty Result into the reply: JSON null on success, or the error's message text on
// failure.
void answer(CommandCall& call, const Result<void>& outcome) {
  if (outcome) {
    call.reply.resolve(nullptr);
  } else {
    call.reply.reject(outcome.error().message);
  }
}

// The exit is only requested with status 0, so the reply is still sent right after it.
void quit(CommandCall& call, const NativePlatform&) {
  call.app.request_exit(0);
  call.reply.resolve(nullptr);
}

void open_url(CommandCall& call, const NativePlatform& platform) {
  auto url = string_argument(call.args, call.name, "url");
  if (!url) return call.reply.reject(url.error().message);
  if (!is_openable_url(*url)) return call.reply.reject(std::string(kUnopenableUrlError));
  answer(call, platform.links.open(*url));
}

// Three outcomes: the stored token as a JSON string, JSON null when no item exists, or a rejection
// with the store's error text.
void token_get(CommandCall& call, const NativePlatform& platform) {
  auto entry = device_token_entry(platform.credentials);
  if (!entry) return call.reply.reject(entry.error().message);
  auto token = (*entry)->get_password();
  if (!token) return call.reply.reject(token.error().message);
  call.reply.resolve(token->has_value() ? Json(**token) : Json(nullptr));
}

// The argument is checked before the store is opened, so a call without a usable "token" never
// touches the credential store.
void token_set(CommandCall& call, const NativePlatform& platform) {
  auto token = string_argument(call.args, call.name, "token");
  if (!token) return call.reply.reject(token.error().message);
  auto entry = device_token_entry(platform.credentials);
  if (!entry) return call.reply.reject(entry.error().message);
  answer(call, (*entry)->set_password(*token));
}

// The bool from delete_credential is not looked at: deleting a token that was never stored
// resolves null, just like a real removal.
void token_delete(CommandCall& call, const NativePlatform& platform) {
  auto entry = device_token_entry(platform.credentials);
  if (!entry) return call.reply.reject(entry.error().message);
  auto removed = (*entry)->delete_credential();
  if (!removed) return call.reply.reject(removed.error().message);
  call.reply.resolve(nullptr);
}

void open_window(CommandCall& call, const NativePlatform&) {
  auto label = string_argument(call.args, call.name, "label");
  if (!label) return call.reply.reject(label.error().message);
  answer(call, show_window(call.app, *label));
}

// Resolves with whole seconds, so any idle time under one second answers 0.
void idle_seconds(CommandCall& call, const NativePlatform& platform) {
  auto seconds = read_idle_seconds(platform.idle);
  if (!seconds) return call.reply.reject(seconds.error().message);
  call.reply.resolve(*seconds);
}

struct Command {
  std::string_view name;
  void (*run)(CommandCall&, const NativePlatform&);
};

constexpr Command kCommands[] = {
    {"quit", quit},
    {"open_url", open_url},
    {"token_get", token_get},
    {"token_set", token_set},
    {"token_delete", token_delete},
    {"open_window", open_window},
    {"idle_seconds", idle_seconds},
};

}  // namespace

// Linear scan with exact, case-sensitive name comparison; the first matching entry runs and the
// scan stops.
bool handle_native_command(CommandCall& call, const NativePlatform& platform) {
  for (const auto& command : kCommands) {
    if (command.name == call.name) {
      command.run(call, platform);
      return true;
    }
  }
  return false;
}

Result<std::unique_ptr<platform::CredentialEntry>> device_token_entry(platform::CredentialStore& store) {
  return store.open_entry(kTokenService, kTokenAccount);
}

// A clock error is passed on unchanged. For example, 2'500'000'000 ns becomes 2, because the
// division truncates.
Result<uint64_t> read_idle_seconds(platform::IdleClock& clock) {
  auto nanoseconds = clock.idle_nanoseconds();
  if (!nanoseconds) return nanoseconds.error();
  return idle_nanoseconds_to_seconds(*nanoseconds);
}

bool is_openable_url(std::string_view url) {
  return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
}

}  // namespace korvane
