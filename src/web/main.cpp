// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled half of the web page: the window logic drawing through the rasteriser into a
// pixel buffer, handed to the page's script as plain C calls.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "raster/baked_glyph_source.h"
#include "raster/raster_canvas.h"
#include "sound/sound_texts.h"
#include "sound/tone.h"
#include "sound/tone_stream.h"
#include "views/caption_strip.h"
#include "views/window_size.h"
#include "window_logic/controls.h"
#include "window_logic/link.h"
#include "window_logic/window_logic.h"

namespace kalderino {
namespace {

// The window's backing image is as wide as its client area; the control panel covers what
// lies right of the drawing area, which the page does not show.
struct Page {
  explicit Page(std::string decimal_separator)
      : glyphs(raster::baked_faces()),
        canvas(raster::Pixels{reinterpret_cast<std::uint8_t*>(pixels.data()), kClientWidth * 4,
                              kClientWidth, kClientHeight},
               glyphs),
        logic(canvas, std::move(decimal_separator)) {}

  std::vector<std::uint32_t> pixels =
      std::vector<std::uint32_t>(kClientWidth * kClientHeight, 0xFFFFFFFFu);  // 0xAARRGGBB
  std::vector<std::uint32_t> rgba = std::vector<std::uint32_t>(kPictureWidth * kClientHeight);
  raster::BakedGlyphSource glyphs;
  raster::RasterCanvas canvas;
  WindowLogic logic;
  std::string fragment;
  Tone tone;
  std::optional<ToneSettings> tone_made;
  std::string sound_tip;
};

std::unique_ptr<Page> page;

// After every handler: the caption strip over the view, as the exporter draws it, and the
// drawing area in the byte order of an HTML canvas.
void finish() {
  draw_caption_strip(page->canvas, page->logic.fkt_text());
  std::uint32_t* out = page->rgba.data();
  for (int y = 0; y < kClientHeight; ++y) {
    const std::uint32_t* row = page->pixels.data() + y * kClientWidth;
    // 0xAARRGGBB to the bytes R, G, B, A of a little-endian word: red and blue change places.
    for (int x = 0; x < kPictureWidth; ++x) {
      const std::uint32_t p = row[x];
      *out++ = (p & 0xFF00FF00u) | (p >> 16 & 0xFFu) | (p & 0xFFu) << 16;
    }
  }
  page->fragment = fragment_text(page->logic.setting());
}

}  // namespace
}  // namespace kalderino

using kalderino::page;

