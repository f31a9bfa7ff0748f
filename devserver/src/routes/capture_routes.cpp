// Capture: text sorted into tasks, reminders, calendar entries and notes.
#include "domain/capture_service.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

constexpr size_t kMaxKeyLength = 200;

Response capture(Ctx& ctx) {
  Body b = ctx.body("CaptureRequest");
  std::string text = trim(b.require_text("text"));
  if (text.empty() || code_points(text) > 10000) throw ApiError::validation("text must be 1 to 10000 characters");
  b.require_one_of("channel", enums::kCaptureChannel);
  auto key = ctx.req.header("idempotency-key");
  if (key && (key->empty() || key->size() > kMaxKeyLength)) {
    throw ApiError::validation("Idempotency-Key must be 1 to 200 characters");
  }
  return Response::json(capture_text(ctx.work(), text, key));
}

}  // namespace

void add_capture_routes(RouteGroup& api) {
  api.change("POST", "/capture", capture);
}

}  // namespace devserver
