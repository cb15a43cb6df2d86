// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <array>
#include <csignal>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The real kalderino-export (KALDERINO_EXPORT, named by the test target), started as a shell
// would start it: arguments as bytes, limits and descriptors set up in the child.
namespace kalderino {

struct ExportSetup {
  QString folder{};  // the working folder; empty: the test's own
  // RLIMIT_FSIZE in bytes with SIGXFSZ ignored, as after "trap '' XFSZ", so a write is cut as
  // by a disk that fills up; 0: none.
  rlim_t file_size_limit = 0;
  rlim_t memory_limit = 0;  // RLIMIT_AS in bytes; 0: none
  bool core_files = false;  // RLIMIT_CORE as high as it goes, as for a user who keeps them
  // Variables set on top of the test's own environment, or removed where there is no value.
  std::map<std::string, std::optional<std::string>> environment{};
  QString standard_output{};  // a file that takes standard output; empty: captured
  bool close_standard_output = false;
  // Standard output a terminal, read unchanged (raw mode) from its other end.
  bool terminal_output = false;
  // Called with the process id as soon as it runs, before its output is read.
  std::function<void(pid_t)> while_running{};
};

struct ExportRun {
  int status = -1;  // the exit status; -1 when a signal ended the program
  int signal = 0;   // that signal
  QByteArray out;
  QString err;
};

// The arguments as bytes, for a name that is not UTF-8.
inline ExportRun run_export_bytes(const std::vector<std::string>& args,
                                  const ExportSetup& setup = {}) {
  std::vector<std::string> argv_text = {KALDERINO_EXPORT};
  argv_text.insert(argv_text.end(), args.begin(), args.end());
  std::vector<char*> argv;
  argv.reserve(argv_text.size() + 1);
  for (std::string& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Made before fork: the child of a threaded process may only make async-signal-safe calls.
  std::vector<std::string> env_text;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    if (!setup.environment.contains(entry.substr(0, entry.find('=')))) env_text.push_back(entry);
  }
  for (const auto& [name, value] : setup.environment)
    if (value) env_text.push_back(name + "=" + *value);
  std::vector<char*> envp;
  envp.reserve(env_text.size() + 1);
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  const QByteArray folder = QFile::encodeName(setup.folder);
  const QByteArray standard_output = QFile::encodeName(setup.standard_output);

  std::array<int, 2> out{};
  std::array<int, 2> err{};
  if (setup.terminal_output) {
    EXPECT_EQ(::openpty(&out[0], &out[1], nullptr, nullptr, nullptr), 0);
    termios raw{};
    ::tcgetattr(out[1], &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(out[1], TCSANOW, &raw);
    ::fcntl(out[0], F_SETFD, FD_CLOEXEC);
    ::fcntl(out[1], F_SETFD, FD_CLOEXEC);
  } else {
    EXPECT_EQ(::pipe2(out.data(), O_CLOEXEC), 0);
  }
  EXPECT_EQ(::pipe2(err.data(), O_CLOEXEC), 0);
  const pid_t pid = ::fork();
  if (pid == 0) {
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) ::signal(s, SIG_DFL);
    if (!folder.isEmpty() && ::chdir(folder.constData()) != 0) ::_exit(127);
    if (setup.file_size_limit != 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlimit l{setup.file_size_limit, setup.file_size_limit};
      ::setrlimit(RLIMIT_FSIZE, &l);
    }
    if (setup.core_files) {
      rlimit l{};
      ::getrlimit(RLIMIT_CORE, &l);
      l.rlim_cur = l.rlim_max;
      ::setrlimit(RLIMIT_CORE, &l);
    }
    if (setup.memory_limit != 0) {
      const rlimit l{setup.memory_limit, setup.memory_limit};
      ::setrlimit(RLIMIT_AS, &l);
    }
    if (setup.close_standard_output) {
      ::close(STDOUT_FILENO);
    } else if (!standard_output.isEmpty()) {
      const int fd = ::open(standard_output.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
      if (fd < 0 || ::dup2(fd, STDOUT_FILENO) < 0) ::_exit(127);
    } else {
      ::dup2(out[1], STDOUT_FILENO);
    }
    ::dup2(err[1], STDERR_FILENO);
    ::execve(argv[0], argv.data(), envp.data());
    ::_exit(127);
  }
  ::close(out[1]);
  ::close(err[1]);
  if (setup.while_running) setup.while_running(pid);

  ExportRun run;
  QByteArray err_bytes;
  std::array<pollfd, 2> fds{{{out[0], POLLIN, 0}, {err[0], POLLIN, 0}}};
  while (fds[0].fd >= 0 || fds[1].fd >= 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) continue;  // EINTR
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      char buffer[65536];
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? run.out : err_bytes).append(buffer, n);
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
      }
    }
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) run.signal = WTERMSIG(status);
  run.err = QString::fromUtf8(err_bytes);
  return run;
}

inline ExportRun run_export(const QStringList& args, const ExportSetup& setup = {}) {
  std::vector<std::string> bytes;
  for (const QString& a : args) bytes.push_back(a.toStdString());
  return run_export_bytes(bytes, setup);
}

}  // namespace kalderino
