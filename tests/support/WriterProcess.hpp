// A process that the crash tests start and kill: it prints one number a line
// on its standard output (what it has made durable so far), and the test
// kills it with SIGKILL at a moment of its choosing. A line the kill cut
// short is not a number the process printed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace CornTest {

// A count from the environment (the crash tests' CORN_*_KILLS and seed), or
// `fallback` when unset or empty.
inline unsigned long envNumber(const char* name, unsigned long fallback) {
  const char* v = std::getenv(name);
  return v && *v ? std::strtoul(v, nullptr, 10) : fallback;
}

class WriterProcess {
 public:
  // Starts `command` (the program first); started() says whether it ran.
  explicit WriterProcess(std::vector<std::string> command) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : command) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    out_ = fds[0];
  }
  ~WriterProcess() {
    kill();
    if (out_ >= 0) ::close(out_);
  }
  WriterProcess(const WriterProcess&) = delete;
  WriterProcess& operator=(const WriterProcess&) = delete;

  bool started() const { return pid_ > 0; }

  // Waits up to `timeoutMs` for the next output; false when none came.
  bool waitForOutput(int timeoutMs) {
    pollfd p{out_, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return false;
    drain();
    return true;
  }

  // Kills the process, reads what it printed before, and returns how it
  // ended (waitpid's status).
  int kill() {
    if (pid_ <= 0) return status_;
    ::kill(pid_, SIGKILL);
    while (::waitpid(pid_, &status_, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    drain();
    return status_;
  }

  // Every whole line printed so far, as numbers, in order.
  const std::vector<int>& printed() const { return printed_; }

 private:
  void drain() {
    char buffer[4096];
    int flags = ::fcntl(out_, F_GETFL);
    ::fcntl(out_, F_SETFL, flags | O_NONBLOCK);
    ssize_t n;
    while ((n = ::read(out_, buffer, sizeof buffer)) > 0) {
      for (ssize_t i = 0; i < n; ++i) {
        if (buffer[i] == '\n') {
          printed_.push_back(std::stoi(partial_));
          partial_.clear();
        } else {
          partial_ += buffer[i];
        }
      }
    }
    ::fcntl(out_, F_SETFL, flags);
  }

  pid_t pid_ = -1;
  int out_ = -1;
  int status_ = 0;
  std::vector<int> printed_;
  std::string partial_;
};

}  // namespace CornTest
