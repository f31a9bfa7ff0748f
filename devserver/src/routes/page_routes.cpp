// Pages the stand-in serves itself, in place of the outside services it
// stands for: the status page, the data export, e-mail verification, the
// calendar provider's consent page and the messenger bot.
#include "domain/calendar_sim.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "store/accounts.hpp"
#include "store/chat.hpp"
#include "store/events.hpp"
#include "store/focus.hpp"
#include "store/integrations.hpp"
#include "store/memory.hpp"
#include "store/notes.hpp"
#include "store/reminders.hpp"
#include "store/settings.hpp"
#include "store/tasks.hpp"
#include "util/crypto.hpp"
#include "util/timestamp.hpp"
#include "util/url_codec.hpp"

namespace devserver {
namespace {

std::string escape_html(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// `body` is markup written here; anything from outside goes through escapeHtml.
Response page(const std::string& title, const std::string& body, int status = 200) {
  return Response::html(
      "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + escape_html(title) +
          "</title><style>body{font:16px system-ui,sans-serif;max-width:36em;margin:3em auto;padding:0 1em;"
          "color:#222}button{font:inherit;padding:.5em 1.2em;margin-right:.5em}small{color:#666}</style></head>"
          "<body><h1>" +
          escape_html(title) + "</h1>" + body + "<p><small>Korvane stand-in server</small></p></body></html>",
      status);
}

// The unused, unexpired secret of this purpose that the text names.
std::optional<store::Secret> live_secret(Ctx& ctx, const std::string& purpose, const std::string& text) {
  auto secret = store::find_secret(ctx.s.db, purpose, token_digest(text));
  if (!secret || secret->expires_at <= ctx.now) return std::nullopt;
  return secret;
}

Response expired() {
  return page("Link expired", "<p>This link is not valid any more.</p>", 404);
}

Response status(Ctx&) {
  return page("Service status", "<p>All systems operational (this is the local stand-in server).</p>");
}

Response health(Ctx& ctx) {
  return Response::json({{"ok", true},
                         {"db", true},
                         {"scheduler", {{"lastBeatAt", time_or_null(ctx.now)}, {"queued", 0}}},
                         {"integrations", {{"calendar", "simulated"}, {"telegram", "simulated"}}}});
}

Response export_data(Ctx& ctx) {
  auto secret = live_secret(ctx, "export", ctx.params.at(0));
  if (!secret) return expired();
  auto& db = ctx.s.db;
  const std::string& user = secret->user_id;
  auto account = store::find_user(db, user);
  if (!account) return expired();
  json data = {{"exportedAt", format_timestamp(ctx.now)},
               {"user", to_json(*account)},
               {"settings", to_json(store::load_settings(db, user))},
               {"tasks", to_json_list(store::list_tasks(db, user, {}, std::nullopt, 1000000))},
               {"reminders", to_json_list(store::list_reminders(db, user, false))},
               {"notes", to_json_list(store::list_notes(db, user, std::nullopt, 1000000))},
               {"memoryFacts", to_json_list(store::list_memory_facts(db, user))},
               {"chatMessages", to_json_list(store::recent_chat_messages(db, user, 1000000))}};
  Response r = Response::json(data);
  r.headers.emplace_back("Content-Disposition", "attachment; filename=\"korvane-export.json\"");
  return r;
}

Response verify_email(Ctx& ctx) {
  auto secret = live_secret(ctx, "verify", ctx.params.at(0));
  if (!secret) return expired();
  auto user = store::find_user(ctx.s.db, secret->user_id);
  if (!user) return expired();
  user->email_verified = true;
  store::save_user(ctx.s.db, *user);
  store::use_secret(ctx.s.db, secret->id);
  ctx.begin_work(user->id).changes.report_only("user", user->id, "update");
  return page("Email verified", "<p>" + escape_html(user->email) + " is verified. You can close this page.</p>");
}

Response consent_page(Ctx& ctx) {
  auto state = ctx.req.query.count("state") ? ctx.req.query.at("state") : std::string();
  if (!live_secret(ctx, "calendar", state)) return expired();
  std::string field = "<input type=\"hidden\" name=\"state\" value=\"" + escape_html(state) + "\">";
  return page("Connect your calendar", "<p>Korvane asks to read your calendar.</p><form method=\"post\">" + field +
                                           "<button name=\"decision\" value=\"approve\">Allow</button>"
                                           "<button name=\"decision\" value=\"deny\">Deny</button></form>");
}

Response consent_decision(Ctx& ctx) {
  auto form = parse_query(ctx.req.body);
  auto secret = live_secret(ctx, "calendar", form["state"]);
  if (!secret) return expired();
  bool approved = form["decision"] == "approve";
  answer_calendar_consent(ctx.begin_work(secret->user_id), secret->id, approved);
  return page(approved ? "Calendar connected" : "Access denied",
              approved ? "<p>Done. You can go back to Korvane.</p>" : "<p>Korvane was not given access.</p>");
}

Response bot_page(Ctx& ctx) {
  const std::string& code = ctx.params.at(0);
  if (!live_secret(ctx, "telegram", code)) return expired();
  return page("Korvane bot", "<p>Send the bot <code>/start " + escape_html(code) +
                                 "</code> to link your account.</p><form method=\"post\"><button>Send</button></form>");
}

Response bot_start(Ctx& ctx) {
  auto secret = live_secret(ctx, "telegram", ctx.params.at(0));
  if (!secret) return expired();
  store::use_secret(ctx.s.db, secret->id);
  auto user = store::find_user(ctx.s.db, secret->user_id);
  auto state = store::load_integrations(ctx.s.db, secret->user_id);
  state.telegram_chat_name = user && user->name ? *user->name : std::string("Korvane chat");
  state.telegram_linked_at = ctx.now;
  store::save_integrations(ctx.s.db, secret->user_id, state);
  ctx.begin_work(secret->user_id).changes.report_only("telegram", secret->user_id, "update");
  return page("Linked", "<p>Your account is linked. Reminders will reach this chat too.</p>");
}

}  // namespace

void add_page_routes(RouteGroup& root) {
  root.add("GET", "/status", Access::Public, status);
  root.add("GET", "/health", Access::Public, health);
  root.add("GET", "/export/{token}", Access::Public, export_data);
  root.add("GET", "/verify/{token}", Access::Public, verify_email);
  root.add("GET", "/sim/calendar/consent", Access::Public, consent_page);
  root.add("POST", "/sim/calendar/consent", Access::Public, consent_decision);
  root.add("GET", "/sim/telegram/{code}", Access::Public, bot_page);
  root.add("POST", "/sim/telegram/{code}", Access::Public, bot_start);
}

}  // namespace devserver
