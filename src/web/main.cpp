// SPDX-License-Identifier: GPL-3.0-or-later
// The compiled half of the web page: the window logic drawing through the rasteriser into a
// pixel buffer, handed to the page's script as plain C calls.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/catalogue.h"
#include "model/escaped_text.h"
#include "model/number_text.h"
#include "raster/baked_glyph_source.h"
#include "raster/raster_canvas.h"
#include "sound/sound_texts.h"
#include "sound/tone.h"
#include "sound/tone_stream.h"
#include "views/window_size.h"
#include "window_logic/controls.h"
#include "window_logic/json_writer.h"
#include "window_logic/link.h"
#include "window_logic/window_logic.h"

namespace kalderino {
namespace {

// The drawing area with its caption strip, drawn in the byte order of an HTML canvas so that
// the canvas takes the pixels as they are. The window's backing image is wider, but everything
// right of the drawing area lies under the control panel, and the rasteriser clips every pixel
// it sets, so what lies inside is the same. At a device pixel ratio other than 1 it has the
// device pixels the window's drawing area has at that ratio.
struct Page {
  explicit Page(std::string_view decimal_separator)
      : canvas(surface(), glyphs),
        logic(canvas, raster::drawn_decimal_separator(decimal_separator)) {}

  raster::Pixels surface() {
    const int width = device_extent(kPictureWidth, ratio);
    const int height = device_extent(kPictureHeight, ratio);
    pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFFFFFFFFu);
    return {reinterpret_cast<std::uint8_t*>(pixels.data()), width * 4, width, height,
            raster::Channels::rgba};
  }

  double ratio = 1.0;
  std::vector<std::uint32_t> pixels;
  raster::BakedGlyphSource glyphs;
  raster::RasterCanvas canvas;
  WindowLogic logic;
  std::string fragment;
  Tone tone;
  std::optional<ToneSettings> tone_made;
  std::string sound_tip;
  std::string text;  // the last text asked for, kept until the next
};

std::unique_ptr<Page> page;

// Text from the page arrives here, written by the script with its length in bytes beside it:
// nothing of it is read as a C string (a NUL in an address would end it early), and nothing
// longer than this, which is more than any setting's fragment needs, reaches the compiled code.
std::array<char, 256> input;

// The text of that length in the input, or nothing for a length it cannot hold.
std::optional<std::string_view> input_text(int length) {
  if (length < 0 || static_cast<std::size_t>(length) > input.size()) return std::nullopt;
  return std::string_view(input.data(), static_cast<std::size_t>(length));
}

// The texts of every row of the table of controls in the page's language, in the table's order;
// the rest of each row the page's script knows from the description of the interface. A screen
// reader reads a tooltip's formulas in words; the tooltips of the page's own controls hold none
// and are read as they stand.
std::string control_texts_json() {
  JsonWriter out;
  out.begin_array();
  for (const Control& c : kControls)
    out.begin_object()
        .member("caption", tr(c.caption))
        .member("tooltip", tr(c.tooltip))
        .member("spokenName", tr(c.spoken_name))
        .member("spokenTooltip", page_only(c.role) ? std::string() : spoken(tr(c.tooltip)))
        .end_object();
  out.end_array();
  return out.text();
}

// The texts of the tone control as a JSON object.
std::string sound_texts_json() {
  JsonWriter out;
  out.begin_object()
      .member("noDevice", tr(kNoAudioDeviceTip))
      .member("fundamentalHeading", tr(kFundamentalHeading))
      .member("sourceHeading", tr(kSourceHeading))
      .member("partialSumLabel", tr(kPartialSumLabel))
      .member("partialSumTip", tr(kPartialSumTip))
      .member("waveformLabel", tr(kWaveformLabel))
      .member("waveformTip", tr(kWaveformTip))
      .key("fundamentals")
      .begin_array();
  for (const FundamentalChoice& c : kFundamentalChoices)
    out.begin_object()
        .member("f1", c.f1)
        .member("label", tr(c.label))
        .member("tip", tr(c.tip))
        .end_object();
  out.end_array().end_object();
  return out.text();
}

// The picture on screen in words, as a JSON object of PictureWords' fields and its name.
std::string picture_words_json() {
  const PictureWords w = page->logic.picture_words();
  JsonWriter out;
  out.begin_object()
      .member("view", w.view)
      .member("title", w.title)
      .member("state", w.state)
      .member("name", w.name())
      .member("description", w.description)
      .end_object();
  return out.text();
}

// The shown view's table as {"leftHead", "rightHead", "rows": [[left, right], ...], "said":
// [[left, right], ...]}, the rows as the picture prints them and as a screen reader should say
// them, or null while the view prints none.
std::string table_json() {
  const std::optional<ReaderTable> t = page->logic.table();
  JsonWriter out;
  if (!t) return out.null().text();
  out.begin_object()
      .member("leftHead", t->left_head)
      .member("rightHead", t->right_head)
      .key("rows")
      .begin_array();
  for (const auto& [left, right] : t->rows) out.begin_array().value(left).value(right).end_array();
  out.end_array().key("said").begin_array();
  for (const auto& [left, right] : t->rows)
    out.begin_array().value(spoken(left)).value(spoken(right)).end_array();
  out.end_array().end_object();
  return out.text();
}

// The page's own texts, which no control of the table holds, in the chosen language, and
// every language under its own name for the switch between them.
std::string page_texts_json() {
  JsonWriter out;
  out.begin_object()
      .member("title", tr(kBanner))
      .member("copied", tr("Zahlen in die Zwischenablage kopiert"))
      .member("picture", tr("Bild"))
      .member("controls", tr("Bedienung"))
      .member("numbers", tr("Zahlen des Bildes"))
      .key("languages")
      .begin_array();
  for (const std::string_view code : kalderino::languages())
    out.begin_object().member("code", code).member("name", language_name(code)).end_object();
  out.end_array().end_object();
  return out.text();
}

// The row of the table at `row`, or nullptr.
const Control* control_at(int row) {
  return row >= 0 && static_cast<std::size_t>(row) < kControls.size()
             ? &kControls[static_cast<std::size_t>(row)]
             : nullptr;
}

// After every handler, which has drawn the picture: the link to it.
void finish() { page->fragment = fragment_text(page->logic.setting()); }

// The glyph tables handed in so far, ascending by ratio, and their bytes, kept as long as the
// page lives, since the faces read from them point into them.
struct HandedTables {
  std::deque<std::vector<std::uint8_t>> bytes;
  std::vector<raster::GlyphTable> tables;
};
HandedTables handed;

std::uint8_t* handed_table(double ratio, std::size_t length) {
  std::vector<std::uint8_t>& bytes = handed.bytes.emplace_back(length);
  const auto at = std::find_if(handed.tables.begin(), handed.tables.end(),
                               [&](const raster::GlyphTable& t) { return t.ratio > ratio; });
  handed.tables.insert(at, {ratio, bytes});
  return bytes.data();
}

}  // namespace

