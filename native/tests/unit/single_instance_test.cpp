/*
 * Tests the single-instance service and its Unix-socket lock. A handover carries a later launch's
 * arguments and working directory as one JSON line; the running instance receives it through the
 * callback given to acquire, while the later launch ends with status zero. FakeLock drives the
 * service without sockets. The UnixLockTest fixture runs real locks in a per-process folder under
 * /tmp and pumps the default GLib main context, so the first lock can accept connections while a
 * second lock runs on another thread or in another process.
 */
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/linux/unix_instance_lock.hpp"
#include "shell/services/single_instance/single_instance_service.hpp"
#include "support/fake_app.hpp"

namespace korvane::shell::services {
namespace {

namespace fs = std::filesystem;
using platform::linux_desktop::UnixInstanceLock;

TEST(Handover, RoundTripsArgumentsAndWorkingDirectory) {
  Handover handover{{"korvane", "--flag", "ünïcode", ""}, "/home/user/some folder"};
  auto line = encode_handover(handover);
  ASSERT_TRUE(line.ends_with("\n"));
  // The trailing newline frames the line, so decoding takes the text without it.
  auto decoded = decode_handover(line.substr(0, line.size() - 1));
  ASSERT_TRUE(decoded.ok());
  EXPECT_EQ(*decoded, handover);
  // Rejected: empty text, a non-object, args that are not an array of strings, and a missing cwd.
  for (auto bad : {"", "[]", R"({"args": "x", "cwd": "/"})", R"({"args": [1], "cwd": "/"})", R"({"args": []})"}) {
    EXPECT_FALSE(decode_handover(bad).ok()) << bad;
  }
  // One byte over kMaxHandoverBytes is refused even though the text is only spaces.
  EXPECT_FALSE(decode_handover(std::string(kMaxHandoverBytes + 1, ' ')).ok());
}

class FakeLock final : public InstanceLock {
 public:
  Outcome outcome = Outcome::Acquired;
  bool released = false;
  std::function<void(Handover)> deliver;
  // Keeps the handover callback, so a test can later play a second launch by calling deliver.
  Result<Outcome> acquire(const std::string&, const Handover&, std::function<void(Handover)> on_handover) override {
    deliver = std::move(on_handover);
    return outcome;
  }
  void release() override { released = true; }
};

TEST(SingleInstanceService, ALaterLaunchEndsWithStatusZero) {
  korvane::testing::FakeApp app;
  auto lock = std::make_unique<FakeLock>();
  lock->outcome = InstanceLock::Outcome::HandedOver;
  std::optional<int> ended;
  SingleInstanceService service(std::move(lock), {}, nullptr, [&](int status) { ended = status; });
  // When the lock hands over, setup fails so this instance stops starting up, and the exit
  // callback receives 0.
  EXPECT_FALSE(service.setup(app).ok());
  EXPECT_EQ(ended, 0);
}

TEST(SingleInstanceService, TheRunningInstanceHearsLaterLaunchesAndReleasesAtExit) {
  korvane::testing::FakeApp app;
  auto lock = std::make_unique<FakeLock>();
  auto* fake = lock.get();
  std::vector<std::string> heard;
  SingleInstanceService service(
      std::move(lock), {},
      [&](shell::App&, const std::vector<std::string>& args, const std::string& cwd) {
        heard = args;
        heard.push_back(cwd);
      },
      [](int) { FAIL() << "the first instance must not end"; });
  ASSERT_TRUE(service.setup(app).ok());
  // Stands in for a second launch reaching the running instance; the handler above records the
  // args with the cwd appended.
  fake->deliver(Handover{{"korvane", "x"}, "/w"});
  EXPECT_EQ(heard, (std::vector<std::string>{"korvane", "x", "/w"}));
  // on_exit is what releases the lock.
  service.on_exit(app);
  EXPECT_TRUE(fake->released);
}

class UnixLockTest : public ::testing::Test {
 protected:
  // A process of another user connects here, so not the session's private temporary folder.
  UnixLockTest() : root_(fs::path("/tmp") / ("korvane-lock-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  ~UnixLockTest() override { fs::remove_all(root_); }

  // Runs the default main context until `done` or the time is up.
  static void pump_until(const std::function<bool()>& done,
                         std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The iteration does not block (FALSE), so the loop keeps polling until done or the deadline.
    auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  }

  fs::path folder() const { return root_ / "com.example.test"; }
  fs::path socket_file() const { return folder() / "instance.sock"; }

  fs::path root_;
};

TEST_F(UnixLockTest, SecondAcquireHandsOverToTheFirst) {
  UnixInstanceLock first(root_);
  std::optional<Handover> heard;
  auto acquired = first.acquire("com.example.test", {}, [&](Handover h) { heard = std::move(h); });
  ASSERT_TRUE(acquired.ok()) << acquired.error().message;
  EXPECT_EQ(*acquired, InstanceLock::Outcome::Acquired);
  struct stat info {};
  ASSERT_EQ(stat(folder().c_str(), &info), 0);
  // The per-application folder is created readable, writable and searchable only by its owner.
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  std::optional<Result<InstanceLock::Outcome>> second_outcome;
  // Runs on its own thread because the first lock only hears it while this thread pumps the main
  // context.
  std::thread later([&] {
    UnixInstanceLock second(root_);
    second_outcome = second.acquire("com.example.test", Handover{{"korvane", "--x"}, "/cwd"}, nullptr);
  });
  pump_until([&] { return heard.has_value(); });
  later.join();
  ASSERT_TRUE(heard.has_value());
  EXPECT_EQ(*heard, (Handover{{"korvane", "--x"}, "/cwd"}));
  ASSERT_TRUE(second_outcome && second_outcome->ok());
  EXPECT_EQ(second_outcome->value(), InstanceLock::Outcome::HandedOver);

  first.release();
  EXPECT_FALSE(fs::exists(socket_file()));
}

TEST_F(UnixLockTest, ASocketLeftByACrashedRunIsReplaced) {
  fs::create_directories(folder());
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, socket_file().c_str(), sizeof address.sun_path - 1);
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(fd);  // bound, never listening, never removed
  ASSERT_TRUE(fs::exists(socket_file()));

  // acquire finds a socket that nobody listens on and takes its place instead of failing or
  // handing over.
  UnixInstanceLock lock(root_);
  auto acquired = lock.acquire("com.example.test", {}, [](Handover) {});
  ASSERT_TRUE(acquired.ok()) << acquired.error().message;
  EXPECT_EQ(*acquired, InstanceLock::Outcome::Acquired);
}

TEST_F(UnixLockTest, SomethingElseAtTheSocketPathIsAnError) {
  fs::create_directories(folder());
  // A regular file, not a socket, sits at the path, so acquire must fail and say so.
  std::ofstream(socket_file()) << "not a socket";
  UnixInstanceLock lock(root_);
  auto acquired = lock.acquire("com.example.test", {}, [](Handover) {});
  ASSERT_FALSE(acquired.ok());
  EXPECT_NE(acquired.error().message.find("not a socket"), std::string::npos);
}

TEST_F(UnixLockTest, AnotherUsersConnectionIsRefused) {
  // Switching to another user id needs root, so other runs skip.
  if (getuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  UnixInstanceLock lock(root_);
  bool heard = false;
  ASSERT_TRUE(lock.acquire("com.example.test", {}, [&](Handover) { heard = true; }).ok());
  // Open the way for the other user so that only the peer check stands between.
  chmod(root_.c_str(), 0755);
  chmod(folder().c_str(), 0755);
  chmod(socket_file().c_str(), 0666);

  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  pid_t child = fork();
  if (child == 0) {
    // The child takes a different group and user id. Exit codes 2 and 3 mark a failed switch or
    // connect, and in those cases no verdict is written to the pipe.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(2);
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket_file().c_str(), sizeof address.sun_path - 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) _exit(3);
    const char message[] = "{\"args\":[\"evil\"],\"cwd\":\"/\"}\n";
    (void)!write(fd, message, sizeof message - 1);
    char reply[8] = {};
    // Any reply byte means the instance answered; zero or an error means it closed the connection,
    // which is reported as R.
    ssize_t got = read(fd, reply, sizeof reply);
    (void)!write(pipe_fds[1], got > 0 ? "A" : "R", 1);
    _exit(0);
  }
  close(pipe_fds[1]);
  int status = 0;
  // Pumping while waiting lets the running instance handle the child's connection.
  pump_until([&] { return waitpid(child, &status, WNOHANG) == child; });
  char verdict = 0;
  ASSERT_EQ(read(pipe_fds[0], &verdict, 1), 1);
  close(pipe_fds[0]);
  pump_until([] { return false; }, std::chrono::milliseconds(200));  // anything pending is handled
  EXPECT_EQ(verdict, 'R');                                           // closed without an answer
  EXPECT_FALSE(heard);
}

}  // namespace
}  // namespace korvane::shell::services
