#include "routes/context.hpp"

#include "http/api_error.hpp"
#include "util/json_depth.hpp"
#include "util/ulid.hpp"

namespace devserver {

Ctx::Ctx(Services& services, const Request& request, std::vector<std::string> p, bool undoable)
    : s(services), req(request), now(services.clock.now()), params(std::move(p)), undoable_(undoable) {}

void Ctx::signed_in(const Device& device) {
  device_ = device;
  begin_work(device.user_id);
}

Work& Ctx::begin_work(const std::string& user_id) {
  work_ = std::make_unique<Work>(s, user_id, now, undoable_);
  return *work_;
}

Body Ctx::body(const std::string& contract) {
  nlohmann::json value = nlohmann::json::object();
  if (!req.body.empty()) {
    if (nests_deeper_than(req.body)) {
      throw ApiError(400, "BAD_REQUEST",
                     "The body nests arrays or objects more than " + std::to_string(kMaxJsonDepth) + " deep");
    }
    try {
      value = nlohmann::json::parse(req.body);
    } catch (const nlohmann::json::exception&) {
      throw ApiError::validation("The body is not JSON");
    }
  }
  if (!value.is_object()) throw ApiError::validation("The body must be a JSON object");
  return Body(s.validator.check(contract, std::move(value)));
}

Body Ctx::query(const std::string& contract) {
  nlohmann::json value = nlohmann::json::object();
  for (const auto& [name, text] : req.query) value[name] = text;
  return Body(s.validator.check(contract, std::move(value)));
}

const std::string& Ctx::id(size_t index, const std::string& what) const {
  const std::string& value = params.at(index);
  if (!is_ulid(value)) throw ApiError::not_found(what);
  return value;
}

}  // namespace devserver
