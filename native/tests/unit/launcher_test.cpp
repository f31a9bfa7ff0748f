// The launcher: a later launch hands over from it; everything else becomes the full
// program with the same arguments and environment.
#include "launcher/launcher.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <thread>

#include "handover/executables.hpp"
#include "handover/instance_socket.hpp"
#include "lib/generated_context.hpp"
#include "platform/linux/unix_instance_lock.hpp"
#include "support/built_paths.hpp"
#include "support/text_file.hpp"

// POSIX defines environ but leaves its declaration to the program.
extern char** environ;

namespace korvane::launcher {
namespace {

namespace fs = std::filesystem;
namespace linux_desktop = platform::linux_desktop;
using shell::services::Handover;

using korvane::testing::read_text_file;

// A stand-in for the running instance: listens on `socket`, reads one line per
// connection and, when `acknowledge`, answers like the real one.
class FakeInstance {
 public:
  // A failed bind or listen fails the test and starts no serving thread, so stop only shuts down.
  // The path is cut to fit sun_path, and its last byte stays the zero from the initialisation.
  FakeInstance(const fs::path& socket, bool acknowledge) : acknowledge_(acknowledge) {
    fd_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socket.c_str(), sizeof address.sun_path - 1);
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 4) != 0) {
      ADD_FAILURE() << "cannot listen on " << socket << ": " << std::strerror(errno);
      return;
    }
    thread_ = std::thread([this] { serve(); });
  }
  // Stops first, so the serving thread is joined before the socket it accepts on is closed.
  ~FakeInstance() {
    stop();
    close(fd_);
  }
  FakeInstance(const FakeInstance&) = delete;
  FakeInstance& operator=(const FakeInstance&) = delete;

  // The lines later launches sent so far (all of an acknowledged one).
  std::vector<std::string> heard() {
    std::lock_guard lock(mutex_);
    return heard_;
  }
  // Stops listening once the connections so far are read; the lines they sent.
  std::vector<std::string> stop() {
    // shutdown makes the blocked accept4 fail, which returns serve, so the join cannot hang.
    shutdown(fd_, SHUT_RDWR);  // ends a pending accept
    if (thread_.joinable()) thread_.join();
    return heard();
  }

 private:
  void serve() {
    for (;;) {
      // Each connection carries at most one line; a failing accept, as after shutdown, ends the
      // loop.
      int connection = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) return;
      std::string line;
      char c = 0;
      // Reads byte by byte until a newline, the end of the stream or one byte past the handover
      // cap. Only a line ended by a newline counts as heard, so a cut or oversized message is
      // dropped and never answered.
      while (line.size() <= shell::services::kMaxHandoverBytes && ::read(connection, &c, 1) == 1 && c != '\n')
        line += c;
      if (c == '\n') {
        std::lock_guard lock(mutex_);
        heard_.push_back(line);
      }
      // The answer is what the launcher waits for; a silent instance closes without it. The
      // (void)! discards write's result.
      if (c == '\n' && acknowledge_) (void)!write(connection, "ok\n", 3);
      close(connection);
    }
  }

  bool acknowledge_;
  int fd_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> heard_;
};

class LauncherTest : public ::testing::Test {
 public:  // for the cases' own arrangements
  // One root per process id, so parallel runs do not share folders; it is wiped first in case an
  // earlier run left it behind.
  LauncherTest() : root_(fs::temp_directory_path() / ("korvane-launcher-" + std::to_string(getpid()))) {
    fs::remove_all(root_);
    fs::create_directories(folder());
    // owner_all with replace gives mode 0700, the private instance folder the launcher accepts;
    // some cases change it to see it refused.
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::replace);
    // As the tests use them: the runtime root, the identifier that names the instance folder, the
    // expected owner's uid, the working folder sent in the handover, and the full program's path.
    settings_ = Settings{root_, "com.example.test", getuid(), "/some/where", "/opt/korvane/korvane-shell"};
  }
  ~LauncherTest() override { fs::remove_all(root_); }

  fs::path folder() const { return root_ / "com.example.test"; }
  fs::path socket_file() const { return folder() / "instance.sock"; }

  struct Outcome {
    int status;
    std::optional<fs::path> executed;
    char** executed_argv = nullptr;
  };
  // The exec replacement only records the call and sets ENOENT as a failed exec would, so launch
  // goes on to its failure report and returns a status instead of replacing the test process. argc
  // leaves out the closing null.
  Outcome launch_with(const Settings& settings) {
    Outcome outcome{};
    outcome.status =
        launch(settings, static_cast<int>(argv_.size()) - 1, argv_.data(), [&](const fs::path& program, char** argv) {
          outcome.executed = program;
          outcome.executed_argv = argv;
          errno = ENOENT;
        });
    return outcome;
  }

  fs::path root_;
  Settings settings_;
  // arg3_ starts empty, so an empty argument is among those handed over; one case grows it past
  // the cap.
  std::string arg0_ = "korvane", arg1_ = "--automation", arg2_ = "two words ü", arg3_;
  // The vector holds pointers into the strings and ends with null; growing arg3_ may move its
  // buffer, so the third slot is reset each time.
  std::vector<char*> argv_{arg0_.data(), arg1_.data(), arg2_.data(), arg3_.data(), nullptr};
};

