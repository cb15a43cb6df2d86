// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/interruption.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace kalderino {

namespace {

constexpr int kSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGALRM,   SIGUSR1,
                            SIGUSR2, SIGPIPE, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF};

// The handler reads only these: names copied into fixed arrays, published by the flags.
int file_folder = -1;
char file_name[NAME_MAX + 1];
std::atomic<bool> file_noted{false};
char folder_path[PATH_MAX];
std::atomic<bool> folder_noted{false};

sigset_t interruptions() {
  sigset_t set;
  sigemptyset(&set);
  for (const int s : kSignals) sigaddset(&set, s);
  return set;
}

// Copies `text` when it fits; the flag stays down otherwise.
void note(std::atomic<bool>& noted, char* into, std::size_t size, const char* text) {
  noted = false;
  if (text == nullptr || std::strlen(text) >= size) return;
  std::memcpy(into, text, std::strlen(text) + 1);
  noted = true;
}

extern "C" void on_interruption(int signal_number) {
  remove_leftovers_now();
  // Of a program that has cleaned up after itself, a core file (SIGQUIT, SIGXCPU) would show
  // only this handler; it would be one more file left behind.
  const rlimit no_core{0, 0};
  ::setrlimit(RLIMIT_CORE, &no_core);
  // The signal is blocked while its handler runs: raised again with its default action, it
  // ends the program as soon as the handler returns.
  struct sigaction usual {};
  usual.sa_handler = SIG_DFL;
  ::sigaction(signal_number, &usual, nullptr);
  ::raise(signal_number);
}

}  // namespace

void remove_leftovers_now() {
  if (file_noted) ::unlinkat(file_folder, file_name, 0);
  if (folder_noted) ::rmdir(folder_path);
}

void remove_leftovers_on_interruption() {
  struct sigaction handler {};
  handler.sa_handler = on_interruption;
  handler.sa_mask = interruptions();
  for (const int s : kSignals) {
    struct sigaction before {};
    ::sigaction(s, nullptr, &before);
    if (before.sa_handler != SIG_IGN) ::sigaction(s, &handler, nullptr);
  }
}

SignalsHeld::SignalsHeld() {
  const sigset_t set = interruptions();
  ::pthread_sigmask(SIG_BLOCK, &set, &before_);
}

SignalsHeld::~SignalsHeld() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void remove_file_on_interruption(int folder, const char* name) {
  file_folder = folder;
  note(file_noted, file_name, sizeof file_name, name);
}

void remove_folder_on_interruption(const char* path) {
  note(folder_noted, folder_path, sizeof folder_path, path);
}

}  // namespace kalderino
