// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/tone_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/program_state.h"

namespace kalderino {
namespace {

Tone tone_at(int type, int position, int summind, int f1 = 50) {
  ProgramState s;
  init_on_create(s);
  set_position(s, position);
  return make_tone({type, s.alpha, position, summind, false, f1});
}

std::vector<float> take(ToneStream& stream, std::size_t count) {
  std::vector<float> out(count);
  stream.fill(out);
  return out;
}

float largest_step(const std::vector<float>& x) {
  float step = 0.0F;
  for (std::size_t i = 1; i < x.size(); ++i) step = std::max(step, std::fabs(x[i] - x[i - 1]));
  return step;
}

// The loop as it should sound from stream sample `start` on, whatever was played before.
void expect_loop_in_phase(const std::vector<float>& out, std::size_t start, const Tone& tone) {
  for (std::size_t i = start; i < out.size(); ++i)
    ASSERT_EQ(out[i], tone.samples[i % tone.samples.size()]) << "sample " << i;
}

constexpr std::size_t kFade = ToneStream::kCrossfade;

// Within a crossfade a step is the weighted steps of the two loops plus the change of weight,
// 1 / kFade, times their difference, at most twice the peak of 0.5. A click is a step of the
// order of the peak itself.
constexpr float kFadeAllowance = 1.0F / static_cast<float>(kFade);

TEST(ToneStream, FadesInFromSilenceAndLoopsInPhase) {
  const Tone tone = tone_at(1, 90, 30);
  ToneStream stream;
  EXPECT_TRUE(stream.silent());
  stream.play(tone);
  EXPECT_FALSE(stream.silent());
  const std::vector<float> out = take(stream, 5 * tone.samples.size());
  EXPECT_LT(std::fabs(out[0]), 0.001F);
  EXPECT_LE(largest_step(out), largest_step(tone.samples) + kFadeAllowance);
  expect_loop_in_phase(out, kFade, tone);
}

TEST(ToneStream, ChangesWithoutAClickAndEndsOnTheLatestTone) {
  // The fundamental alone against the partial sum up to 30 and the sharp edge at 150 degrees:
  // at any instant the two differ by up to a full peak.
  const Tone first = tone_at(2, 0, 1);
  const Tone second = tone_at(1, 90, 30);
  const Tone third = tone_at(1, 150, 30);
  ToneStream stream;
  stream.play(first);
  std::vector<float> out = take(stream, 1000);  // the switch falls inside the loop
  stream.play(second);
  std::vector<float> more = take(stream, kFade / 2);
  stream.play(third);  // while the first change still fades: it follows once that is done
  out.insert(out.end(), more.begin(), more.end());
  more = take(stream, 6 * first.samples.size());
  out.insert(out.end(), more.begin(), more.end());

  const float allowed = std::max(
      {largest_step(first.samples), largest_step(second.samples), largest_step(third.samples)});
  EXPECT_LE(largest_step(out), allowed + kFadeAllowance);
  expect_loop_in_phase(out, 1000 + 2 * kFade, third);
}

TEST(ToneStream, FadesOutToSilence) {
  ToneStream stream;
  stream.play(tone_at(1, 60, 5, 400));
  take(stream, 3000);
  stream.play(tone_at(1, 60, 0, 400));  // n = 0: nothing audible
  const std::vector<float> out = take(stream, 3000);
  EXPECT_TRUE(stream.silent());
  EXPECT_TRUE(std::all_of(out.begin() + kFade, out.end(), [](float v) { return v == 0.0F; }));
  EXPECT_LE(largest_step(out), largest_step(tone_at(1, 60, 5, 400).samples) + kFadeAllowance);
}

}  // namespace
}  // namespace kalderino
