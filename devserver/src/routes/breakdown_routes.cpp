// Breaking a task into steps: at once, or through a proposal the user decides on.
#include "domain/task_ops.h"
#include "http/api_error.h"
#include "routes/all_routes.h"
#include "routes/context.h"
#include "rules/breakdown_steps.h"
#include "store/breakdowns.h"
#include "store/tasks.h"
#include "util/text.h"

namespace devserver {
namespace {

void refuseWhenSteps(Work& w, const Task& task) {
  if (!store::childTasks(w.db, w.userId, task.id).empty()) throw ApiError::conflict("This task already has steps");
}

json stepsJson(const std::vector<ProposedStep>& steps) {
  json out = json::array();
  for (const auto& s : steps) {
    out.push_back({{"title", s.title}, {"estimateMin", s.estimateMin ? json(*s.estimateMin) : json(nullptr)}});
  }
  return out;
}

// Steps given in a body: 2 to 8 of {title, estimateMin}.
std::vector<ProposedStep> stepsFromBody(const json& list) {
  if (list.size() < 2 || list.size() > 8) throw ApiError::validation("steps must be 2 to 8");
  std::vector<ProposedStep> out;
  for (const auto& item : list) {
    Body step(item.is_object() ? item : json::object());
    std::string title = step.textWithin("title", 1, 200).value_or("");
    if (title.empty()) throw ApiError::validation("Every step needs a title");
    auto estimate = step.integerIn("estimateMin", 1, 600);
    out.push_back({title, estimate ? std::optional<int>(static_cast<int>(*estimate)) : std::nullopt});
  }
  return out;
}

// Creates the steps under the task; gives the BreakdownResult.
json breakDown(Work& w, const Task& parent, const std::vector<ProposedStep>& steps) {
  json created = json::array();
  for (const auto& step : steps) {
    Task t = newTask(w, step.title);
    t.parentId = parent.id;
    t.area = parent.area;
    t.priority = parent.priority;
    t.projectId = parent.projectId;
    t.estimateMin = step.estimateMin;
    addTask(w, t);
    created.push_back(toJson(t));
  }
  return {{"parent", toJson(parent)}, {"steps", created}, {"groupId", w.changes.requireGroup()}};
}

Response breakdown(Ctx& ctx) {
  Body b = ctx.body("BreakdownStepsRequest");
  Work& w = ctx.work();
  Task task = requireTask(w, ctx.id(0, "Task"));
  refuseWhenSteps(w, task);
  auto given = b.array("steps");
  auto steps = given ? stepsFromBody(*given) : proposeSteps(task, w.locale());
  return Response::json(breakDown(w, task, steps), 201);
}

Response proposal(Ctx& ctx) {
  Work& w = ctx.work();
  Task task = requireTask(w, ctx.id(0, "Task"));
  refuseWhenSteps(w, task);
  store::Proposal p{w.newId(), task.id, stepsJson(proposeSteps(task, w.locale())), false};
  store::insertProposal(ctx.s.db, ctx.userId(), p, ctx.now);
  return Response::json({{"proposalId", p.id}, {"taskId", task.id}, {"title", task.title}, {"steps", p.steps}}, 201);
}

Response decide(Ctx& ctx) {
  Body b = ctx.body("BreakdownDecisionRequest");
  bool accept = b.requireBoolean("accept");
  Work& w = ctx.work();
  auto p = store::findProposal(ctx.s.db, ctx.userId(), ctx.id(0, "Proposal"));
  if (!p) throw ApiError::notFound("Proposal");
  if (p->decided) throw ApiError::conflict("This proposal was decided already");
  store::markProposalDecided(ctx.s.db, ctx.userId(), p->id);
  if (!accept) return Response::json({{"accepted", false}, {"result", nullptr}});
  Task task = requireTask(w, p->taskId);
  refuseWhenSteps(w, task);
  std::vector<ProposedStep> steps;
  for (const auto& s : p->steps) {
    steps.push_back({s.at("title").get<std::string>(), s.at("estimateMin").is_null()
                                                           ? std::nullopt
                                                           : std::optional<int>(s.at("estimateMin").get<int>())});
  }
  return Response::json({{"accepted", true}, {"result", breakDown(w, task, steps)}});
}

}  // namespace

void addBreakdownRoutes(RouteGroup& api) {
  api.change("POST", "/tasks/{id}/breakdown", breakdown);
  api.add("POST", "/tasks/{id}/breakdown/proposal", Access::Account, proposal);
  api.change("POST", "/breakdown-proposals/{id}", decide);
}

}  // namespace devserver
