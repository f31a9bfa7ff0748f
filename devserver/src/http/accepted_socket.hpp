#pragma once
// libsoup before 3.4 keeps the reference its listener takes on every socket it
// accepts (fixed upstream by "soup-listener: Plug a leak"), so each connection
// left its GSocket behind once it closed: about 340 bytes, for as long as the
// server ran.
#include <libsoup/soup.h>

namespace devserver {

// Gives back that reference, once per socket, when the socket's first message
// starts; does nothing where libsoup no longer keeps it.
void release_listener_reference(SoupServerMessage* msg);

}  // namespace devserver
