#pragma once
// An answer written on a connection taken over from libsoup, which then closes.
// For requests refused by their headers alone: libsoup reads a whole body before
// it lets a handler answer, and a refused body is not to be read at all.
#include <gio/gio.h>

#include <string>

namespace devserver {

// Writes `bytes` (a whole HTTP response) on `stream`, ends the sending side, then
// drops whatever the client still sends for up to two seconds before closing, so
// that a client busy sending reads the answer rather than a reset. Owns itself.
void answer_and_close(GIOStream* stream, GSocket* socket, std::string bytes);

// The bytes of a response that closes its connection.
std::string closing_response(int status, const std::string& content_type, const std::string& body);

}  // namespace devserver
