// Capture: text sorted into tasks, reminders, calendar entries and notes.
#include "domain/capture_service.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "util/text.h"

namespace devserver {
namespace {

constexpr size_t kMaxKeyLength = 200;

Response capture(Ctx& ctx) {
  Body b = ctx.body("CaptureRequest");
  std::string text = trim(b.requireText("text"));
  if (text.empty() || codePoints(text) > 10000) throw ApiError::validation("text must be 1 to 10000 characters");
  b.requireOneOf("channel", enums::kCaptureChannel);
  auto key = ctx.req.header("idempotency-key");
  if (key && (key->empty() || key->size() > kMaxKeyLength)) {
    throw ApiError::validation("Idempotency-Key must be 1 to 200 characters");
  }
  return Response::json(captureText(ctx.work(), text, key));
}

}  // namespace

void addCaptureRoutes(RouteGroup& api) { api.change("POST", "/capture", capture); }

}  // namespace devserver
