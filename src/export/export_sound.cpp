// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_sound.h"

#include <cstdint>

#include "model/program_state.h"
#include "sound/tone.h"

namespace kalderino {

namespace {

void put_le(std::string& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFFU);
}

}  // namespace

std::string wav_file(const SoundRequest& r) {
  const ProgramState s = chosen_state(r.function, r.alpha_deg, r.n, false);
  const Tone tone = make_tone(tone_settings(s, r.waveform, r.f1));

  constexpr std::uint32_t kBytesPerSample = 2;
  const std::uint32_t count = static_cast<std::uint32_t>(r.seconds) * kSampleRate;
  const std::uint32_t data_size = count * kBytesPerSample;
  std::string out;
  out.reserve(44 + data_size);
  out += "RIFF";
  put_le(out, 36 + data_size, 4);
  out += "WAVEfmt ";
  put_le(out, 16, 4);  // size of the format chunk
  put_le(out, 1, 2);   // PCM
  put_le(out, 1, 2);   // mono
  put_le(out, kSampleRate, 4);
  put_le(out, kSampleRate * kBytesPerSample, 4);  // bytes per second
  put_le(out, kBytesPerSample, 2);                // bytes per frame
  put_le(out, 16, 2);                             // bits per sample
  out += "data";
  put_le(out, data_size, 4);
  // A second is a whole number of loops at every fundamental.
  for (std::uint32_t i = 0; i < count; ++i)
    put_le(out, static_cast<std::uint16_t>(pcm16(tone.samples[i % tone.samples.size()])), 2);
  return out;
}

}  // namespace kalderino
