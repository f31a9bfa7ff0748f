// Loaded by WebKit into every web process. The engine takes its own texts (a form check's
// hint, "Enter a URL") from its message catalogue, chosen by the web process's environment
// when it started, not by the preferred languages the shell sets; this module follows the
// language the shell sends instead, at the process's start and at every change.
#include <webkit2/webkit-web-extension.h>

#include <clocale>

#include "engine_language/message_language.hpp"

// glibc's count of changes to the message catalogues (GNU gettext's documented interface).
extern "C" int _nl_msg_cat_cntr;

namespace {

using korvane::engine_language::kMessageName;
using korvane::engine_language::message_language;

void follow_language(const char* tag) {
  if (tag == nullptr || *tag == '\0') return;
  g_setenv("LANGUAGE", message_language(tag).c_str(), TRUE);
  // gettext ignores LANGUAGE in the C locale, which a process without a locale of its own
  // has; C.UTF-8 behaves as C otherwise.
  const char* current = setlocale(LC_MESSAGES, nullptr);
  if (current == nullptr || g_strcmp0(current, "C") == 0 || g_strcmp0(current, "POSIX") == 0) {
    setlocale(LC_MESSAGES, "C.UTF-8");
  }
  // gettext keeps the texts it translated; this counter tells it they are out of date (its
  // own way after a change of LANGUAGE: setting the same locale again does not count).
  ++_nl_msg_cat_cntr;
}

gboolean on_message(WebKitWebExtension*, WebKitUserMessage* message, gpointer) {
  if (g_strcmp0(webkit_user_message_get_name(message), kMessageName) != 0) return FALSE;
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (parameters != nullptr && g_variant_is_of_type(parameters, G_VARIANT_TYPE_STRING)) {
    follow_language(g_variant_get_string(parameters, nullptr));
  }
  return TRUE;
}

}  // namespace

extern "C" G_MODULE_EXPORT void webkit_web_extension_initialize_with_user_data(WebKitWebExtension* extension,
                                                                               const GVariant* data) {
  // A process started after the language was set (a new one after a crash) gets it here.
  auto* language = const_cast<GVariant*>(data);
  if (language != nullptr && g_variant_is_of_type(language, G_VARIANT_TYPE_STRING)) {
    follow_language(g_variant_get_string(language, nullptr));
  }
  g_signal_connect(extension, "user-message-received", G_CALLBACK(on_message), nullptr);
}
