#pragma once
// Errors as values: every fallible shell, service and platform operation returns
// a Result. Nothing throws across a C callback.
#include <optional>
#include <string>
#include <utility>
#include <variant>

namespace korvane {

// What kind of failure an Error is. Code that acts on a failure decides by this,
// never by the text, which is for people and may change.
enum class ErrorCategory {
  Failure,           // anything else: the system, a platform service, a window
  InvalidArguments,  // a page's call carried an argument that is missing or unusable
  NotFound,          // the call names no command, operation or object that exists
  Refused,           // the channel refused the call: its key, its page, its permissions
};

// A failure with a text meant for people; it may reach a page as the error message.
struct Error {
  std::string message;
  ErrorCategory category = ErrorCategory::Failure;
};

template <class T>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}      // NOLINT: implicit by design
  Result(Error error) : state_(std::in_place_index<1>, std::move(error)) {}  // NOLINT

  bool ok() const { return state_.index() == 0; }
  explicit operator bool() const { return ok(); }

  T& value() & { return std::get<0>(state_); }
  const T& value() const& { return std::get<0>(state_); }
  T&& value() && { return std::get<0>(std::move(state_)); }
  T* operator->() { return &value(); }
  const T* operator->() const { return &value(); }
  T& operator*() & { return value(); }
  const T& operator*() const& { return value(); }

  const Error& error() const { return std::get<1>(state_); }

 private:
  std::variant<T, Error> state_;
};

template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(std::move(error)) {}  // NOLINT: implicit by design

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Error& error() const { return *error_; }

 private:
  std::optional<Error> error_;
};

inline Result<void> success() {
  return {};
}

}  // namespace korvane
