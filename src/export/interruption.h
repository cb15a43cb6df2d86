// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <signal.h>

namespace kalderino {

// Every signal that ends a program by default (Ctrl+C and Ctrl+\, kill, a closed terminal, a
// timer, a CPU limit) ends it as usual, with the status of that signal but without a core
// file, and first removes what it has only half made: the temporary file of an output where it
// has a name, and the runtime folder that stands in while Qt starts. A signal the caller
// ignores stays ignored.
void remove_leftovers_on_interruption();

// Removes them at once, for a program that cannot end in the usual way; async-signal-safe.
void remove_leftovers_now();

// While a SignalsHeld lives, those signals wait: what is made and what is noted for removal
// change together.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The file `name` in the open folder `folder` is removed on interruption; nullptr forgets it.
void remove_file_on_interruption(int folder, const char* name);

// The empty folder `path` is removed on interruption; nullptr forgets it.
void remove_folder_on_interruption(const char* path);

}  // namespace kalderino
