#pragma once
// Owners for GLib resources, shared by the shell and the stand-in server: every
// reference taken is released by exactly one of these, on every path.
#include <glib-object.h>

#include <memory>
#include <string>
#include <utility>

namespace korvane {

// Calls a GLib release function; unique_ptr calls it only for a non-null pointer.
template <auto Release>
struct GRelease {
  template <class T>
  void operator()(T* owned) const {
    Release(owned);
  }
};

template <class T>
using GObjectPtr = std::unique_ptr<T, GRelease<g_object_unref>>;
using GBytesPtr = std::unique_ptr<GBytes, GRelease<g_bytes_unref>>;
using GErrorPtr = std::unique_ptr<GError, GRelease<g_error_free>>;
using GCharPtr = std::unique_ptr<char, GRelease<g_free>>;
using GMainLoopPtr = std::unique_ptr<GMainLoop, GRelease<g_main_loop_unref>>;
using GTimeZonePtr = std::unique_ptr<GTimeZone, GRelease<g_time_zone_unref>>;
using GDateTimePtr = std::unique_ptr<GDateTime, GRelease<g_date_time_unref>>;
using GUriPtr = std::unique_ptr<GUri, GRelease<g_uri_unref>>;
using GKeyFilePtr = std::unique_ptr<GKeyFile, GRelease<g_key_file_free>>;
using GVariantPtr = std::unique_ptr<GVariant, GRelease<g_variant_unref>>;

// Takes over a reference the caller already owns (a "transfer full" return).
template <class T>
GObjectPtr<T> adopt(T* object) {
  return GObjectPtr<T>(object);
}
// Adds a reference of our own to an object we were lent.
template <class T>
GObjectPtr<T> retain(T* object) {
  if (object != nullptr) g_object_ref(object);
  return GObjectPtr<T>(object);
}

// An out-parameter for GLib calls that report a GError: `call(..., error.out())`.
class GErrorSlot {
 public:
  GErrorSlot() = default;
  GErrorSlot(const GErrorSlot&) = delete;
  GErrorSlot& operator=(const GErrorSlot&) = delete;
  ~GErrorSlot() {
    if (raw_ != nullptr) g_error_free(raw_);
  }

  GError** out() { return &raw_; }
  explicit operator bool() const { return raw_ != nullptr; }
  const GError* get() const { return raw_; }
  std::string message() const { return raw_ != nullptr ? raw_->message : std::string(); }

 private:
  GError* raw_ = nullptr;
};

// Copies a string GLib handed over and frees it.
inline std::string take_string(char* owned) {
  GCharPtr holder(owned);
  return owned != nullptr ? std::string(owned) : std::string();
}

// A main-loop source (timeout, idle) removed when the guard goes away.
class SourceGuard {
 public:
  SourceGuard() = default;
  explicit SourceGuard(guint id) : id_(id) {}
  SourceGuard(SourceGuard&& other) noexcept : id_(std::exchange(other.id_, 0)) {}
  SourceGuard& operator=(SourceGuard&& other) noexcept {
    if (this != &other) {
      reset();
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  SourceGuard(const SourceGuard&) = delete;
  SourceGuard& operator=(const SourceGuard&) = delete;
  ~SourceGuard() { reset(); }

  void reset() {
    if (id_ != 0) g_source_remove(std::exchange(id_, 0));
  }

 private:
  guint id_ = 0;
};

// A signal handler disconnected when the guard goes away (while the instance it
// was connected to still lives).
class SignalGuard {
 public:
  SignalGuard() = default;
  SignalGuard(gpointer instance, gulong id) : instance_(instance), id_(id) {}
  SignalGuard(SignalGuard&& other) noexcept
      : instance_(std::exchange(other.instance_, nullptr)), id_(std::exchange(other.id_, 0)) {}
  SignalGuard& operator=(SignalGuard&& other) noexcept {
    if (this != &other) {
      reset();
      instance_ = std::exchange(other.instance_, nullptr);
      id_ = std::exchange(other.id_, 0);
    }
    return *this;
  }
  SignalGuard(const SignalGuard&) = delete;
  SignalGuard& operator=(const SignalGuard&) = delete;
  ~SignalGuard() { reset(); }

  void reset() {
    if (instance_ != nullptr && id_ != 0) g_signal_handler_disconnect(instance_, id_);
    instance_ = nullptr;
    id_ = 0;
  }

 private:
  gpointer instance_ = nullptr;
  gulong id_ = 0;
};

}  // namespace korvane