TEST_F(LauncherTest, HandsOverToTheRunningInstanceAndEndsWithStatusZero) {
  FakeInstance instance(socket_file(), true);
  ::testing::internal::CaptureStderr();
  auto outcome = launch_with(settings_);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_FALSE(outcome.executed);
  auto heard = instance.heard();
  ASSERT_EQ(heard.size(), 1u);
  // The message decodes to the whole argument vector, program name included, and the working
  // folder.
  EXPECT_EQ(shell::services::decode_handover(heard[0]).value(),
            (Handover{{"korvane", "--automation", "two words ü", ""}, "/some/where"}));
}

TEST_F(LauncherTest, EverythingButAnAcknowledgedHandOverRunsTheFullProgramWithTheSameArguments) {
  // Where the case leaves room for one, a listener runs that would take the hand-over.
  enum class Listener { Acknowledging, Silent, None };
  struct Case {
    const char* what;
    std::function<void(LauncherTest&, Settings&)> arrange;
    Listener listener = Listener::Acknowledging;
  };
  // Each case breaks one condition the launcher checks before handing over, or leaves no listener
  // that answers; every one must end in exec of the full program.
  const Case cases[] = {
      {"no runtime folder is set", [](LauncherTest&, Settings& s) { s.runtime_root.reset(); }},
      {"no instance folder", [](LauncherTest& t, Settings&) { fs::remove_all(t.folder()); }},
      {"no socket", [](LauncherTest&, Settings&) {}, Listener::None},
      {"a folder others can read",
       [](LauncherTest& t, Settings&) {
         // Group read and search on the folder are enough for the launcher to refuse it.
         fs::permissions(t.folder(), fs::perms::group_read | fs::perms::group_exec, fs::perm_options::add);
       }},
      {"a folder that is not the user's", [](LauncherTest&, Settings& s) { s.user = getuid() + 1; }},
      {"a link to a private folder",
       [](LauncherTest& t, Settings&) {
         // The link leads to a folder that is still private, yet the launcher is expected to
         // refuse the link itself, not judge what it points to.
         fs::rename(t.folder(), t.root_ / "elsewhere");
         fs::create_directory_symlink(t.root_ / "elsewhere", t.folder());
       }},
      {"a socket left by a run that is gone (refused)",
       [](LauncherTest& t, Settings&) {
         // Binding and closing without listening leaves a socket file that refuses connections, as
         // a run that is gone leaves one.
         int fd = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strncpy(address.sun_path, t.socket_file().c_str(), sizeof address.sun_path - 1);
         ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
         close(fd);
       }},
      {"a file at the socket's place", [](LauncherTest& t, Settings&) { std::ofstream(t.socket_file()) << "x"; }},
      {"an instance that closes without an answer", [](LauncherTest&, Settings&) {}, Listener::Silent},
      {"arguments over the message cap",
       [](LauncherTest& t, Settings&) {
         // An argument as long as the cap pushes the encoded message over it, so the launcher
         // starts the full program instead.
         t.arg3_.assign(shell::services::kMaxHandoverBytes, 'a');
         t.argv_[3] = t.arg3_.data();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case rebuilds the private folder and empties arg3_, since earlier cases removed, moved
    // or loosened the folder or grew the argument.
    fs::remove_all(root_);
    fs::create_directories(folder());
    fs::permissions(folder(), fs::perms::owner_all, fs::perm_options::replace);
    Settings settings = settings_;
    arg3_.clear();
    argv_[3] = arg3_.data();
    c.arrange(*this, settings);
    std::optional<FakeInstance> instance;
    // A listener starts only where a socket can be bound: the folder exists and nothing holds the
    // socket path; symlink_status also counts a dangling link or the planted file.
    if (c.listener != Listener::None && fs::is_directory(folder()) && !fs::exists(fs::symlink_status(socket_file()))) {
      instance.emplace(socket_file(), c.listener == Listener::Acknowledging);
    }
    ::testing::internal::CaptureStderr();
    auto outcome = launch_with(settings);
    auto errors = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(outcome.executed, settings.shell);
    // Pointer equality: the launcher passes the caller's argv on unchanged, not a rebuilt copy.
    EXPECT_EQ(outcome.executed_argv, argv_.data());  // the very same argument vector
    EXPECT_EQ(std::string(outcome.executed_argv[2]), "two words ü");
    // The stand-in exec failed: the launcher says so and ends as a fatal start-up failure does.
    EXPECT_EQ(outcome.status, 101);
    // The report gives the program path, the system's error text and the errno number.
    EXPECT_EQ(errors, "cannot start /opt/korvane/korvane-shell: No such file or directory (os error 2)\n");
  }
}

TEST_F(LauncherTest, HandsOverToTheRealRunningInstance) {
  // A real instance lock owns the socket and runs its handover callback from the GLib main
  // context, so this thread iterates that context while the launch runs on another.
  linux_desktop::UnixInstanceLock running(root_);
  std::optional<Handover> heard;
  ASSERT_TRUE(running.acquire("com.example.test", {}, [&](Handover h) { heard = std::move(h); }).ok());
  std::optional<int> status;
  std::thread later([&] { status = launch_with(settings_).status; });
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!heard && std::chrono::steady_clock::now() < deadline) g_main_context_iteration(nullptr, FALSE);
  later.join();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(heard, (Handover{{"korvane", "--automation", "two words ü", ""}, "/some/where"}));
}

TEST_F(LauncherTest, AListenerOfAnotherUserIsNeverHandedAnything) {
  FakeInstance instance(socket_file(), true);
  // An expected owner uid other than the listener's makes hand_over fail before sending; stop
  // returning no lines shows nothing was written.
  auto outcome = linux_desktop::hand_over(socket_file(), Handover{{"korvane"}, "/"}, getuid() + 1);
  ASSERT_FALSE(outcome.ok());
  EXPECT_EQ(outcome.error().message, socket_file().string() + " is held by another user's process");
  EXPECT_TRUE(instance.stop().empty());
}

TEST(RuntimeRoot, IsTheRuntimeFolderElseTheCacheFolderAndNeverARelativePath) {
  using Variables = std::map<std::string, std::string>;
  // Empty or relative values are skipped in favour of the next source; HOME plus .cache is the
  // last resort.
  const std::pair<Variables, std::string> cases[] = {
      {{{"XDG_RUNTIME_DIR", "/run/user/7"}, {"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}}, "/run/user/7"},
      {{{"XDG_CACHE_HOME", "/c"}, {"HOME", "/h"}}, "/c"},
      {{{"HOME", "/h"}}, "/h/.cache"},
      {{{"XDG_RUNTIME_DIR", ""}, {"XDG_CACHE_HOME", ""}, {"HOME", "/h"}}, "/h/.cache"},
      {{{"XDG_RUNTIME_DIR", "run"}, {"XDG_CACHE_HOME", "cache"}, {"HOME", "/h"}}, "/h/.cache"},
  };
  for (const auto& [variables, root] : cases) {
    // Plays getenv's part: a null pointer for an unset name.
    auto lookup = [&](const char* name) {
      auto found = variables.find(name);
      return found == variables.end() ? nullptr : found->second.c_str();
    };
    EXPECT_EQ(linux_desktop::runtime_root(lookup), fs::path(root)) << root;
  }
}

TEST(Launcher, TakesTheIdentifierOfTheApplicationContext) {
  // The identifier comes from the generated build context, not from Settings.
  EXPECT_EQ(app_identifier(), generated::build_context().identity.identifier);
}

// The built launcher itself, copied beside a stand-in full program.
class BuiltLauncher : public ::testing::Test {
 protected:
  // Copies the built launcher into a fresh folder, so the full program it looks for beside itself
  // is whatever the test writes there.
  BuiltLauncher() : dir_(fs::temp_directory_path() / ("korvane-built-launcher-" + std::to_string(getpid()))) {
    fs::remove_all(dir_);
    fs::create_directories(runtime() / "com.zelto.korvane");
    fs::permissions(runtime() / "com.zelto.korvane", fs::perms::owner_all, fs::perm_options::replace);
    fs::copy_file(korvane::testing::built_launcher(), launcher());
  }
  ~BuiltLauncher() override { fs::remove_all(dir_); }

  fs::path launcher() const { return dir_ / linux_desktop::kLauncherName; }
  fs::path runtime() const { return dir_ / "run"; }
  fs::path record() const { return dir_ / "record"; }

  // The stand-in writes down its pid, arguments (one a line) and one variable, and ends with 7.
  void write_stand_in() {
    // A shell script; $$ is its pid, which equals the launcher's only if the launcher replaced
    // itself through exec instead of starting a child.
    auto shell = dir_ / linux_desktop::kShellName;
    std::ofstream(shell) << "#!/bin/sh\n{ echo \"pid $$\"; for a in \"$@\"; do echo \"[$a]\"; done; "
                            "echo \"mark $KORVANE_MARK\"; } > \""
                         << record().string() << "\"\nexit 7\n";
    fs::permissions(shell, fs::perms::owner_all);
  }

  // Runs the launcher as `argv0` with `args`; its exit status and pid.
  std::pair<int, pid_t> run(const std::vector<std::string>& args) {
    // A small environment: the runtime root points into the test folder, and KORVANE_MARK shows
    // that variables pass through untouched.
    std::vector<std::string> env{"XDG_RUNTIME_DIR=" + runtime().string(), "KORVANE_MARK=kept as is",
                                 "PATH=/usr/bin:/bin"};
    std::vector<std::string> argv{"korvane"};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargs, cenv;
    for (auto& a : argv) cargs.push_back(a.data());
    cargs.push_back(nullptr);
    for (auto& v : env) cenv.push_back(v.data());
    cenv.push_back(nullptr);
    auto errors = dir_ / "stderr";
    pid_t pid = fork();
    if (pid == 0) {
      // The child's standard error goes to a file the tests read; 127 marks a failed execve.
      int out = open(errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      dup2(out, 2);
      execve(launcher().c_str(), cargs.data(), cenv.data());
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // -1 when the launcher was ended by a signal instead of exiting.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, pid};
  }

  fs::path dir_;
};

TEST_F(BuiltLauncher, BecomesTheFullProgramBesideItWithTheSameArgumentsAndEnvironment) {
  write_stand_in();
  auto [status, pid] = run({"--automation", "two words", ""});
  // Together with the recorded pid, the script's own status shows the launcher turned into it in
  // place.
  EXPECT_EQ(status, 7);  // the full program's own status
  EXPECT_EQ(read_text_file(record()),
            "pid " + std::to_string(pid) + "\n[--automation]\n[two words]\n[]\nmark kept as is\n");
}

TEST_F(BuiltLauncher, HandsOverWithoutStartingTheFullProgram) {
  write_stand_in();
  FakeInstance instance(runtime() / "com.zelto.korvane" / "instance.sock", true);
  EXPECT_EQ(run({"x"}).first, 0);
  // No record file, so the script never ran.
  EXPECT_FALSE(fs::exists(record()));
  ASSERT_EQ(instance.heard().size(), 1u);
  EXPECT_EQ(shell::services::decode_handover(instance.heard()[0])->args, (std::vector<std::string>{"korvane", "x"}));
}

TEST_F(BuiltLauncher, WithoutTheFullProgramBesideItEndsWithStatus101) {
  // No script is written, so the exec fails with ENOENT and the launcher reports it and exits with
  // 101.
  EXPECT_EQ(run({}).first, 101);
  EXPECT_EQ(read_text_file(dir_ / "stderr"),
            "cannot start " + (dir_ / "korvane-shell").string() + ": No such file or directory (os error 2)\n");
}

// What keeps the launcher quick to start: it loads the C library (and the loader
// that the unwinder asks) and nothing else.
TEST_F(BuiltLauncher, LoadsNoLibraryButTheCLibrary) {
  // objdump, which must be on PATH, prints the dynamic section; each NEEDED line names one
  // required library.
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(("objdump -p '" + launcher().string() + "'").c_str(), "r"), pclose);
  ASSERT_TRUE(pipe);
  std::vector<std::string> needed;
  char line[512];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::string text(line);
    if (auto at = text.find("NEEDED"); at != std::string::npos) {
      // Takes the text after NEEDED and its padding, then trims trailing spaces and the newline.
      auto name = text.substr(text.find_first_not_of(' ', at + 6));
      needed.push_back(name.substr(0, name.find_last_not_of(" \n") + 1));
    }
  }
  ASSERT_FALSE(needed.empty());
  // Only the C library and the dynamic loader may appear.
  for (const auto& name : needed) EXPECT_TRUE(name == "libc.so.6" || name.starts_with("ld-linux")) << name;
}

TEST(Executables, TheAutostartEntryStartsTheLauncherBesideTheFullProgram) {
  auto shell = korvane::testing::built_launcher().parent_path() / linux_desktop::kShellName;
  ASSERT_TRUE(fs::exists(shell)) << "the full program is built beside the launcher";
  // user_command maps the full program's path to the launcher beside it when one is there, and
  // returns any other path unchanged.
  EXPECT_EQ(linux_desktop::user_command(shell), korvane::testing::built_launcher());
  EXPECT_EQ(linux_desktop::user_command("/nowhere/korvane-shell"), fs::path("/nowhere/korvane-shell"));
}

}  // namespace
}  // namespace korvane::launcher
