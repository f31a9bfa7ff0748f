/*
 * Drives the program through WebKitWebDriver. A shell wrapper launches the built program and
 * records its pid and exit status, and the driver is started on a free port that is found through
 * /proc. A session is then opened with the wrapper as its browser binary. Every command is a
 * blocking JSON round trip through request; scripts run in the current window, which switch_to and
 * switch_to_label choose. The destructor ends the session, then the program, then the driver.
 */
#include "support/webdriver.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "support/built_paths.hpp"
#include "support/text_file.hpp"

namespace korvane::testing {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// The port a process listens on, from its sockets' inodes in /proc.
std::optional<int> listening_port(pid_t pid) {
  // Collects the inodes of the process's socket descriptors: a link reading "socket:[12345]" gives
  // "12345".
  std::set<std::string> inodes;
  auto fd_dir = "/proc/" + std::to_string(pid) + "/fd";
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(fd_dir, error)) {
    auto target = fs::read_symlink(entry.path(), error).string();
    if (target.starts_with("socket:[")) inodes.insert(target.substr(8, target.size() - 9));
  }
  std::istringstream table(read_text_file("/proc/" + std::to_string(pid) + "/net/tcp"));
  std::string line;
  std::getline(table, line);  // header
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout, inode;
    fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
    // State 0A is a listening socket; the local field is hex address:port, so "0100007F:1F90"
    // gives port 8080.
    if (state == "0A" && inodes.contains(inode)) return std::stoi(local.substr(local.find(':') + 1), nullptr, 16);
  }
  return std::nullopt;
}

}  // namespace

WebDriver::WebDriver(DesktopSession& desktop) : desktop_(desktop), http_(adopt(soup_session_new())) {
  // The wrapper runs Korvane as its child and writes down its pid and exit status.
  auto wrapper = desktop.home() / "korvane-under-webdriver";
  auto pid_file = desktop.home() / "korvane.pid";
  status_file_ = desktop.home() / "korvane.status";
  // The driver's arguments pass through "$@", and the program's stderr goes to a file in the home
  // folder.
  std::ofstream(wrapper) << "#!/bin/sh\n"
                         << "\"" << built_launcher().string() << "\" \"$@\" 2>\""
                         << (desktop.home() / "webdriver-korvane.stderr").string() << "\" &\n"
                         << "echo $! > \"" << pid_file.string() << "\"\n"
                         << "wait $!\n"
                         << "echo $? > \"" << status_file_.string() << "\"\n";
  fs::permissions(wrapper, fs::perms::owner_all);

  // Port 0 lets the driver choose its port, which listening_port then reads; webdriver.log is
  // shown if the driver never listens.
  driver_pid_ = spawn_process({"WebKitWebDriver", "--port=0"}, desktop.environment(), desktop.home() / "webdriver.log");
  desktop.add_process(driver_pid_);
  std::optional<int> port;
  if (!eventually([&] { return (port = listening_port(driver_pid_)).has_value(); }, 10s)) {
    throw std::runtime_error("WebKitWebDriver did not start: " + read_text_file(desktop.home() / "webdriver.log"));
  }
  base_ = "http://127.0.0.1:" + std::to_string(*port);
  // The program loads its own pages: scripts need not wait for any navigation.
  Json capabilities = {
      {"capabilities",
       {{"alwaysMatch",
         {{"pageLoadStrategy", "none"},
          {"webkitgtk:browserOptions", {{"binary", wrapper.string()}, {"args", {"--automation"}}}}}}}}};
  auto created = request("POST", "/session", capabilities);
  session_ = created["value"].value("sessionId", "");
  // A missing sessionId means the driver refused, and the whole reply goes into the error.
  if (session_.empty()) throw std::runtime_error("no WebDriver session: " + created.dump());
  // Waits up to 5 s for the wrapper's pid; std::stoi reads the number and stops at the trailing
  // newline.
  eventually([&] { return fs::exists(pid_file) && !read_text_file(pid_file).empty(); }, 5s);
  program_pid_ = std::stoi(read_text_file(pid_file));
  desktop.add_process(program_pid_);
}

