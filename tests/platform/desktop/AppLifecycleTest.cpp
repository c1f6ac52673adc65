// The app's lifecycle: going to the background and back (focus, minimising),
// the exit signals, and the exit status of a bad command line, the last two
// against the corn executable itself.
#include <SDL2/SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/Scene.hpp"
#include "platform/desktop/DesktopHost.hpp"
#include "platform/prefs/Preferences.hpp"
#include "platform/prefs/PrefsTestSupport.hpp"

// POSIX leaves this declaration to the program. It must stay outside the unnamed namespace, where
// it would declare a different variable and not the process environment.
extern char** environ;

namespace {

using namespace Platform;
using namespace Platform::Desktop;
using PrefsTest::readFile;
using PrefsTest::TempFolder;
using PrefsTest::writeFile;

// SDL copies the event into its queue, so the local may go out of scope. The host sees it in its
// next frame, which is why the tests step a frame before they check anything.
void pushWindowEvent(uint8_t event) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = event;
  SDL_PushEvent(&e);
}

TEST(AppLifecycle, GoingToTheBackgroundSavesAndPausesTheSoundUntilItReturns) {
  TempFolder tmp;
  DesktopOptions options;
  options.headless = true;
  options.width = 64;
  options.height = 64;
  DesktopHost host(options);
  ASSERT_TRUE(host.start());
  Scene scene;
  host.attach(scene);
  Preferences::open(tmp.path());

  const struct {
    uint8_t leave, back;
  } ways[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
      {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
  };
  // Rises to 1 and then 2, so the file must hold this round's value: a constant would let the
  // second round pass on what the first had saved.
  int level = 0;
  for (const auto& way : ways) {
    Preferences::setInt("level", ++level);
    pushWindowEvent(way.leave);
    ASSERT_TRUE(host.frame(0.01f));
    EXPECT_TRUE(host.inBackground());
    EXPECT_TRUE(host.audio().outputPaused());
    EXPECT_FALSE(Preferences::store().hasUnsavedChanges());
    // The search text includes the space after the colon, so it depends on how the store formats
    // its JSON.
    EXPECT_NE(readFile(tmp / "preferences.json").find("\"level\": " + std::to_string(level)),
              std::string::npos);

    pushWindowEvent(way.back);
    ASSERT_TRUE(host.frame(0.01f));
    EXPECT_FALSE(host.inBackground());
    EXPECT_FALSE(host.audio().outputPaused());
  }
  // Minimised and unfocused at once: back only when both have returned.
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  // All three events are handled in one frame. The restore cancels the minimise, but the focus is
  // still lost, so the sound must stay paused.
  pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  pushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  host.frame(0.01f);
  EXPECT_TRUE(host.audio().outputPaused());
  pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  host.frame(0.01f);
  EXPECT_FALSE(host.audio().outputPaused());
  // The scene is declared after the host and is destroyed before it, so the host has to let go of
  // it first.
  host.detach();
  // The preferences are shared by the whole process: close them while the temporary folder still
  // exists and before another test opens its own.
  Preferences::close();
}

// A corn process with its output and error lines collected.
class Corn {
 public:
  // Taken by value because the program path is inserted and spawn wants writable char pointers.
  // The vector must not change once argv points into its strings.
  explicit Corn(std::vector<std::string> args) {
    args.insert(args.begin(), CORN_EXECUTABLE);
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    // Close-on-exec keeps the raw pipe ends out of the child; the copy made by dup2 as its stderr
    // does not carry the flag. If the pipe fails, both members stay -1 and the destructor does
    // nothing.
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    // posix_spawn returns an error number instead of setting errno, and the pid is unspecified
    // after a failure, hence the reset to -1.
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    err_ = fds[0];
  }
  ~Corn() {
    // Ends and reaps a child that outlived its test. After a successful wait() the pid is -1, so a
    // number the system has since given to another process is not killed.
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (err_ >= 0) ::close(err_);
  }

  pid_t pid() const { return pid_; }

  // Waits for the end; the waitpid status, or -1 after `seconds`.
  int wait(int seconds) {
    int status = 0;
    // Polls every 10 ms, so wait(30) makes up to 3000 tries. WNOHANG returns 0 while the child
    // still runs.
    for (int i = 0; i < seconds * 100; ++i) {
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return status;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The pid is kept on a timeout, which leaves the child for the destructor to kill.
    return -1;
  }
  // Everything written to stderr (after the end).
  std::string errors() {
    std::string out;
    char buffer[4096];
    ssize_t n;
    // Reads until end of file, which comes when no process holds the write end. The constructor
    // closed the parent's copy; with a child still running this would block.
    while ((n = ::read(err_, buffer, sizeof buffer)) > 0)
      out.append(buffer, static_cast<size_t>(n));
    return out;
  }

 private:
  pid_t pid_ = -1;
  int err_ = -1;
};

TEST(AppLifecycle, SigtermAndSigintEndTheRunNormallyWithTheRecordSaved) {
  // The record is stored as one string value within the preferences JSON, so its own quotes are
  // escaped on disk.
  const std::string record = R"({"level":4,"totalStars":1,"money":20,"lastEarned":5,"keys":2})";
  for (int signal : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(signal);
    TempFolder tmp;
    nlohmann::json seeded = {{"PlayerData", record}, {"sound", 0}};
    writeFile(tmp / "preferences.json", seeded.dump());
    Corn corn({"--headless", "--size", "64x64", "--fixed-dt", "0.0166667", "--data-dir",
               tmp.path().string()});
    // Also guards the kill below: after a failed spawn the pid is -1, and kill with -1 signals
    // every process the user may signal.
    ASSERT_GT(corn.pid(), 0);
    // The store takes its lock when it opens, before the first frame.
    for (int i = 0; i < 2000 && !std::filesystem::exists(tmp / "preferences.lock"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // The lock shows up before the first frame, so this pause gives the run time to get into its
    // frame loop before the signal arrives.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_EQ(::kill(corn.pid(), signal), 0);
    int status = corn.wait(30);
    ASSERT_NE(status, -1) << "corn did not end";
    // A process that dies from the signal's default action does not count as exited; this holds
    // when corn leaves through its own exit path.
    EXPECT_TRUE(WIFEXITED(status)) << "ended by the signal itself: " << status;
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // With exceptions off, broken JSON gives a discarded value, which fails the comparison below
    // instead of throwing.
    nlohmann::json onDisk = nlohmann::json::parse(readFile(tmp / "preferences.json"), nullptr,
                                                  /*allow_exceptions=*/false);
    EXPECT_EQ(onDisk, seeded);
    // A leftover such as a half-written temporary file would carry the preferences name plus a
    // suffix. The trailing dot keeps the real file and the lock out of the match.
    for (const auto& e : std::filesystem::directory_iterator(tmp.path())) {
      EXPECT_FALSE(e.path().filename().string().starts_with("preferences.json.")) << e.path();
    }
    // The lock went with the process: the next run owns the folder.
    PreferenceStore next;
    EXPECT_EQ(next.open(tmp.path()), PreferenceStore::Mode::Owner);
  }
}

TEST(AppLifecycle, ABadCommandLineGivesOneLineNamingTheFlagAndStatus2) {
  TempFolder tmp;
  // A plain file to offer where a folder is needed; nothing can be created beneath it either, as
  // the "/sub" case tries.
  writeFile(tmp / "file", "x");
  const std::string file = (tmp / "file").string();
  // 1e-40 is above zero but below the smallest normal float. In the last case --content takes the
  // word "--data-dir" as its value, so the second --data-dir gets "D" and the error must name
  // --content.
  const struct {
    std::vector<std::string> args;
    const char* flag;
  } cases[] = {
      {{"--frames", "0"}, "--frames"},
      {{"--fixed-dt", "1e-40"}, "--fixed-dt"},
      {{"--analytics-url", "ftp://collector.example/c"}, "--analytics-url"},
      {{"--content", (tmp / "missing").string()}, "--content"},
      {{"--content", file}, "--content"},
      {{"--data-dir", file}, "--data-dir"},
      {{"--data-dir", file + "/sub"}, "--data-dir"},
      {{"--headless", "--frames", "3", "--content", "--data-dir", "--data-dir", "D"}, "--content"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.back());
    Corn corn(c.args);
    int status = corn.wait(30);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 2);
    std::string errors = corn.errors();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    EXPECT_NE(errors.find(c.flag), std::string::npos) << errors;
  }
  // "D" is relative to the working directory, which the child shares with this test, so a store
  // opened by the last case would show up here.
  EXPECT_FALSE(std::filesystem::exists("D")) << "no store was opened for a bad command line";
}

}  // namespace
