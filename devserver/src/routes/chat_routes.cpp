// The coach chat and its confirmations.
#include "domain/coach_service.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/chat.h"
#include "util/text.h"

namespace devserver {
namespace {

Response chat(Ctx& ctx) {
  Body b = ctx.body("ChatRequest");
  std::string text = trim(b.requireText("text"));
  if (text.empty() || codePoints(text) > 4000) throw ApiError::validation("text must be 1 to 4000 characters");
  return Response::json(coachReply(ctx.work(), text));
}

Response messages(Ctx& ctx) {
  Body q = ctx.query("ChatMessagesQuery");
  auto limit = q.integerIn("limit", 1, 200).value_or(50);
  auto items = store::recentChatMessages(ctx.s.db, ctx.userId(), static_cast<int>(limit));
  return Response::json({{"items", toJsonList(items)}});
}

Response confirm(Ctx& ctx) {
  Body b = ctx.body("ConfirmRequest");
  bool accept = b.requireBoolean("accept");
  return Response::json(coachConfirm(ctx.work(), ctx.id(0, "Confirmation"), accept));
}

}  // namespace

void addChatRoutes(RouteGroup& api) {
  api.change("POST", "/chat", chat);
  api.add("GET", "/chat/messages", Access::Account, messages);
  api.change("POST", "/ai/confirm/{id}", confirm);
}

}  // namespace devserver
