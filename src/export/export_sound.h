// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "export/export_args.h"

namespace kalderino {

// The tone as a complete WAV file: 16-bit PCM, mono, kSampleRate. It holds whole loops only,
// so it can itself be looped without a seam.
std::string wav_file(const SoundRequest& r);

}  // namespace kalderino
