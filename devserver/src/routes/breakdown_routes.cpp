// Breaking a task into steps: at once, or through a proposal the user decides on.
#include "domain/task_ops.hpp"
#include "http/api_error.hpp"
#include "routes/all_routes.hpp"
#include "routes/context.hpp"
#include "rules/breakdown_steps.hpp"
#include "store/breakdowns.hpp"
#include "store/tasks.hpp"
#include "util/text.hpp"

namespace devserver {
namespace {

// A task that already has child tasks cannot be broken down again; this is checked again when a
// proposal is accepted, since steps may have been added in between.
void refuse_when_steps(Work& w, const Task& task) {
  if (!store::child_tasks(w.db, w.user_id, task.id).empty()) throw ApiError::conflict("This task already has steps");
}

json steps_json(const std::vector<ProposedStep>& steps) {
  json out = json::array();
  for (const auto& s : steps) {
    out.push_back({{"title", s.title}, {"estimateMin", s.estimate_min ? json(*s.estimate_min) : json(nullptr)}});
  }
  return out;
}

// Steps given in a body: 2 to 8 of {title, estimateMin}.
std::vector<ProposedStep> steps_from_body(const json& list) {
  // The count is checked for the whole list first, so one or nine steps fail before any title is
  // read.
  if (list.size() < 2 || list.size() > 8) throw ApiError::validation("steps must be 2 to 8");
  std::vector<ProposedStep> out;
  for (const auto& item : list) {
    // A non-object entry is read as an empty object, so it fails for its missing title.
    Body step(item.is_object() ? item : json::object());
    std::string title = step.text_within("title", 1, 200).value_or("");
    if (title.empty()) throw ApiError::validation("Every step needs a title");
    auto estimate = step.integer_in("estimateMin", 1, 600);
    // The estimate, if given, lies within 1 to 600, so narrowing it to int keeps its value.
    out.push_back({title, estimate ? std::optional<int>(static_cast<int>(*estimate)) : std::nullopt});
  }
  return out;
}

// Creates the steps under the task; gives the BreakdownResult.
json break_down(Work& w, const Task& parent, const std::vector<ProposedStep>& steps) {
  json created = json::array();
  for (const auto& step : steps) {
    Task t = new_task(w, step.title);
    t.parent_id = parent.id;
    t.area = parent.area;
    t.priority = parent.priority;
    t.project_id = parent.project_id;
    t.estimate_min = step.estimate_min;
    add_task(w, t);
    created.push_back(to_json(t));
  }
  return {{"parent", to_json(parent)}, {"steps", created}, {"groupId", w.changes.require_group()}};
}

Response breakdown(Ctx& ctx) {
  Body b = ctx.body("BreakdownStepsRequest");
  Work& w = ctx.work();
  Task task = require_task(w, ctx.id(0, "Task"));
  refuse_when_steps(w, task);
  auto given = b.array("steps");
  // Steps come from the body when given; otherwise they are proposed from the task in the user's
  // locale.
  auto steps = given ? steps_from_body(*given) : propose_steps(task, w.locale());
  return Response::json(break_down(w, task, steps), 201);
}

Response proposal(Ctx& ctx) {
  Work& w = ctx.work();
  Task task = require_task(w, ctx.id(0, "Task"));
  refuse_when_steps(w, task);
  // The proposal is stored undecided, with the same steps JSON the reply shows.
  store::Proposal p{w.new_id(), task.id, steps_json(propose_steps(task, w.locale())), false};
  store::insert_proposal(ctx.s.db, ctx.user_id(), p, ctx.now);
  return Response::json({{"proposalId", p.id}, {"taskId", task.id}, {"title", task.title}, {"steps", p.steps}}, 201);
}

Response decide(Ctx& ctx) {
  Body b = ctx.body("BreakdownDecisionRequest");
  bool accept = b.require_boolean("accept");
  Work& w = ctx.work();
  auto p = store::find_proposal(ctx.s.db, ctx.user_id(), ctx.id(0, "Proposal"));
  if (!p) throw ApiError::not_found("Proposal");
  if (p->decided) throw ApiError::conflict("This proposal was decided already");
  // Marked decided before acting on it, so a later decision on the same proposal gets 409 whether
  // this one accepts or declines.
  store::mark_proposal_decided(ctx.s.db, ctx.user_id(), p->id);
  if (!accept) return Response::json({{"accepted", false}, {"result", nullptr}});
  Task task = require_task(w, p->task_id);
  refuse_when_steps(w, task);
  std::vector<ProposedStep> steps;
  // Steps are rebuilt from the stored JSON; a null estimateMin becomes no estimate.
  for (const auto& s : p->steps) {
    steps.push_back({s.at("title").get<std::string>(), s.at("estimateMin").is_null()
                                                           ? std::nullopt
                                                           : std::optional<int>(s.at("estimateMin").get<int>())});
  }
  return Response::json({{"accepted", true}, {"result", break_down(w, task, steps)}});
}

}  // namespace

void add_breakdown_routes(RouteGroup& api) {
  api.change("POST", "/tasks/{id}/breakdown", breakdown);
  api.add("POST", "/tasks/{id}/breakdown/proposal", Access::Account, proposal);
  api.change("POST", "/breakdown-proposals/{id}", decide);
}

}  // namespace devserver
