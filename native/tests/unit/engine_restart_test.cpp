// The program started again after the web engine ended it over a web process lost at
// its start: the note one run hands the next, the back-off, and what each run does.
#include "shell/restart/engine_restart.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "platform/linux/exec_restarter.hpp"
#include "shell/restart/engine_end.hpp"
#include "shell/restart/restart_note.hpp"
#include "shell/services/notification/notification_service.hpp"
#include "support/fake_app.hpp"

namespace korvane::shell {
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

class FakeRestarter final : public ProgramRestarter {
 public:
  struct Record {
    std::optional<std::string> note;  // what the next run gets
    std::vector<std::string> args;
    std::vector<int> awaited;
    Ms await_limit{0};
    std::vector<std::string> log;
  };
  explicit FakeRestarter(Record& record) : record_(record) {}
  std::optional<std::string> take_note() override { return std::exchange(record_.note, std::nullopt); }
  std::vector<int> helpers() override { return {41, 42}; }
  void await_gone(const std::vector<int>& pids, Ms limit) override {
    record_.awaited = pids;
    record_.await_limit = limit;
  }
  Error restart(const std::vector<std::string>& args, const std::string& note) override {
    record_.log.push_back("restart");
    record_.args = args;
    record_.note = note;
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

  // A run whose clock reads `now` ms.
  EngineRestart run(long now) {
    return EngineRestart({std::make_unique<FakeRestarter>(record),
                          {"korvane", "--automation"},
                          CrashBackOff::Settings{},
                          [now] { return Ms(now); },
                          [this](Ms wait) { paused.push_back(wait); }});
  }
  void end(EngineRestart& engine, std::string_view message = kLostAtStart) {
    engine.on_engine_error(message, app, [this] { record.log.push_back("end_run"); });
  }

  FakeRestarter::Record record;
  testing::FakeApp app;
  std::vector<std::string> notified;
  std::vector<Ms> paused;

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
  second.resume();
  EXPECT_EQ(second.shown_before(), (std::vector<std::string>{"main", "widget-today"}));
  EXPECT_EQ(record.awaited, (std::vector<int>{41, 42}));
  EXPECT_EQ(record.await_limit, EngineRestart::kHelpersLimit);
  EXPECT_EQ(paused, std::vector<Ms>{});
  ::testing::internal::CaptureStderr();
  end(second);
  ::testing::internal::GetCapturedStderr();
  // The second end within the minute waits a second before the next run.
  auto note = decode_restart_note(*record.note);
  EXPECT_EQ(note->ends, (std::vector<Ms>{Ms(5'000), Ms(6'000)}));
  EXPECT_EQ(note->wait, 1s);
  run(7'000).resume();
  EXPECT_EQ(paused, std::vector<Ms>{1s});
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

// What the run started again got, reported to the test that started it.
void report_next_run(const char* note) {
  std::string open;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
    int fd = std::atoi(entry.path().filename().c_str());
    // The listing's own descriptor is open while it reads.
    if (fd > 2 && std::filesystem::exists(entry.path())) open += entry.path().filename().string() + " ";
  }
  const mode_t mask = umask(0);
  std::printf("pid=%d note=%s\nopen=%s\numask=%03o\n", getpid(), note, open.c_str(), static_cast<unsigned>(mask));
}

TEST(ExecRestarter, TheNextRunIsThisProcessWithTheNoteAndOnlyTheStandardStreams) {
  // This test again, in the run it started.
  if (const char* note = std::getenv(kRestartNoteVariable)) return report_next_run(note);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    close(out[1]);
    open("/dev/null", O_RDONLY);  // kept across exec unless the restart closes it
    umask(077);                   // as the program narrows it at its start
    platform::linux_desktop::ExecRestarter restarter(022);
    restarter.restart({"korvane_unit_tests",
                       "--gtest_filter=ExecRestarter.TheNextRunIsThisProcessWithTheNoteAndOnlyTheStandardStreams"},
                      "ends=1;shown=main;helpers=;wait=0");
    _exit(99);
  }
  close(out[1]);
  std::string report;
  char buffer[4096];
  for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<std::size_t>(n));
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report;
  EXPECT_NE(report.find("pid=" + std::to_string(child) + " note=ends=1;shown=main;helpers=;wait=0\n"),
            std::string::npos)
      << report;
  // Just the listing's own descriptor.
  auto from = report.find("open=") + 5;
  auto open = report.substr(from, report.find('\n', from) - from);
  EXPECT_EQ(std::count(open.begin(), open.end(), ' '), 1) << report;
  EXPECT_NE(report.find("umask=022\n"), std::string::npos) << report;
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
  restarter.await_gone({child}, 5s);
  // Reaped: no longer a child to wait for.
  EXPECT_EQ(waitpid(child, nullptr, WNOHANG), -1);
}

}  // namespace
}  // namespace korvane::shell
