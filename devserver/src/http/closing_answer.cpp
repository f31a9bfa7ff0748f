/*
 * ClosingAnswer writes a prepared HTTP response on a stream and shuts down the sending side. It
 * then reads and discards incoming data until the client closes, a read fails, or a two-second
 * deadline cancels the pending operation. Each instance is created with new in answer_and_close
 * and deletes itself in close. One GCancellable ties the deadline to whichever write or read is
 * pending. closing_response builds the bytes, with Connection: close.
 */
#include "http/closing_answer.hpp"

#include <libsoup/soup.h>

#include <array>

#include "korvane/glib_owners.hpp"

namespace devserver {
namespace {

// Counted from start, so this covers the write as well as the draining reads.
constexpr guint kLingerSeconds = 2;

class ClosingAnswer {
 public:
  ClosingAnswer(GIOStream* stream, GSocket* socket, std::string bytes)
      : stream_(korvane::retain(stream)),
        socket_(korvane::retain(socket)),
        bytes_(std::move(bytes)),
        cancellable_(korvane::adopt(g_cancellable_new())) {}

  void start() {
    g_output_stream_write_all_async(g_io_stream_get_output_stream(stream_.get()), bytes_.data(), bytes_.size(),
                                    G_PRIORITY_DEFAULT, cancellable_.get(), &ClosingAnswer::on_written, this);
    deadline_ = g_timeout_add_seconds(kLingerSeconds, &ClosingAnswer::on_deadline, this);
  }

 private:
  static void on_written(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<ClosingAnswer*>(data);
    // A failed or cancelled write goes straight to close, with no shutdown and no reading.
    if (!g_output_stream_write_all_finish(G_OUTPUT_STREAM(source), result, nullptr, nullptr)) return self->close();
    // Only sending is shut down, so the client sees the end of the stream while its own data can
    // still be read.
    if (self->socket_) g_socket_shutdown(self->socket_.get(), FALSE, TRUE, nullptr);
    self->read_more();
  }

  void read_more() {
    g_input_stream_read_async(g_io_stream_get_input_stream(stream_.get()), buffer_.data(), buffer_.size(),
                              G_PRIORITY_DEFAULT, cancellable_.get(), &ClosingAnswer::on_read, this);
  }

  static void on_read(GObject* source, GAsyncResult* result, gpointer data) {
    auto* self = static_cast<ClosingAnswer*>(data);
    gssize n = g_input_stream_read_finish(G_INPUT_STREAM(source), result, nullptr);
    // Zero means the client closed, and a negative count means an error or cancellation; both of
    // these close.
    if (n > 0) return self->read_more();
    self->close();
  }

  // Cancelling makes the pending write or read end, and that ends the answer.
  static gboolean on_deadline(gpointer data) {
    auto* self = static_cast<ClosingAnswer*>(data);
    self->deadline_ = 0;
    g_cancellable_cancel(self->cancellable_.get());
    return G_SOURCE_REMOVE;
  }

  void close() {
    // Removes the timer when close comes before it fires; on_deadline zeroes deadline_ so that a
    // source already gone is not removed again.
    if (deadline_ != 0) g_source_remove(deadline_);
    g_io_stream_close(stream_.get(), nullptr, nullptr);
    // Nothing may touch the object after this, so each callback returns right after calling close.
    delete this;
  }

  korvane::GObjectPtr<GIOStream> stream_;
  korvane::GObjectPtr<GSocket> socket_;
  std::string bytes_;
  korvane::GObjectPtr<GCancellable> cancellable_;
  guint deadline_ = 0;
  // Read data is only thrown away, so one buffer serves every read.
  std::array<char, 64 * 1024> buffer_{};
};

}  // namespace

void answer_and_close(GIOStream* stream, GSocket* socket, std::string bytes) {
  (new ClosingAnswer(stream, socket, std::move(bytes)))->start();
}

std::string closing_response(int status, const std::string& content_type, const std::string& body) {
  // The reason phrase comes from libsoup's table for the status.
  std::string out = "HTTP/1.1 " + std::to_string(status) + " " + soup_status_get_phrase(static_cast<guint>(status)) +
                    "\r\nContent-Type: " + content_type + "\r\nContent-Length: " + std::to_string(body.size()) +
                    "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n";
  return out + body;
}

}  // namespace devserver
