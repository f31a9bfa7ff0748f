#pragma once
// The pages' side of the event bus: subscribe to and unsubscribe from event names,
// emit to all windows or to one label.
#include "shell/events/event_bus.hpp"
#include "shell/service.hpp"

namespace korvane::shell::services {

class EventService final : public Service {
 public:
  static constexpr std::string_view kName = "event";

  explicit EventService(events::EventBus& bus);

  std::string_view name() const override { return kName; }
  const OperationTable& operations() const override { return operations_; }

 private:
  events::EventBus& bus_;
  OperationTable operations_;
};

}  // namespace korvane::shell::services
