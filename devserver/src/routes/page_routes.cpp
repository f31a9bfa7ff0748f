// Pages the stand-in serves itself, in place of the outside services it
// stands for: the status page, the data export, e-mail verification, the
// calendar provider's consent page and the messenger bot.
#include "domain/calendar_sim.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "store/accounts.h"
#include "store/chat.h"
#include "store/events.h"
#include "store/focus.h"
#include "store/integrations.h"
#include "store/memory.h"
#include "store/notes.h"
#include "store/reminders.h"
#include "store/settings.h"
#include "store/tasks.h"
#include "util/crypto.h"
#include "util/timestamp.h"
#include "util/url_codec.h"

namespace devserver {
namespace {

std::string escapeHtml(const std::string& s) {
  std::string out;
  for (char c : s) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&#39;"; break;
      default: out += c;
    }
  }
  return out;
}

// `body` is markup written here; anything from outside goes through escapeHtml.
Response page(const std::string& title, const std::string& body, int status = 200) {
  return Response::html(
      "<!doctype html><html lang=\"en\"><head><meta charset=\"utf-8\"><title>" + escapeHtml(title) +
          "</title><style>body{font:16px system-ui,sans-serif;max-width:36em;margin:3em auto;padding:0 1em;"
          "color:#222}button{font:inherit;padding:.5em 1.2em;margin-right:.5em}small{color:#666}</style></head>"
          "<body><h1>" +
          escapeHtml(title) + "</h1>" + body + "<p><small>Korvane stand-in server</small></p></body></html>",
      status);
}

// The unused, unexpired secret of this purpose that the text names.
std::optional<store::Secret> liveSecret(Ctx& ctx, const std::string& purpose, const std::string& text) {
  auto secret = store::findSecret(ctx.s.db, purpose, tokenDigest(text));
  if (!secret || secret->expiresAt <= ctx.now) return std::nullopt;
  return secret;
}

Response expired() { return page("Link expired", "<p>This link is not valid any more.</p>", 404); }

Response status(Ctx&) {
  return page("Service status", "<p>All systems operational (this is the local stand-in server).</p>");
}

Response health(Ctx& ctx) {
  return Response::json({{"ok", true},
                         {"db", true},
                         {"scheduler", {{"lastBeatAt", timeOrNull(ctx.now)}, {"queued", 0}}},
                         {"integrations", {{"calendar", "simulated"}, {"telegram", "simulated"}}}});
}

Response exportData(Ctx& ctx) {
  auto secret = liveSecret(ctx, "export", ctx.params.at(0));
  if (!secret) return expired();
  auto& db = ctx.s.db;
  const std::string& user = secret->userId;
  auto account = store::findUser(db, user);
  if (!account) return expired();
  json data = {{"exportedAt", formatTimestamp(ctx.now)},
               {"user", toJson(*account)},
               {"settings", toJson(store::loadSettings(db, user))},
               {"tasks", toJsonList(store::listTasks(db, user, {}, std::nullopt, 1000000))},
               {"reminders", toJsonList(store::listReminders(db, user, false))},
               {"notes", toJsonList(store::listNotes(db, user, std::nullopt, 1000000))},
               {"memoryFacts", toJsonList(store::listMemoryFacts(db, user))},
               {"chatMessages", toJsonList(store::recentChatMessages(db, user, 1000000))}};
  Response r = Response::json(data);
  r.headers.emplace_back("Content-Disposition", "attachment; filename=\"korvane-export.json\"");
  return r;
}

Response verifyEmail(Ctx& ctx) {
  auto secret = liveSecret(ctx, "verify", ctx.params.at(0));
  if (!secret) return expired();
  auto user = store::findUser(ctx.s.db, secret->userId);
  if (!user) return expired();
  user->emailVerified = true;
  store::saveUser(ctx.s.db, *user);
  store::useSecret(ctx.s.db, secret->id);
  ctx.beginWork(user->id).changes.reportOnly("user", user->id, "update");
  return page("Email verified", "<p>" + escapeHtml(user->email) + " is verified. You can close this page.</p>");
}

Response consentPage(Ctx& ctx) {
  auto state = ctx.req.query.count("state") ? ctx.req.query.at("state") : std::string();
  if (!liveSecret(ctx, "calendar", state)) return expired();
  std::string field = "<input type=\"hidden\" name=\"state\" value=\"" + escapeHtml(state) + "\">";
  return page("Connect your calendar", "<p>Korvane asks to read your calendar.</p><form method=\"post\">" + field +
                                           "<button name=\"decision\" value=\"approve\">Allow</button>"
                                           "<button name=\"decision\" value=\"deny\">Deny</button></form>");
}

Response consentDecision(Ctx& ctx) {
  auto form = parseQuery(ctx.req.body);
  auto secret = liveSecret(ctx, "calendar", form["state"]);
  if (!secret) return expired();
  store::useSecret(ctx.s.db, secret->id);
  Work& w = ctx.beginWork(secret->userId);
  auto state = store::loadIntegrations(ctx.s.db, secret->userId);
  bool approved = form["decision"] == "approve";
  if (approved) {
    state.calendarConnected = true;
    syncSimulatedCalendar(w, state);
  } else {
    state.calendarLastError = "auth";
  }
  store::saveIntegrations(ctx.s.db, secret->userId, state);
  w.changes.reportOnly("calendar", secret->userId, "update");
  return page(approved ? "Calendar connected" : "Access denied",
              approved ? "<p>Done. You can go back to Korvane.</p>" : "<p>Korvane was not given access.</p>");
}

Response botPage(Ctx& ctx) {
  const std::string& code = ctx.params.at(0);
  if (!liveSecret(ctx, "telegram", code)) return expired();
  return page("Korvane bot", "<p>Send the bot <code>/start " + escapeHtml(code) +
                                 "</code> to link your account.</p><form method=\"post\"><button>Send</button></form>");
}

Response botStart(Ctx& ctx) {
  auto secret = liveSecret(ctx, "telegram", ctx.params.at(0));
  if (!secret) return expired();
  store::useSecret(ctx.s.db, secret->id);
  auto user = store::findUser(ctx.s.db, secret->userId);
  auto state = store::loadIntegrations(ctx.s.db, secret->userId);
  state.telegramChatName = user && user->name ? *user->name : std::string("Korvane chat");
  state.telegramLinkedAt = ctx.now;
  store::saveIntegrations(ctx.s.db, secret->userId, state);
  ctx.beginWork(secret->userId).changes.reportOnly("telegram", secret->userId, "update");
  return page("Linked", "<p>Your account is linked. Reminders will reach this chat too.</p>");
}

}  // namespace

void addPageRoutes(RouteGroup& root) {
  root.add("GET", "/status", Access::Public, status);
  root.add("GET", "/health", Access::Public, health);
  root.add("GET", "/export/{token}", Access::Public, exportData);
  root.add("GET", "/verify/{token}", Access::Public, verifyEmail);
  root.add("GET", "/sim/calendar/consent", Access::Public, consentPage);
  root.add("POST", "/sim/calendar/consent", Access::Public, consentDecision);
  root.add("GET", "/sim/telegram/{code}", Access::Public, botPage);
  root.add("POST", "/sim/telegram/{code}", Access::Public, botStart);
}

}  // namespace devserver
