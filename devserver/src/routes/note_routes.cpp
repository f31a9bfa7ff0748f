// Notes: list, create, change, delete.
#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "routes/paging.hpp"
#include "store/notes.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

Note require_note(Ctx& ctx) {
  auto note = store::find_note(ctx.s.db, ctx.user_id(), ctx.id(0, "Note"));
  if (!note) throw ApiError::not_found("Note");
  return *note;
}

void apply_note_fields(Work& w, const Body& b, Note& n) {
  if (auto title = b.text_within("title", 1, 300)) n.title = title;
  if (auto body = b.text_within("body", 1, 100000)) n.body = *body;
  if (auto tags = b.texts("tags")) {
    if (tags->size() > 20) throw ApiError::validation("At most 20 tags");
    for (const auto& tag : *tags) {
      if (tag.empty() || code_points(tag) > 50) throw ApiError::validation("A tag must be 1 to 50 characters");
    }
    n.tags = *tags;
  }
  if (auto project = b.ulid("projectId")) n.project_id = project;
  // Only a task of the same account: any other id is answered as a task that does not exist.
  if (auto task = b.ulid("taskId")) n.task_id = require_task(w, *task).id;
  if (auto is_private = b.boolean("private")) n.is_private = *is_private;
  if (auto archived = b.boolean("archived")) n.archived = *archived;
}

Response list_notes(Ctx& ctx) {
  PageRequest page = page_request(ctx.query("PageQuery"));
  return Response::json(page_of(store::list_notes(ctx.s.db, ctx.user_id(), page.after, page.fetch()), page));
}

Response create_note(Ctx& ctx) {
  Body b = ctx.body("NoteCreateRequest");
  Note n;
  n.id = ctx.work().new_id();
  n.body = b.require_text("body");
  apply_note_fields(ctx.work(), b, n);
  n.source = "manual";
  n.created_at = n.updated_at = ctx.now;
  store::insert_note(ctx.s.db, ctx.user_id(), n);
  ctx.work().changes.created(Entity::Note, n.id);
  return Response::json(to_json(n), 201);
}

Response update_note(Ctx& ctx) {
  Body b = ctx.body("NoteUpdateRequest");
  Note n = require_note(ctx);
  ctx.work().changes.updating(Entity::Note, n.id);
  apply_note_fields(ctx.work(), b, n);
  n.updated_at = ctx.now;
  store::save_note(ctx.s.db, ctx.user_id(), n);
  return Response::json(to_json(n));
}

Response delete_note(Ctx& ctx) {
  Note n = require_note(ctx);
  ctx.work().changes.deleting(Entity::Note, n.id);
  store::delete_note(ctx.s.db, ctx.user_id(), n.id);
  return Response::no_content();
}

}  // namespace

void add_note_routes(RouteGroup& api) {
  api.add("GET", "/notes", Access::Account, list_notes);
  api.change("POST", "/notes", create_note);
  api.change("PATCH", "/notes/{id}", update_note);
  api.change("DELETE", "/notes/{id}", delete_note);
}

}  // namespace devserver
