// Notes: list, create, change, delete.
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "routes/paging.h"
#include "store/notes.h"
#include "util/text.h"

namespace devserver {
namespace {

Note requireNote(Ctx& ctx) {
  auto note = store::findNote(ctx.s.db, ctx.userId(), ctx.id(0, "Note"));
  if (!note) throw ApiError::notFound("Note");
  return *note;
}

void applyNoteFields(const Body& b, Note& n) {
  if (auto title = b.textWithin("title", 1, 300)) n.title = title;
  if (auto body = b.textWithin("body", 1, 100000)) n.body = *body;
  if (auto tags = b.texts("tags")) {
    if (tags->size() > 20) throw ApiError::validation("At most 20 tags");
    for (const auto& tag : *tags) {
      if (tag.empty() || codePoints(tag) > 50) throw ApiError::validation("A tag must be 1 to 50 characters");
    }
    n.tags = *tags;
  }
  if (auto project = b.ulid("projectId")) n.projectId = project;
  if (auto task = b.ulid("taskId")) n.taskId = task;
  if (auto isPrivate = b.boolean("private")) n.isPrivate = *isPrivate;
  if (auto archived = b.boolean("archived")) n.archived = *archived;
}

Response listNotes(Ctx& ctx) {
  PageRequest page = pageRequest(ctx.query("PageQuery"));
  return Response::json(pageOf(store::listNotes(ctx.s.db, ctx.userId(), page.after, page.fetch()), page));
}

Response createNote(Ctx& ctx) {
  Body b = ctx.body("NoteCreateRequest");
  Note n;
  n.id = ctx.work().newId();
  n.body = b.requireText("body");
  applyNoteFields(b, n);
  n.source = "manual";
  n.createdAt = n.updatedAt = ctx.now;
  store::insertNote(ctx.s.db, ctx.userId(), n);
  ctx.work().changes.created(Entity::Note, n.id);
  return Response::json(toJson(n), 201);
}

Response updateNote(Ctx& ctx) {
  Body b = ctx.body("NoteUpdateRequest");
  Note n = requireNote(ctx);
  ctx.work().changes.updating(Entity::Note, n.id);
  applyNoteFields(b, n);
  n.updatedAt = ctx.now;
  store::saveNote(ctx.s.db, ctx.userId(), n);
  return Response::json(toJson(n));
}

Response deleteNote(Ctx& ctx) {
  Note n = requireNote(ctx);
  ctx.work().changes.deleting(Entity::Note, n.id);
  store::deleteNote(ctx.s.db, ctx.userId(), n.id);
  return Response::noContent();
}

}  // namespace

void addNoteRoutes(RouteGroup& api) {
  api.add("GET", "/notes", Access::Account, listNotes);
  api.change("POST", "/notes", createNote);
  api.change("PATCH", "/notes/{id}", updateNote);
  api.change("DELETE", "/notes/{id}", deleteNote);
}

}  // namespace devserver
