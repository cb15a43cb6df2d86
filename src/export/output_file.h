// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kalderino {

// Writes the complete contents of one output: to standard output when name is "-", otherwise
// to the file name (its bytes as given, so a name that is not UTF-8 is kept exactly).
//
// A file is written to a temporary file in the same folder (one without a name where the file
// system can make one, so that SIGKILL leaves it behind only in the instant between naming the
// complete file and renaming it), synced, and renamed over the name only when every byte has
// arrived, so the name shows either its old contents or the new ones.
// A name whose last component is a symbolic link, a FIFO, a device, a socket or a folder is
// refused; links among the folders before it are followed. A file that is read-only (for us,
// or for everyone: root may write anything) is kept as the user asked unless force is set.
//
// Returns the reason of a failure, one line for "cannot write 'NAME': REASON"; then no new
// file is left behind and an existing one is as it was. A size limit (SIGXFSZ) and a closed
// pipe (SIGPIPE) come back as failures: the first call ignores both signals for the process.
std::optional<std::string> write_output(const std::string& name, std::string_view bytes,
                                        bool force = false);

}  // namespace kalderino