WebDriver::~WebDriver() {
  if (!session_.empty()) {
    try {
      // Errors are swallowed so the destructor never throws.
      request("DELETE", "/session/" + session_, std::nullopt);
    } catch (...) {}
  }
  // A successful kill means the program was still running; the wait then allows up to 10 s for its
  // /proc entry to vanish.
  if (program_pid_ > 0 && kill(program_pid_, SIGTERM) == 0) {
    // Not our child: wait for it to be gone before the test's folders are removed.
    eventually([&] { return !fs::exists("/proc/" + std::to_string(program_pid_)); }, 10s);
  }
  // The driver is this process's child, so waitpid reaps it.
  if (driver_pid_ > 0) {
    kill(driver_pid_, SIGTERM);
    waitpid(driver_pid_, nullptr, 0);
  }
}

// Sends method to base_ plus path with an optional JSON body and blocks until the whole reply is
// read; a transport failure throws, and a reply that is not JSON comes back as null.
Json WebDriver::request(const char* method, const std::string& path, const std::optional<Json>& body) {
  auto message = adopt(soup_message_new(method, (base_ + path).c_str()));
  if (body) {
    auto text = body->dump();
    GBytesPtr bytes(g_bytes_new(text.data(), text.size()));
    soup_message_set_request_body_from_bytes(message.get(), "application/json", bytes.get());
  }
  GErrorSlot error;
  GBytesPtr reply(soup_session_send_and_read(http_.get(), message.get(), nullptr, error.out()));
  if (!reply) throw std::runtime_error("WebDriver " + path + ": " + error.message());
  gsize size = 0;
  const auto* data = static_cast<const char*>(g_bytes_get_data(reply.get(), &size));
  auto json = Json::parse(std::string(data != nullptr ? data : "", size), nullptr, false);
  return json.is_discarded() ? Json() : json;
}

std::vector<std::string> WebDriver::window_handles() {
  std::vector<std::string> handles;
  auto reply =
      request("GET", "/session/" + session_ + "/window/handles", std::nullopt);  // kept alive: we iterate in it
  for (const auto& handle : reply["value"]) {
    handles.push_back(handle.get<std::string>());
  }
  return handles;
}

void WebDriver::switch_to(const std::string& handle) {
  request("POST", "/session/" + session_ + "/window", Json{{"handle", handle}});
}

// Retries for up to 15 s, switching to each window in turn and asking its page for its label; on
// success the matching window stays current. Pages without __KORVANE__ answer null and never
// match.
bool WebDriver::switch_to_label(const std::string& label) {
  return eventually(
      [&] {
        auto handles = window_handles();
        for (const auto& handle : handles) {
          switch_to(handle);
          if (execute("return window.__KORVANE__ ? window.__KORVANE__.label : null;") == label) return true;
        }
        return false;
      },
      15s);
}

Json WebDriver::execute(const std::string& script, const Json& arguments) {
  return request("POST", "/session/" + session_ + "/execute/sync",
                 Json{{"script", script}, {"args", arguments}})["value"];
}

Json WebDriver::execute_async(const std::string& script, const Json& arguments) {
  return request("POST", "/session/" + session_ + "/execute/async",
                 Json{{"script", script}, {"args", arguments}})["value"];
}

// Posts {key, cmd, args} to the korvane message handler from the current page. The outcome comes
// back as {ok, value}, with undefined turned into null, or as {ok: false, error} carrying the
// error's message as text.
Json WebDriver::invoke(const std::string& cmd, const Json& args) {
  return execute_async(
      "const [cmd, args, done] = arguments;"
      "window.webkit.messageHandlers.korvane.postMessage({ key: window.__KORVANE__.key, cmd, args })"
      "  .then((value) => done({ ok: true, value: value === undefined ? null : value }),"
      "        (error) => done({ ok: false, error: String(error && error.message) }));",
      Json::array({cmd, args}));
}

// Empty until the wrapper sees the program exit; after that it holds the shell's status, for
// example 143 for a program ended by SIGTERM.
std::optional<int> WebDriver::program_status() const {
  auto text = read_text_file(status_file_);
  if (text.empty()) return std::nullopt;
  return std::stoi(text);
}

}  // namespace korvane::testing
