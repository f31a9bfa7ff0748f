#pragma once
// One running instance per user. The first launch holds a lock that later launches
// can reach; a later launch hands its arguments and working directory over and
// ends with status 0 before any window exists.
#include <functional>
#include <memory>

#include "handover/message.hpp"
#include "shell/service.hpp"

namespace korvane::shell::services {

// The platform's lock: a local endpoint only the user's own processes can reach.
class InstanceLock {
 public:
  enum class Outcome { Acquired, HandedOver };
  virtual ~InstanceLock() = default;
  // Becomes the running instance of the application `identifier` (and from then on
  // reports every later launch's hand-over through `on_handover`), or hands `ours`
  // to the running one.
  virtual Result<Outcome> acquire(const std::string& identifier, const Handover& ours,
                                  std::function<void(Handover)> on_handover) = 0;
  virtual void release() = 0;
};

class SingleInstanceService final : public Service {
 public:
  static constexpr std::string_view kName = "single_instance";
  using Callback = std::function<void(App& app, const std::vector<std::string>& args, const std::string& cwd)>;
  using EndProcess = std::function<void(int status)>;

  SingleInstanceService(std::unique_ptr<InstanceLock> lock, Handover ours, Callback callback, EndProcess end_process);

  std::string_view name() const override { return kName; }
  Result<void> setup(App& app) override;
  void on_exit(App& app) override;

 private:
  std::unique_ptr<InstanceLock> lock_;
  Handover ours_;
  Callback callback_;
  EndProcess end_process_;
  bool acquired_ = false;
};

}  // namespace korvane::shell::services
