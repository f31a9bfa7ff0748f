/*
 * Carries the engine's fatal start-up error across a restart. At start resume reads the note of
 * the run before, keeps its ends and shown labels, waits for its helper processes to go, then
 * pauses for the planned wait. When the engine reports a lost process, on_engine_error plans with
 * the back-off. Past its limit, it tells the user and ends the run. Otherwise it writes a note,
 * ends the run and asks the restarter to start the program again.
 */
#include "shell/restart/engine_restart.hpp"

#include <cstdlib>
#include <iostream>
#include <thread>

#include "shell/context.hpp"
#include "shell/restart/engine_end.hpp"
#include "shell/restart/restart_note.hpp"
#include "shell/services/notification/notification_service.hpp"

namespace korvane::shell {

std::chrono::milliseconds steady_now() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}

// Unset parts get defaults: the steady clock, a plain sleep that returns false, and std::exit; a
// pause that returns true makes resume and await_helpers return false.
EngineRestart::EngineRestart(Parts parts) : parts_(std::move(parts)) {
  if (!parts_.now) parts_.now = steady_now;
  if (!parts_.pause) {
    parts_.pause = [](std::chrono::milliseconds wait) {
      std::this_thread::sleep_for(wait);
      return false;
    };
  }
  if (!parts_.exit) parts_.exit = [](int status) { std::exit(status); };
}

bool EngineRestart::resume() {
  auto text = parts_.restarter->take_note();
  // No note means a fresh start, and start-up goes on.
  if (!text) return true;
  auto note = decode_restart_note(*text);
  if (note) {
    note = bound_restart_note(std::move(*note), parts_.now(), parts_.back_off,
                              [this](int pid) { return parts_.restarter->is_own_child(pid); });
  }
  if (!note) {
    std::cerr << "korvane: the note of the run before is not one of ours; starting afresh\n";
    return true;
  }
  ends_ = note->ends;
  shown_before_ = note->shown;
  // The helpers are awaited first, then the note's wait.
  return await_helpers(note->helpers) && !parts_.pause(note->wait);
}

bool EngineRestart::await_helpers(std::vector<int> pids) {
  const auto until = parts_.now() + kHelpersLimit;
  // Checks every kHelpersLook until no listed pid remains or kHelpersLimit passes; running out of
  // time still returns true, so start-up goes on.
  while (!(pids = parts_.restarter->still_there(pids)).empty() && parts_.now() < until) {
    if (parts_.pause(kHelpersLook)) return false;
  }
  return true;
}

void EngineRestart::on_engine_error(std::string_view message, App& app, const std::function<void()>& end_run) {
  // Every other engine error is left alone here.
  if (!is_process_lost_at_start(message)) return;
  const auto now = parts_.now();
  auto plan = plan_restart(ends_, now, parts_.back_off);
  if (!plan.start_after) {
    const auto& name = app.context().identity.product_name;
    auto text = stayed_ended_text(name, plan.ends);
    std::cerr << "korvane: " << text << "\n";
    if (auto* notifications = app.service<services::NotificationService>()) {
      if (auto shown = notifications->notify_and_wait(name, text, kLastWordLimit); !shown)
        std::cerr << "korvane: " << shown.error().message << "\n";
    }
    // An end like any other (positions saved, the instance's socket gone); the engine ends the process.
    end_run();
    return;
  }
  RestartNote note;
  // Only ends within the back-off's window go into the note, so it stays bounded across a long run
  // of restarts.
  note.ends = recent_ends(ends_, now, parts_.back_off);
  for (Window* window : app.windows()) {
    if (window->is_visible()) note.shown.push_back(window->label());
  }
  note.helpers = parts_.restarter->helpers();
  note.wait = *plan.start_after;
  std::cerr << "korvane: " << restart_text(message, note.wait) << std::endl;
  end_run();
  auto not_restarted = parts_.restarter->restart(parts_.args, encode_restart_note(note));
  // restart returns only when the program was not started again: a stop request exits with status
  // 0, and any other failure is printed and the call returns.
  if (std::holds_alternative<StopAsked>(not_restarted)) {
    std::cerr << "korvane: asked to stop, so not starting again\n";
    parts_.exit(0);
    return;
  }
  std::cerr << "korvane: " << std::get<Error>(not_restarted).message << "\n";
}

}  // namespace korvane::shell
