// The coach chat and its confirmations.
#include "domain/coach_service.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/chat.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

Response chat(Ctx& ctx) {
  Body b = ctx.body("ChatRequest");
  std::string text = trim(b.require_text("text"));
  if (text.empty() || code_points(text) > 4000) throw ApiError::validation("text must be 1 to 4000 characters");
  return Response::json(coach_reply(ctx.work(), text));
}

Response messages(Ctx& ctx) {
  Body q = ctx.query("ChatMessagesQuery");
  auto limit = q.integer_in("limit", 1, 200).value_or(50);
  auto items = store::recent_chat_messages(ctx.s.db, ctx.user_id(), static_cast<int>(limit));
  return Response::json({{"items", to_json_list(items)}});
}

Response confirm(Ctx& ctx) {
  Body b = ctx.body("ConfirmRequest");
  bool accept = b.require_boolean("accept");
  return Response::json(coach_confirm(ctx.work(), ctx.id(0, "Confirmation"), accept));
}

}  // namespace

void add_chat_routes(RouteGroup& api) {
  api.change("POST", "/chat", chat);
  api.add("GET", "/chat/messages", Access::Account, messages);
  api.change("POST", "/ai/confirm/{id}", confirm);
}

}  // namespace devserver
