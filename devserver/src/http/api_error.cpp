/*
 * Builds the error envelope, leaving out details when they are null.
 */
#include "http/api_error.hpp"

namespace devserver {

nlohmann::json ApiError::envelope() const {
  nlohmann::json error = {{"code", code}, {"message", what()}};
  if (!details.is_null()) error["details"] = details;
  return {{"error", error}};
}

}  // namespace devserver
