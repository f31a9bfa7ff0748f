#pragma once
// Cursor paging: items in id order; the cursor is the last id of a page.
#include <optional>
#include <string>
#include <vector>

#include "http/api_error.hpp"
#include "http/body.hpp"
#include "model/records.hpp"
#include "util/ulid.hpp"

namespace devserver {

constexpr int kDefaultPageSize = 50;
constexpr int kMaxPageSize = 200;

struct PageRequest {
  int limit = kDefaultPageSize;
  std::optional<std::string> after;
  // Fetch one more than the page holds, to know whether another follows.
  int fetch() const { return limit + 1; }
};

inline PageRequest page_request(const Body& query) {
  PageRequest p;
  if (auto limit = query.integer_in("limit", 1, kMaxPageSize)) p.limit = static_cast<int>(*limit);
  if (auto cursor = query.text("cursor"); cursor && !cursor->empty()) {
    if (!is_ulid(*cursor)) throw ApiError::validation("Invalid cursor");
    p.after = cursor;
  }
  return p;
}

// `fetched` holds up to limit + 1 items; the extra one only says "more".
template <typename T>
json page_of(std::vector<T> fetched, const PageRequest& p) {
  std::optional<std::string> next;
  if (static_cast<int>(fetched.size()) > p.limit) {
    fetched.resize(static_cast<size_t>(p.limit));
    next = fetched.back().id;
  }
  return list_page(fetched, next);
}

}  // namespace devserver