// The page's letters are those its script has handed in.
std::span<const raster::GlyphTable> raster::glyph_tables() { return handed.tables; }
}  // namespace kalderino

using kalderino::page;

// Every function takes and gives plain numbers and pointers; text from the page comes through
// the input (kal_input), given by its length in bytes.
extern "C" {

EMSCRIPTEN_KEEPALIVE char* kal_input() { return kalderino::input.data(); }
EMSCRIPTEN_KEEPALIVE int kal_input_capacity() { return static_cast<int>(kalderino::input.size()); }

// Creates the window as the desktop does when it starts and is first shown, with the user's
// decimal separator for the phase column.
EMSCRIPTEN_KEEPALIVE void kal_start(int separator_length) {
  page = std::make_unique<kalderino::Page>(
      std::string(kalderino::input_text(separator_length).value_or(".")));
  page->logic.Form_create();
  page->logic.Form_active();
  kalderino::finish();
}

// A control of the table used, named by its id: a button, a radio group with its item or the
// scroll bar with its position. Returns 0 for a control whose handler the page holds itself.
EMSCRIPTEN_KEEPALIVE int kal_use(int id_length, int value) {
  const std::optional<std::string_view> id = kalderino::input_text(id_length);
  const kalderino::Control* c = id ? kalderino::find_control(*id) : nullptr;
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

// The firing angle in motion (WindowLogic::play_start, play_step), on the page's clock in
// milliseconds: each gives the wait for the next step.
EMSCRIPTEN_KEEPALIVE int kal_play_start(double now_ms) { return page->logic.play_start(now_ms); }
EMSCRIPTEN_KEEPALIVE int kal_play_step(double now_ms) {
  const int wait = page->logic.play_step(now_ms);
  kalderino::finish();
  return wait;
}

// Opens the setting a link names; one that cannot be read, or is too long for the input,
// opens the start state. Returns whether it could be read.
EMSCRIPTEN_KEEPALIVE int kal_open(int fragment_length) {
  const std::optional<std::string_view> fragment = kalderino::input_text(fragment_length);
  const std::optional<kalderino::Setting> setting =
      fragment ? kalderino::parse_fragment(*fragment) : std::nullopt;
  page->logic.open(setting.value_or(kalderino::Setting{}));
  kalderino::finish();
  return setting.has_value() ? 1 : 0;
}

// The code of the language the program speaks that one of the user's languages asks for
// ("en-GB" and "EN" ask for "en"), or "" for one it does not speak or too long for the input.
// The page asks for its languages one at a time, so that a list of any length fits.
EMSCRIPTEN_KEEPALIVE const char* kal_spoken_language(int tag_length) {
  const std::optional<std::string_view> tag = kalderino::input_text(tag_length);
  const std::string_view code = tag ? kalderino::spoken_language(*tag) : std::string_view();
  return code.empty() ? "" : code.data();  // the codes are the catalogues' C strings
}

// Chooses the language of every text, a code of kal_spoken_language; an empty one keeps German.
// Called before kal_start, since each text is made in the language of its moment. Gives the
// language's code.
EMSCRIPTEN_KEEPALIVE const char* kal_language(int code_length) {
  kalderino::set_language(kalderino::input_text(code_length).value_or(""));
  return kalderino::language().data();
}

EMSCRIPTEN_KEEPALIVE const char* kal_page_texts() {
  static const std::string texts = kalderino::page_texts_json();
  return texts.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* kal_control_texts() {
  static const std::string texts = kalderino::control_texts_json();
  return texts.c_str();
}

// The caption that the output at `row` of the table shows now, or nullptr for another row.
EMSCRIPTEN_KEEPALIVE const char* kal_output(int row) {
  const kalderino::Control* c = kalderino::control_at(row);
  return c != nullptr && c->output != nullptr ? (page->logic.*(c->output))().c_str() : nullptr;
}

// The item or position that the control at `row` of the table shows now, or -1 for a row that
// shows none.
EMSCRIPTEN_KEEPALIVE int kal_shown(int row) {
  const kalderino::Control* c = kalderino::control_at(row);
  return c != nullptr && c->shows != nullptr ? page->logic.state().*(c->shows) : -1;
}

// The fragment of the picture on screen.
EMSCRIPTEN_KEEPALIVE const char* kal_fragment() { return page->fragment.c_str(); }
EMSCRIPTEN_KEEPALIVE const char* kal_picture_words() {
  page->text = kalderino::picture_words_json();
  return page->text.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* kal_table() {
  page->text = kalderino::table_json();
  return page->text.c_str();
}
// The picture's numbers, tab-separated for a spreadsheet.
EMSCRIPTEN_KEEPALIVE const char* kal_numbers_text() {
  page->text = page->logic.numbers_text();
  return page->text.c_str();
}
// What a screen reader announces once the controls have rested, empty for nothing new; the
// time they must rest, in milliseconds.
EMSCRIPTEN_KEEPALIVE const char* kal_settled() {
  page->text = page->logic.settled().announcement;
  return page->text.c_str();
}
EMSCRIPTEN_KEEPALIVE int kal_settle_ms() { return kalderino::kSettleMilliseconds; }
// What a screen reader says for a control of the table, named by its id; empty for an id the
// table does not have.
EMSCRIPTEN_KEEPALIVE const char* kal_spoken_name(int id_length) {
  const std::optional<std::string_view> id = kalderino::input_text(id_length);
  const kalderino::Control* c = id ? kalderino::find_control(*id) : nullptr;
  page->text = c ? page->logic.spoken_name(*c) : std::string();
  return page->text.c_str();
}
// The firing angle as a screen reader says the scroll bar's value.
EMSCRIPTEN_KEEPALIVE const char* kal_angle_text() {
  page->text = kalderino::angle_text(page->logic.state().position);
  return page->text.c_str();
}

// Room for the letters of `ratio`, the `length` bytes of its glyph table, which the page's
// script writes into it at once, before anything else runs: each ratio's letters arrive in a
// block of the page's file of their own, after the code. nullptr for a ratio that has its
// letters already or a length below zero.
EMSCRIPTEN_KEEPALIVE std::uint8_t* kal_glyph_table(double ratio, int length) {
  if (length < 0 || kalderino::raster::has_glyph_table(ratio)) return nullptr;
  return kalderino::handed_table(ratio, static_cast<std::size_t>(length));
}

// Draws from now on at `ratio` device pixels to a pixel, one whose letters the page has handed
// in (others are refused with 0), and draws the picture on screen anew at it unless `redraw` is
// 0 (the page chooses its ratio before it opens its first setting, which draws anyway).
EMSCRIPTEN_KEEPALIVE int kal_ratio(double ratio, int redraw) {
  if (!kalderino::raster::has_glyph_table(ratio)) return 0;
  if (ratio != page->ratio) {
    page->ratio = ratio;
    page->glyphs = kalderino::raster::BakedGlyphSource(ratio);
    page->canvas.retarget(page->surface(), page->glyphs, ratio);
    if (redraw != 0) {
      page->logic.redraw();
      kalderino::finish();
    }
  }
  return 1;
}

// The drawing area with its caption strip as R, G, B, A bytes, kal_picture_width() x
// kal_picture_height() device pixels.
EMSCRIPTEN_KEEPALIVE const std::uint32_t* kal_pixels() { return page->pixels.data(); }
EMSCRIPTEN_KEEPALIVE int kal_picture_width() {
  return kalderino::device_extent(kalderino::kPictureWidth, page->ratio);
}
EMSCRIPTEN_KEEPALIVE int kal_picture_height() {
  return kalderino::device_extent(kalderino::kPictureHeight, page->ratio);
}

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

// The texts of the tone button's menu and tooltip without audio output, with the fundamentals.
EMSCRIPTEN_KEEPALIVE const char* kal_sound_texts() {
  static const std::string texts = kalderino::sound_texts_json();
  return texts.c_str();
}

// The tone button's tooltip: what it plays, with the page's shortcut.
EMSCRIPTEN_KEEPALIVE const char* kal_sound_tip(int playing, int waveform, int f1) {
  page->sound_tip =
      kalderino::sound_tip(playing != 0, waveform != 0, f1, kalderino::kPageSoundShortcutText);
  return page->sound_tip.c_str();
}
}
