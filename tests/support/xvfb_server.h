#pragma once
// A private X server (Xvfb) for window tests: started on a free display number and stopped on
// destruction. Xvfb tells us it is ready by writing its display number to a pipe (-displayfd),
// so nothing waits on a clock.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace dl::test {

// Real-window tests run the real program in real time against fixed waits; under a sanitizer
// it runs several times slower and they time out at random, so they run in the plain build only
// (the game code they drive is covered headless under the sanitizers).
inline bool builtWithSanitizer() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#else
  return false;
#endif
}

class XvfbServer {
 public:
  // The program `name` (Xvfb by default) on PATH, or "" when it is not installed.
  static std::string findProgram(const std::string& name = "Xvfb") {
    const char* path = std::getenv("PATH");
    std::istringstream dirs(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(dirs, dir, ':')) {
      std::string candidate = dir + "/" + name;
      if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return "";
  }

  // Tries display numbers from `first` on whose socket and lock file are absent; null (with
  // `error`) when none could be started.
  static std::unique_ptr<XvfbServer> start(const std::string& program, std::string& error,
                                           int first = 87, int attempts = 40) {
    for (int n = first; n < first + attempts; ++n) {
      std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
      if (access(socket.c_str(), F_OK) == 0 || access(lock.c_str(), F_OK) == 0) continue;
      if (auto server = tryStart(program, n, error)) return server;
    }
    if (error.empty()) error = "no free display number";
    return nullptr;
  }

  ~XvfbServer() {
    kill(pid_, SIGTERM);
    int status = 0;
    waitpid(pid_, &status, 0);
  }

  std::string display() const { return ":" + std::to_string(number_); }

 private:
  XvfbServer(pid_t pid, int number) : pid_(pid), number_(number) {}

  static std::unique_ptr<XvfbServer> tryStart(const std::string& program, int n,
                                              std::string& error) {
    int fds[2];
    if (pipe(fds) != 0) return nullptr;
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);  // only the write end goes to Xvfb
    std::vector<std::string> args = {
        program,      ":" + std::to_string(n), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
        "-displayfd", std::to_string(fds[1])};
    std::vector<char*> argv;
    for (std::string& a : args)
      argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int err = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (err != 0) {
      close(fds[0]);
      error = "cannot start Xvfb";
      return nullptr;
    }
    // Ready when the number arrives; end of file means it gave up (display taken).
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n')
      number += c;
    close(fds[0]);
    if (number != std::to_string(n)) {
      kill(pid, SIGTERM);
      int status = 0;
      waitpid(pid, &status, 0);
      error = "Xvfb did not come up on :" + std::to_string(n);
      return nullptr;
    }
    return std::unique_ptr<XvfbServer>(new XvfbServer(pid, n));
  }

  pid_t pid_;
  int number_;
};

}  // namespace dl::test
