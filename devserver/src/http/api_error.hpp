/*
 * ApiError carries an HTTP status, a short code, a message and optional details. Its named
 * constructors fix the status and code for validation (422), missing records (404), conflicts
 * (409) and sign-in (401).
 */
#pragma once
// A refusal, answered with the error envelope {"error":{"code","message","details"}}.
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace devserver {

class ApiError : public std::runtime_error {
 public:
  ApiError(int status, std::string code, const std::string& message, nlohmann::json details = nullptr)
      : std::runtime_error(message), status(status), code(std::move(code)), details(std::move(details)) {}

  static ApiError validation(const std::string& message, nlohmann::json details = nullptr) {
    return ApiError(422, "VALIDATION", message, std::move(details));
  }
  // The message is the given name followed by " not found", as in "Task not found".
  static ApiError not_found(const std::string& what) { return ApiError(404, "NOT_FOUND", what + " not found"); }
  static ApiError conflict(const std::string& message) { return ApiError(409, "CONFLICT", message); }
  static ApiError unauthorized() { return ApiError(401, "UNAUTHORIZED", "Sign in again"); }

  nlohmann::json envelope() const;

  int status;
  std::string code;
  nlohmann::json details;
};

}  // namespace devserver
