#include "http/accepted_socket.hpp"

namespace devserver {

void release_listener_reference(SoupServerMessage* msg) {
  static const bool listener_keeps_it = !soup_check_version(3, 4, 0);
  static const GQuark released = g_quark_from_static_string("devserver-listener-reference-released");
  if (!listener_keeps_it) return;
  GSocket* socket = soup_server_message_get_socket(msg);
  if (socket == nullptr || g_object_get_qdata(G_OBJECT(socket), released) != nullptr) return;
  // The connection holds a reference of its own for as long as it lives.
  g_object_set_qdata(G_OBJECT(socket), released, GINT_TO_POINTER(1));
  g_object_unref(socket);
}

}  // namespace devserver
