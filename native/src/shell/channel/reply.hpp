#pragma once
// The one answer to a page call. A Reply answers exactly once: a second answer is
// ignored, and a Reply dropped without an answer rejects the call, so no page
// promise is ever left waiting.
#include <memory>
#include <string>

#include "shell/core/json.hpp"
#include "shell/core/result.hpp"

namespace korvane::shell::channel {

class ReplySink {
 public:
  virtual ~ReplySink() = default;
  virtual void resolve(const Json& value) = 0;
  virtual void reject(const std::string& message) = 0;
};

class Reply {
 public:
  explicit Reply(std::unique_ptr<ReplySink> sink) : sink_(std::move(sink)) {}
  Reply(Reply&&) noexcept = default;
  Reply& operator=(Reply&& other) noexcept;
  Reply(const Reply&) = delete;
  Reply& operator=(const Reply&) = delete;
  ~Reply();

  void resolve(const Json& value);
  void reject(const std::string& message);
  // The page receives the error's text; its category stays on this side.
  void reject(const Error& error) { reject(error.message); }
  bool answered() const { return sink_ == nullptr; }

 private:
  std::unique_ptr<ReplySink> sink_;
};

}  // namespace korvane::shell::channel
