#pragma once
// How a record's members map to the columns of its table, written once per table, so that
// reading, inserting and saving rows is not copied per table. Table and column names are
// our own constants; every value goes in through a bound parameter.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "db/database.hpp"
#include "model/records.hpp"

namespace devserver::store {

template <typename Record, typename Value>
struct Column {
  const char* name;
  Value Record::*member;
};

namespace column_value {

inline void read(const Statement& s, int c, std::string& v) {
  v = s.text(c);
}
inline void read(const Statement& s, int c, OptText& v) {
  v = s.opt_text(c);
}
inline void read(const Statement& s, int c, std::int64_t& v) {
  v = s.integer(c);
}
inline void read(const Statement& s, int c, OptInt& v) {
  v = s.opt_int(c);
}
inline void read(const Statement& s, int c, int& v) {
  v = static_cast<int>(s.integer(c));
}
inline void read(const Statement& s, int c, bool& v) {
  v = s.integer(c) != 0;
}
inline void read(const Statement& s, int c, std::optional<int>& v) {
  auto value = s.opt_int(c);
  v = value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}
// JSON columns hold their text.
inline void read(const Statement& s, int c, json& v) {
  v = json::parse(s.text(c));
}
inline void read(const Statement& s, int c, std::vector<std::string>& v) {
  v = json::parse(s.text(c)).get<std::vector<std::string>>();
}

// What is bound for a member: the member itself where the statement takes its type.
template <typename T>
const T& bindable(const T& v) {
  return v;
}
inline OptInt bindable(const std::optional<int>& v) {
  return v ? OptInt(*v) : OptInt();
}
inline std::string bindable(const json& v) {
  return v.dump();
}
inline std::string bindable(const std::vector<std::string>& v) {
  return json(v).dump();
}

}  // namespace column_value

// A table whose rows belong to one account (`user_id`) and, but for settings, are keyed by
// the first column (`id`). `created_at` is written once, on insert.
template <typename Record, typename... Values>
class Table {
 public:
  constexpr Table(const char* name, Column<Record, Values>... columns) : name_(name), columns_(columns...) {}

  std::string select(std::string_view where) const {
    return "SELECT " + column_list() + " FROM " + name_ + " WHERE " + std::string(where);
  }

  // The record from the columns of `select`, starting at `first`.
  Record read(const Statement& s, int first = 0) const {
    Record r;
    int c = first;
    std::apply([&](const auto&... col) { (column_value::read(s, c++, r.*(col.member)), ...); }, columns_);
    return r;
  }

  std::optional<Record> one(Statement& s) const {
    if (!s.step()) return std::nullopt;
    return read(s);
  }

  std::vector<Record> all(Statement& s) const {
    std::vector<Record> out;
    while (s.step()) out.push_back(read(s));
    return out;
  }

  // Rows chosen by `where` with its parameters, in its order.
  template <typename... Params>
  std::vector<Record> list(Database& db, std::string_view where, const Params&... params) const {
    auto s = db.prepare(select(where));
    s.bind_all(params...);
    return all(s);
  }

  // The first row chosen by `where` with its parameters.
  template <typename... Params>
  std::optional<Record> first(Database& db, std::string_view where, const Params&... params) const {
    auto s = db.prepare(select(where));
    s.bind_all(params...);
    return one(s);
  }

  std::optional<Record> find(Database& db, const std::string& user_id, const std::string& id) const {
    auto s = db.prepare(select("user_id = ? AND id = ?"));
    s.bind_all(user_id, id);
    return one(s);
  }

  // Rows of every account chosen by `where`, each with its account.
  template <typename... Params>
  std::vector<std::pair<std::string, Record>> of_every_account(Database& db, std::string_view where,
                                                               const Params&... params) const {
    auto s = db.prepare("SELECT user_id, " + column_list() + " FROM " + name_ + " WHERE " + std::string(where));
    s.bind_all(params...);
    std::vector<std::pair<std::string, Record>> out;
    while (s.step()) out.emplace_back(s.text(0), read(s, 1));
    return out;
  }

  void insert(Database& db, const std::string& user_id, const Record& r) const {
    std::string places = "?";
    for (std::size_t i = 0; i < sizeof...(Values); ++i) places += ", ?";
    auto s =
        db.prepare("INSERT INTO " + std::string(name_) + " (user_id, " + column_list() + ") VALUES (" + places + ")");
    int i = 1;
    s.bind(i++, user_id);
    std::apply([&](const auto&... col) { (s.bind(i++, column_value::bindable(r.*(col.member))), ...); }, columns_);
    s.run();
  }

  // Every column but the key and `created_at`, of the row with the record's id.
  void save(Database& db, const std::string& user_id, const Record& r) const {
    std::string sets;
    std::apply(
        [&](const auto& key, const auto&... col) {
          ((changeable(col) ? (sets += (sets.empty() ? "" : ", ") + std::string(col.name) + " = ?", 0) : 0), ...);
          auto s = db.prepare("UPDATE " + std::string(name_) + " SET " + sets + " WHERE user_id = ? AND " + key.name +
                              " = ?");
          int i = 1;
          ((changeable(col) ? (s.bind(i++, column_value::bindable(r.*(col.member))), 0) : 0), ...);
          s.bind(i++, user_id);
          s.bind(i, r.*(key.member));
          s.run();
        },
        columns_);
  }

  void remove(Database& db, const std::string& user_id, const std::string& id) const {
    db.prepare("DELETE FROM " + std::string(name_) + " WHERE user_id = ? AND id = ?").bind_all(user_id, id).run();
  }

 private:
  template <typename Col>
  static bool changeable(const Col& col) {
    return std::string_view(col.name) != "created_at";
  }

  std::string column_list() const {
    std::string out;
    std::apply([&](const auto&... col) { ((out += (out.empty() ? "" : ", ") + std::string(col.name)), ...); },
               columns_);
    return out;
  }

  const char* name_;
  std::tuple<Column<Record, Values>...> columns_;
};

template <typename Record, typename... Values>
Table(const char*, Column<Record, Values>...) -> Table<Record, Values...>;

}  // namespace devserver::store