extern "C" {

// Creates the window as the desktop does when it starts and is first shown.
EMSCRIPTEN_KEEPALIVE void kal_start(const char* decimal_separator) {
  page = std::make_unique<kalderino::Page>(decimal_separator);
  page->logic.Form_create();
  page->logic.Form_active();
  kalderino::finish();
}

// A control used: a button by its name, a radio group ("Reinzel", "Rbunt") with its item, the
// scroll bar ("SB_alpha") with its position. Returns 0 for a name it does not know.
EMSCRIPTEN_KEEPALIVE int kal_use(const char* control, int value) {
  const kalderino::Control* c = kalderino::find_control(control);
  kalderino::WindowLogic& logic = page->logic;
  if (c != nullptr && c->click != nullptr) {
    (logic.*(c->click))();
  } else if (c != nullptr && c->change != nullptr) {
    (logic.*(c->change))(value);
  } else {
    return 0;
  }
  kalderino::finish();
  return 1;
}

// Opens the setting a link names; one that cannot be read opens the start state. Returns
// whether it could be read.
EMSCRIPTEN_KEEPALIVE int kal_open(const char* fragment) {
  const std::optional<kalderino::Setting> setting = kalderino::parse_fragment(fragment);
  page->logic.open(setting.value_or(kalderino::Setting{}));
  kalderino::finish();
  return setting.has_value() ? 1 : 0;
}

// 0 Bfkt's caption, 1 L_Info, 2 L_Fkt_text, 3 the fragment of the picture on screen.
EMSCRIPTEN_KEEPALIVE const char* kal_text(int which) {
  switch (which) {
    case 0:
      return page->logic.bfkt_caption().c_str();
    case 1:
      return page->logic.info_caption().c_str();
    case 2:
      return page->logic.fkt_text().c_str();
    default:
      return page->fragment.c_str();
  }
}

// 0 the scroll bar's position, 1 the selected item of Reinzel, 2 that of Rbunt.
EMSCRIPTEN_KEEPALIVE int kal_value(int which) {
  const kalderino::ProgramState& s = page->logic.state();
  return which == 0 ? s.position : which == 1 ? s.reinzel_item : s.rbunt_item;
}

// The drawing area with its caption strip, 751 x 714 pixels of R, G, B, A bytes.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* kal_pixels() { return page->rgba.data(); }

EMSCRIPTEN_KEEPALIVE int kal_tooltip_count() {
  return static_cast<int>(kalderino::kControls.size());
}
EMSCRIPTEN_KEEPALIVE const char* kal_tooltip_control(int i) { return kalderino::kControls[i].id; }
EMSCRIPTEN_KEEPALIVE const char* kal_tooltip_text(int i) { return kalderino::kControls[i].tooltip; }

// The tone of what the page shows now, as the window plays it: the length of its loop (at
// kal_tone_rate samples a second), 0 when it is silent, -1 when it is the tone made last and
// `again` is 0, so that a change of view or colours does not restart it.
EMSCRIPTEN_KEEPALIVE int kal_tone(int waveform, int f1, int again) {
  if (std::find(kalderino::kFundamentals.begin(), kalderino::kFundamentals.end(), f1) ==
      kalderino::kFundamentals.end())
    return 0;
  const kalderino::ToneSettings wanted =
      kalderino::tone_settings(page->logic.state(), waveform != 0, f1);
  if (again == 0 && page->tone_made == wanted) return -1;
  page->tone_made = wanted;
  page->tone = kalderino::make_tone(wanted);
  return page->tone.gain == 0.0 ? 0 : static_cast<int>(page->tone.samples.size());
}
EMSCRIPTEN_KEEPALIVE const float* kal_tone_samples() { return page->tone.samples.data(); }
EMSCRIPTEN_KEEPALIVE int kal_tone_rate() { return kalderino::kSampleRate; }
// The samples over which one tone gives way to the next, as on the desktop.
EMSCRIPTEN_KEEPALIVE int kal_tone_crossfade() {
  return static_cast<int>(kalderino::ToneStream::kCrossfade);
}

EMSCRIPTEN_KEEPALIVE int kal_fundamental_count() {
  return static_cast<int>(kalderino::kFundamentalChoices.size());
}
EMSCRIPTEN_KEEPALIVE int kal_fundamental(int i) { return kalderino::kFundamentalChoices[i].f1; }
EMSCRIPTEN_KEEPALIVE const char* kal_fundamental_label(int i) {
  return kalderino::kFundamentalChoices[i].label;
}
EMSCRIPTEN_KEEPALIVE const char* kal_fundamental_tip(int i) {
  return kalderino::kFundamentalChoices[i].tip;
}

// 0 the tooltip without audio output, 1 and 2 the headings of the context menu, 3 and 4 the
// partial sum's label and tooltip there, 5 and 6 those of the waveform.
EMSCRIPTEN_KEEPALIVE const char* kal_sound_text(int which) {
  constexpr std::array<const char*, 7> kTexts{
      kalderino::kNoAudioDeviceTip, kalderino::kFundamentalHeading, kalderino::kSourceHeading,
      kalderino::kPartialSumLabel,  kalderino::kPartialSumTip,      kalderino::kWaveformLabel,
      kalderino::kWaveformTip};
  return kTexts[which];
}

// The tone button's tooltip: what it plays, with the page's shortcut.
EMSCRIPTEN_KEEPALIVE const char* kal_sound_tip(int playing, int waveform, int f1) {
  page->sound_tip =
      kalderino::sound_tip(playing != 0, waveform != 0, f1, kalderino::kPageSoundShortcutText);
  return page->sound_tip.c_str();
}
}
