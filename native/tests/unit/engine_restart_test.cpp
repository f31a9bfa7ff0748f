// The program started again after the web engine ended it over a web process lost at
// its start: the note one run hands the next, the back-off, and what each run does.
#include "shell/restart/engine_restart.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <thread>
#include <variant>

#include "platform/linux/exec_restarter.hpp"
#include "shell/restart/engine_end.hpp"
#include "shell/restart/restart_note.hpp"
#include "shell/services/notification/notification_service.hpp"
#include "shell/stop_signals.hpp"
#include "support/fake_app.hpp"

namespace korvane::shell {

// A note in a failure's message as the program writes it.
void PrintTo(const RestartNote& note, std::ostream* out) {
  *out << encode_restart_note(note);
}

namespace {

using namespace std::chrono_literals;
using Ms = std::chrono::milliseconds;

constexpr std::string_view kLostAtStart =
    "readPIDFromPeer: Unexpected short read from PID socket. (This usually means the auxiliary process crashed "
    "immediately. Investigate that instead!)";

TEST(RestartNote, GoesOverWholeAndRefusesWhatItDidNotWrite) {
  const RestartNote notes[] = {
      {{Ms(1200)}, {}, {}, Ms(0)},
      {{Ms(1200), Ms(5400)}, {"main", "widget-today"}, {31, 32}, Ms(1000)},
  };
  for (const auto& note : notes) EXPECT_EQ(decode_restart_note(encode_restart_note(note)), note);
  EXPECT_EQ(encode_restart_note(notes[1]), "ends=1200,5400;shown=main,widget-today;helpers=31,32;wait=1000");
  for (const char* text : {"", "ends=;shown=;helpers=;wait=0", "ends=5;shown=;helpers=", "ends=5;wait=-1",
                           "ends=5;wait=1s", "ends=5,x;wait=0", "ends=5;shown=Main;wait=0",
                           "ends=5;helpers=99999999999;wait=0", "ends=5;wait=0;extra=1", "ends=5;wait"}) {
    EXPECT_EQ(decode_restart_note(text), std::nullopt) << text;
  }
}

TEST(EngineEnd, OnlyTheLaunchersLostProcessCounts) {
  EXPECT_TRUE(is_process_lost_at_start(kLostAtStart));
  EXPECT_TRUE(is_process_lost_at_start("readPIDFromPeer: No pid returned on PID socket"));
  EXPECT_TRUE(is_process_lost_at_start("Failed to read pid from child process"));
  EXPECT_FALSE(is_process_lost_at_start("Unable to spawn a new child process: No such file or directory"));
  EXPECT_FALSE(is_process_lost_at_start("GLib-GIO: settings schema not installed"));
}

// The wait before each start (-1: stays ended), the engine ending the program at these times (ms).
std::vector<long> starts(const std::vector<long>& times) {
  std::vector<Ms> ends;
  std::vector<long> out;
  for (long t : times) {
    auto plan = plan_restart(ends, Ms(t), CrashBackOff::Settings{});
    out.push_back(plan.start_after ? plan.start_after->count() : -1);
    ends = recent_ends(ends, Ms(t), CrashBackOff::Settings{});
  }
  return out;
}

TEST(EngineEnd, EndsBackOffAsCrashesDoAndPastTheLimitStay) {
  struct Case {
    const char* what;
    std::vector<long> times;
    std::vector<long> waits;
  };
  const Case cases[] = {
      {"one end starts again at once", {0}, {0}},
      {"six within a minute", {0, 1'500, 4'000, 9'000, 18'000, 30'000}, {0, 1000, 2000, 4000, 8000, -1}},
      // Unlike the views' reports of one crash, each end is a run of its own.
      {"ends close together each count", {0, 300, 600, 900, 1'200, 1'500}, {0, 1000, 2000, 4000, 8000, -1}},
      {"ends far apart are each the first", {0, 70'000, 140'000}, {0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(starts(c.times), c.waits) << c.what;
}

// A note read at 100 s on the steady clock, where processes 41 and 42 are our children.
TEST(EngineEnd, TheNoteIsHeldToWhatTheRunBeforeCouldHaveWritten) {
  auto bound = [](RestartNote note) {
    return bound_restart_note(std::move(note), Ms(100'000), CrashBackOff::Settings{},
                              [](int pid) { return pid == 41 || pid == 42; });
  };
  struct Case {
    const char* what;
    RestartNote note;
    std::optional<RestartNote> held;
  };
  const RestartNote written{{Ms(45'000), Ms(99'000)}, {"main"}, {41, 42}, 8s};
  const Case cases[] = {
      {"as a run writes it, with the back-off's longest wait", written, written},
      {"a wait past the back-off's longest", {{Ms(99'000)}, {}, {}, Ms(8'001)}, std::nullopt},
      {"a wait of 30 s", {{Ms(99'000)}, {}, {}, 30s}, std::nullopt},
      {"a wait without end", {{Ms(99'000)}, {}, {}, Ms(std::numeric_limits<Ms::rep>::max())}, std::nullopt},
      {"an end after now", {{Ms(99'000), Ms(100'001)}, {}, {}, 1s}, std::nullopt},
      {"an end at the clock's end", {{Ms(std::numeric_limits<Ms::rep>::max())}, {}, {}, 0s}, std::nullopt},
      {"an end that left the minute as the run started",
       {{Ms(39'900), Ms(99'000)}, {"main"}, {}, 1s},
       RestartNote{{Ms(99'000)}, {"main"}, {}, 1s}},
      {"only ends older than a minute", {{Ms(10'000), Ms(30'000)}, {"main"}, {}, 1s}, std::nullopt},
      {"processes that are not our children",
       {{Ms(99'000)}, {}, {1, 41, 77}, 0s},
       RestartNote{{Ms(99'000)}, {}, {41}, 0s}},
  };
  for (const auto& c : cases) EXPECT_EQ(bound(c.note), c.held) << c.what;
}

class FakeRestarter final : public ProgramRestarter {
 public:
  struct Record {
    std::optional<std::string> note;  // what the next run gets
    std::vector<std::string> args;
    std::vector<int> awaited;  // the helpers the next run looked for first
    bool helpers_linger = false;
    bool stop_asked = false;  // a stop signal comes before the exec
    std::vector<std::string> log;
  };
  explicit FakeRestarter(Record& record) : record_(record) {}
  std::optional<std::string> take_note() override { return std::exchange(record_.note, std::nullopt); }
  std::vector<int> helpers() override { return {41, 42}; }
  bool is_own_child(int pid) override { return pid == 41 || pid == 42; }
  std::vector<int> still_there(const std::vector<int>& pids) override {
    if (record_.awaited.empty()) record_.awaited = pids;
    return record_.helpers_linger ? pids : std::vector<int>{};
  }
  NotRestarted restart(const std::vector<std::string>& args, const std::string& note) override {
    record_.log.push_back("restart");
    record_.args = args;
    record_.note = note;
    if (record_.stop_asked) return StopAsked{};
    return Error{"a fake cannot start again"};
  }

 private:
  Record& record_;
};

class RecordingNotifier final : public services::Notifier {
 public:
  explicit RecordingNotifier(std::vector<std::string>& shown) : shown_(shown) {}
  void show(const std::string&, const std::string&, Done done) override { done(Error{"not this way"}); }
  Result<void> show_and_wait(const std::string& title, const std::string& body, Ms) override {
    shown_.push_back(title + ": " + body);
    return success();
  }

 private:
  std::vector<std::string>& shown_;
};

// One run of the program after another in the same (pretend) process.
class EngineRestartTest : public ::testing::Test {
 protected:
  EngineRestartTest()
      : notifications_([this](const AppContext&) { return std::make_unique<RecordingNotifier>(notified); }) {
    app.context_.identity.product_name = "Korvane";
    EXPECT_TRUE(notifications_.setup(app).ok());
    app.services.push_back(&notifications_);
  }

  // A run whose clock reads `now` ms, and goes on as it pauses.
  EngineRestart run(long now) {
    clock = Ms(now);
    return EngineRestart({std::make_unique<FakeRestarter>(record),
                          {"korvane", "--automation"},
                          CrashBackOff::Settings{},
                          [this] { return clock; },
                          [this](Ms wait) {
                            paused.push_back(wait);
                            clock += wait;
                            return paused.size() == stop_at_pause;
                          },
                          [this](int status) { record.log.push_back("exit " + std::to_string(status)); }});
  }
  void end(EngineRestart& engine, std::string_view message = kLostAtStart) {
    engine.on_engine_error(message, app, [this] { record.log.push_back("end_run"); });
  }

  FakeRestarter::Record record;
  testing::FakeApp app;
  std::vector<std::string> notified;
  Ms clock{0};
  std::vector<Ms> paused;
  std::size_t stop_at_pause = 0;  // the pause in which a stop signal comes, counted from 1; 0: none

 private:
  services::NotificationService notifications_;
};

TEST_F(EngineRestartTest, TheEndingRunHandsOverItsWindowsAndHelpersAfterItsServicesEnded) {
  app.add_window("hub");
  app.add_window("main").visible = true;
  app.add_window("widget-today").visible = true;
  app.add_window("alert");
  auto first = run(5'000);
  first.resume();  // a start of its own: no note
  EXPECT_EQ(first.shown_before(), std::vector<std::string>{});
  ::testing::internal::CaptureStderr();
  end(first);
  auto said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(record.log, (std::vector<std::string>{"end_run", "restart"}));
  EXPECT_EQ(record.args, (std::vector<std::string>{"korvane", "--automation"}));
  EXPECT_EQ(decode_restart_note(*record.note), (RestartNote{{Ms(5'000)}, {"main", "widget-today"}, {41, 42}, Ms(0)}));
  EXPECT_NE(said.find(std::string("korvane: ") + restart_text(kLostAtStart, Ms(0))), std::string::npos) << said;

  auto second = run(6'000);
  EXPECT_TRUE(second.resume());
  EXPECT_EQ(second.shown_before(), (std::vector<std::string>{"main", "widget-today"}));
  EXPECT_EQ(record.awaited, (std::vector<int>{41, 42}));
  EXPECT_EQ(paused, std::vector<Ms>{0s});
  ::testing::internal::CaptureStderr();
  end(second);
  ::testing::internal::GetCapturedStderr();
  // The second end within the minute waits a second before the next run.
  auto note = decode_restart_note(*record.note);
  EXPECT_EQ(note->ends, (std::vector<Ms>{Ms(5'000), Ms(6'000)}));
  EXPECT_EQ(note->wait, 1s);
  paused.clear();
  EXPECT_TRUE(run(6'200).resume());
  EXPECT_EQ(paused, std::vector<Ms>{1s});
}

TEST_F(EngineRestartTest, TheHelpersOfTheRunBeforeAreAwaitedAtMostFiveSeconds) {
  record.note = "ends=1000;shown=main;helpers=41;wait=2000";
  record.helpers_linger = true;
  auto engine = run(1'500);
  EXPECT_TRUE(engine.resume());
  EXPECT_EQ(paused.back(), 2s);
  paused.pop_back();
  Ms looked{0};
  for (auto pause : paused) looked += pause;
  EXPECT_EQ(looked, EngineRestart::kHelpersLimit);
  EXPECT_EQ(paused.front(), EngineRestart::kHelpersLook);
}

// At a logout every process gets SIGTERM at once, the program too while it starts again.
TEST_F(EngineRestartTest, AStopSignalBeforeTheExecEndsTheProgramInsteadOfTheNextRun) {
  record.stop_asked = true;
  auto engine = run(5'000);
  ::testing::internal::CaptureStderr();
  end(engine);
  auto said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(record.log, (std::vector<std::string>{"end_run", "restart", "exit 0"}));
  EXPECT_NE(said.find("korvane: asked to stop, so not starting again\n"), std::string::npos) << said;
}

TEST_F(EngineRestartTest, AStopSignalWhileTheNextRunWaitsEndsItsStart) {
  struct Case {
    const char* what;
    const char* note;
    bool helpers_linger;
    std::size_t stop_at_pause;
    std::vector<Ms> paused;
  };
  const Case cases[] = {
      {"held across the exec", "ends=1000;shown=main;helpers=;wait=0", false, 1, {0s}},
      {"while the helpers end", "ends=1000;shown=main;helpers=41;wait=0", true, 3, {20ms, 20ms, 20ms}},
      {"in the back-off's wait", "ends=1000;shown=main;helpers=41;wait=4000", false, 1, {4s}},
  };
  for (const auto& c : cases) {
    record = {};
    record.note = c.note;
    record.helpers_linger = c.helpers_linger;
    stop_at_pause = c.stop_at_pause;
    paused.clear();
    auto engine = run(1'500);
    EXPECT_FALSE(engine.resume()) << c.what;
    EXPECT_EQ(paused, c.paused) << c.what;
  }
}

TEST_F(EngineRestartTest, OtherFatalErrorsOfTheEngineAreLeftAlone) {
  auto engine = run(5'000);
  end(engine, "Unable to spawn a new child process: No such file or directory");
  EXPECT_EQ(record.log, std::vector<std::string>{});
  EXPECT_EQ(notified, std::vector<std::string>{});
}

TEST_F(EngineRestartTest, PastTheLimitTheProgramStaysEndedAndTheUserIsTold) {
  record.note = "ends=1000,2000,3000,4000,5000;shown=main;helpers=;wait=8000";
  auto engine = run(6'000);
  engine.resume();
  ::testing::internal::CaptureStderr();
  end(engine);
  auto said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(record.log, std::vector<std::string>{"end_run"});
  EXPECT_EQ(notified, std::vector<std::string>{"Korvane: " + stayed_ended_text("Korvane", 6)});
  EXPECT_EQ(said, "korvane: " + stayed_ended_text("Korvane", 6) + "\n");
}

TEST_F(EngineRestartTest, ANoteNotOfOursStartsAfresh) {
  record.note = "ends=x";
  auto engine = run(6'000);
  ::testing::internal::CaptureStderr();
  engine.resume();
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("starting afresh"), std::string::npos);
  EXPECT_EQ(engine.shown_before(), std::vector<std::string>{});
  EXPECT_EQ(paused, std::vector<Ms>{});
}

// The stop signals among `set`, by number.
std::string stop_signals_in(const sigset_t& set) {
  std::string out;
  for (int signal : {SIGHUP, SIGINT, SIGTERM}) {
    if (sigismember(&set, signal) == 1) out += (out.empty() ? "" : ",") + std::to_string(signal);
  }
  return out;
}

// What the run started again got, reported to the test that started it.
void report_next_run(const char* note) {
  std::string open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(entry.path().filename().c_str());
    // The listing's own descriptor is open while it reads.
    if (fd > 2 && std::filesystem::exists(entry.path())) open += entry.path().filename().string() + " ";
  }
  const mode_t mask = umask(0);
  sigset_t held;
  pthread_sigmask(SIG_SETMASK, nullptr, &held);
  // As the program takes them at its start.
  auto stop_signals = StopSignals::take();
  sigset_t held_then;
  pthread_sigmask(SIG_SETMASK, nullptr, &held_then);
  std::printf("pid=%d note=%s\nopen=%s\numask=%03o\nheld=%s then=%s\nstop=%d\n", getpid(), note, open.c_str(),
              static_cast<unsigned>(mask), stop_signals_in(held).c_str(), stop_signals_in(held_then).c_str(),
              stop_signal_came() ? 1 : 0);
}

constexpr const char* kNextRun =
    "--gtest_filter=ExecRestarter.TheNextRunIsThisProcessWithTheNoteAndOnlyTheStandardStreams";

struct ChildEnd {
  int status = -1;     // the exit status, or 128 and the signal that ended it
  std::string report;  // what it wrote to standard output
};

// Runs `body` in a child process that is to exec or end, umask 077 as the program has it.
ChildEnd in_child(const std::function<void()>& body) {
  int out[2];
  if (pipe(out) != 0) return {};
  pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    umask(077);
    body();
    _exit(99);
  }
  close(out[1]);
  ChildEnd end;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;)
    end.report.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  end.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  end.report.insert(0, "child=" + std::to_string(child) + "\n");
  return end;
}

TEST(ExecRestarter, TheNextRunIsThisProcessWithTheNoteAndOnlyTheStandardStreams) {
  // This test again, in the run it started.
  if (const char* note = std::getenv(kRestartNoteVariable)) return report_next_run(note);
  auto end = in_child([] {
    open("/dev/null", O_RDONLY);  // kept across exec unless the restart closes it
    platform::linux_desktop::ExecRestarter restarter(022);
    (void)restarter.restart({"korvane_unit_tests", kNextRun}, "ends=1;shown=main;helpers=;wait=0");
  });
  const auto& report = end.report;
  EXPECT_EQ(end.status, 0) << report;
  auto child = report.substr(6, report.find('\n') - 6);
  EXPECT_NE(report.find("pid=" + child + " note=ends=1;shown=main;helpers=;wait=0\n"), std::string::npos) << report;
  // Just the listing's own descriptor.
  auto from = report.find("open=") + 5;
  auto open = report.substr(from, report.find('\n', from) - from);
  EXPECT_EQ(std::count(open.begin(), open.end(), ' '), 1) << report;
  EXPECT_NE(report.find("umask=022\n"), std::string::npos) << report;
  // Only the stop signals are held back, until the new run takes them.
  EXPECT_NE(report.find("held=1,2,15 then=\nstop=0\n"), std::string::npos) << report;
}

// A stop signal at any moment of the restart ends the program, with status 0: before the
// exec the restart does not happen; past its last look the next run gets the signal.
TEST(ExecRestarter, AStopSignalAtAnyMomentOfTheRestartEndsTheProgram) {
  const std::vector<std::string> args = {"korvane_unit_tests", kNextRun};
  const char* note = "ends=1;shown=;helpers=;wait=0";
  // Ends the child as the program does when it is not started again.
  auto restart = [&] {
    platform::linux_desktop::ExecRestarter restarter(022);
    auto not_restarted = restarter.restart(args, note);
    std::printf("not restarted: %s\n", std::holds_alternative<StopAsked>(not_restarted) ? "asked to stop" : "failed");
    std::fflush(stdout);
    _exit(std::holds_alternative<StopAsked>(not_restarted) ? 0 : 98);
  };
  struct Case {
    const char* what;
    std::function<void()> signal;  // once the stop signals are taken
    bool exec_anyway;              // past the restart's last look
    const char* said;
  };
  const Case cases[] = {
      {"SIGTERM as the exit handling begins", [] { kill(getpid(), SIGTERM); }, false, "not restarted: asked to stop"},
      {"SIGINT taken by another thread during the exit handling",
       [] { std::thread([] { pthread_kill(pthread_self(), SIGINT); }).join(); }, false, "not restarted: asked to stop"},
      {"SIGHUP held back, as the restart holds them",
       [] {
         const sigset_t stops = stop_signal_set();
         pthread_sigmask(SIG_BLOCK, &stops, nullptr);
         kill(getpid(), SIGHUP);
       },
       false, "not restarted: asked to stop"},
      {"SIGTERM past the last look before the exec",
       [] {
         const sigset_t stops = stop_signal_set();
         pthread_sigmask(SIG_BLOCK, &stops, nullptr);
         kill(getpid(), SIGTERM);
       },
       true, "stop=1\n"},
  };
  for (const auto& c : cases) {
    auto end = in_child([&] {
      signal(SIGHUP, SIG_DFL);  // as a start from the desktop has it
      auto stop_signals = StopSignals::take();
      c.signal();
      if (!c.exec_anyway) restart();
      setenv(kRestartNoteVariable, note, 1);
      execv("/proc/self/exe",
            std::vector<char*>{const_cast<char*>(args[0].c_str()), const_cast<char*>(args[1].c_str()), nullptr}.data());
    });
    EXPECT_EQ(end.status, 0) << c.what << "\n" << end.report;
    EXPECT_NE(end.report.find(c.said), std::string::npos) << c.what << "\n" << end.report;
  }
}

TEST(ExecRestarter, FindsItsChildrenByNameAndReapsThemOnceGone) {
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    execlp("sleep", "sleep", "0.2", nullptr);
    _exit(127);
  }
  auto found = [&] {
    for (int i = 0; i < 100; ++i) {
      auto children = platform::linux_desktop::child_processes("sleep");
      if (std::find(children.begin(), children.end(), child) != children.end()) return true;
      usleep(10'000);
    }
    return false;
  };
  EXPECT_TRUE(found());
  EXPECT_EQ(platform::linux_desktop::child_processes("WebKit"), std::vector<int>{});
  platform::linux_desktop::ExecRestarter restarter(022);
  EXPECT_TRUE(restarter.is_own_child(child));
  EXPECT_FALSE(restarter.is_own_child(getppid()));
  EXPECT_FALSE(restarter.is_own_child(getpid()));
  for (int i = 0; i < 500 && !restarter.still_there({child}).empty(); ++i) usleep(10'000);
  EXPECT_EQ(restarter.still_there({child}), std::vector<int>{});
  // Reaped: no longer a child to wait for.
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
  EXPECT_FALSE(restarter.is_own_child(child));
}

}  // namespace
}  // namespace korvane::shell
