#include "shell/gtk/engine_errors.hpp"

namespace korvane::shell::gtk {
namespace {

// Fatal errors only, however they were raised (an error is always fatal; the flags say
// so, or that it came while another message was handled).
constexpr auto kFatalErrors = static_cast<GLogLevelFlags>(G_LOG_LEVEL_ERROR | G_LOG_FLAG_FATAL | G_LOG_FLAG_RECURSION);

}  // namespace

EngineErrors::EngineErrors(OnError on_error) : on_error_(std::move(on_error)) {
  // WebKit logs without a domain.
  handler_ = g_log_set_handler(nullptr, kFatalErrors, handle, this);
}

EngineErrors::~EngineErrors() {
  g_log_remove_handler(nullptr, handler_);
}

void EngineErrors::handle(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self) {
  // Not while another message is handled: the process is past helping then.
  if (!(level & G_LOG_FLAG_RECURSION) && message != nullptr) static_cast<EngineErrors*>(self)->on_error_(message);
  g_log_default_handler(domain, level, message, nullptr);
}

}  // namespace korvane::shell::gtk
