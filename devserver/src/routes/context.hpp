#pragma once
// What a handler gets: the request, the services and, on account routes,
// the signed-in device and the operation's unit of work.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/services.hpp"
#include "domain/work.hpp"
#include "http/body.hpp"
#include "http/message.hpp"
#include "model/records.hpp"

namespace devserver {

class Ctx {
 public:
  Ctx(Services& services, const Request& request, std::vector<std::string> params, bool undoable);

  Services& s;
  const Request& req;
  const Millis now;
  const std::vector<std::string> params;

  void signed_in(const Device& device);
  const Device& device() const { return *device_; }
  const std::string& user_id() const { return device_->user_id; }
  // The unit of work of the account (begun by sign-in, or by beginWork).
  Work& work() { return *work_; }
  bool has_work() const { return work_ != nullptr; }
  Work& begin_work(const std::string& user_id);

  // The JSON body checked against its contract; an empty body reads as {}.
  Body body(const std::string& contract);
  // The query checked against its contract.
  Body query(const std::string& contract);
  // A path parameter naming an entity: what is not a ULID names nothing.
  const std::string& id(size_t index, const std::string& what) const;

 private:
  bool undoable_;
  std::optional<Device> device_;
  std::unique_ptr<Work> work_;
};

}  // namespace devserver
