/*
 * Makes the first launch the running instance by taking a lock at setup, and forwards each later
 * launch's arguments and working directory to the callback. A launch that hands over ends the
 * process with status 0. At exit, the lock is released only if it was acquired.
 */
#include "shell/services/single_instance/single_instance_service.hpp"

#include "shell/app.hpp"
#include "shell/context.hpp"

namespace korvane::shell::services {

SingleInstanceService::SingleInstanceService(std::unique_ptr<InstanceLock> lock, Handover ours, Callback callback,
                                             EndProcess end_process)
    : lock_(std::move(lock)),
      ours_(std::move(ours)),
      callback_(std::move(callback)),
      end_process_(std::move(end_process)) {}

Result<void> SingleInstanceService::setup(App& app) {
  auto outcome = lock_->acquire(app.context().identity.identifier, ours_,
                                [this, &app](Handover handover) { callback_(app, handover.args, handover.cwd); });
  if (!outcome) return Error{"single instance: " + outcome.error().message};
  if (*outcome == InstanceLock::Outcome::HandedOver) {
    end_process_(0);
    // The error also stops setup if end_process_ returns.
    return Error{"single instance: handed over to the running instance"};
  }
  acquired_ = true;
  return success();
}

void SingleInstanceService::on_exit(App&) {
  if (acquired_) lock_->release();
  // Cleared so that a second on_exit does not release again.
  acquired_ = false;
}

}  // namespace korvane::shell::services
