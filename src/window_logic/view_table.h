// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "model/catalogue.h"
#include "model/fourier.h"
#include "model/number_text.h"
#include "model/picture_names.h"
#include "model/program_state.h"
#include "views/canvas.h"
#include "views/even_odd_view.h"
#include "views/function_view.h"
#include "views/palette.h"
#include "views/power_view.h"
#include "views/spectrum_view.h"

namespace kalderino {

// The views, in the order of their rows in kViews.
enum class View : std::uint8_t { function, even_odd, spectrum, power };

// What a view is drawn from: the state, the last preparation, the colours, and the user's
// decimal separator for the numbers that follow the desktop's.
struct ViewInput {
  const ProgramState& state;
  const FourierModel& model;
  const Palette& palette;
  std::string_view decimal_separator;
};

// The numbers of a picture as tab-separated lines for a spreadsheet, a header with the units
// first, every number with the digits the picture prints and the user's decimal separator;
// where the picture prints no number, the cell stays empty (window_logic/picture_text.cpp).
// Of a view without a table: function, firing angle, n, k and F eff of the caption strip.
std::string caption_numbers(const ViewInput& in);
// Of the coefficient table: n and the table's two quantities, a line per row.
std::string table_numbers(const ViewInput& in);
// Of the power table: each quantity's name, symbol, number and unit, a line per quantity.
std::string power_numbers(const ViewInput& in);

// The table a picture prints, as the texts of its two columns, for a reader who cannot see it.
struct ReaderTable {
  std::string left_head, right_head;
  std::vector<std::pair<std::string, std::string>> rows;
};
ReaderTable coefficient_reader_table(const ViewInput& in);
ReaderTable power_reader_table(const ViewInput& in);

// What the curves of each view do, in words (window_logic/picture_text.cpp): where current
// flows, the partial sum's extremes and its overshoot of the jump, the harmonics shown; the
// three largest lines of the spectrum's upper panel as the table writes them; each even/odd
// panel's curve and symmetries; the power view's curves and where the angle stands on them.
std::string function_description(const ViewInput& in);
std::string even_odd_description(const ViewInput& in);
std::string spectrum_description(const ViewInput& in);
std::string power_description(const ViewInput& in);

// Where current flows, from the firing angle to 180° (and on from 180° plus the angle for the
// bipolar waveform): the information line.
std::string current_flow(const ProgramState& s);

// One view of the drawing area. Everything else of the program (the window's logic, links, the
// exporter's options, the picture in words, the benchmark, the completion) goes through this
// table, so that a new view is a new source in views/ and a new row here.
struct ViewRow {
  View view;
  std::string_view name;  // in links (view=even-odd) and on the command line (--view even-odd)
  void (*draw)(Canvas& c, const ViewInput& in);
  // Which picture it is, for those who cannot see it: "Linien-Spektrum von F2, reelle Form: ...".
  std::string (*words)(const ProgramState& s);
  // Its numbers as text for the clipboard, a header with the units first.
  std::string (*numbers)(const ViewInput& in);
  // What its curves do, for those who cannot see them.
  std::string (*description)(const ViewInput& in);
  // The table it prints, which the page also gives as text; none if it prints none.
  ReaderTable (*table)(const ViewInput& in) = nullptr;
};

// The spectrum's four forms in words, indexed by SpectrumForm, for the picture's name.
inline constexpr std::array<const char*, 4> kFormWords{
    tr_noop("reelle Form: Kosinus- und Sinusanteile"), tr_noop("reelle Form: Betrag und Phase"),
    tr_noop("komplexe Form: Real- und Imaginärteil"), tr_noop("komplexe Form: Betrag und Phase")};

inline std::string function_name(const ProgramState& s) { return "F" + int_text(s.fktnr); }

inline constexpr std::array kViews{
    ViewRow{.view = View::function,
            .name = "function",
            .draw =
                [](Canvas& c, const ViewInput& in) {
                  funktion_zeichnen(c, in.state, in.model, in.palette, in.state.fktnr);
                },
            .words =
                [](const ProgramState& s) {
                  std::string what = tr("Periodische Funktion ") + function_name(s);
                  if (s.einzel && s.summind >= 0) what += tr(" mit allen Einzelschwingungen");
                  return what;
                },
            .numbers = caption_numbers,
            .description = function_description},
    ViewRow{.view = View::even_odd,
            .name = "even-odd",
            .draw =
                [](Canvas& c, const ViewInput& in) {
                  ger_unger_zeichnen(c, in.state, in.palette, in.state.fktnr);
                },
            .words =
                [](const ProgramState& s) {
                  return tr("Gerader und ungerader Anteil von ") + function_name(s);
                },
            .numbers = caption_numbers,
            .description = even_odd_description},
    ViewRow{.view = View::spectrum,
            .name = "spectrum",
            .draw =
                [](Canvas& c, const ViewInput& in) {
                  spektrum_zeichnen(c, in.model, in.palette,
                                    spectrum_form(in.state.form_cos, in.state.form_reell),
                                    in.decimal_separator);
                },
            .words =
                [](const ProgramState& s) {
                  return tr("Linien-Spektrum von ") + function_name(s) + ", " +
                         tr(kFormWords[static_cast<std::size_t>(
                             spectrum_form(s.form_cos, s.form_reell))]);
                },
            .numbers = table_numbers,
            .description = spectrum_description,
            .table = coefficient_reader_table},
    ViewRow{.view = View::power,
            .name = "power",
            .draw =
                [](Canvas& c, const ViewInput& in) {
                  leistungen_zeichnen(c, in.palette, power_curve(in.state.fktnr),
                                      in.state.position);
                },
            .words =
                [](const ProgramState& s) {
                  return tr("Kennlinien und Leistungen von ") + function_name(s) + ", " +
                         power_in_words(power_curve(s.fktnr)[s.position]);
                },
            .numbers = power_numbers,
            .description = power_description,
            .table = power_reader_table},
};

constexpr const ViewRow& view_row(View v) { return kViews[static_cast<std::size_t>(v)]; }

// The views' names, for the link and the exporter's --view.
inline constexpr NameTable<View, kViews.size()> kViewNames = [] {
  NameTable<View, kViews.size()> names{};
  for (std::size_t i = 0; i < kViews.size(); ++i) names.names[i] = kViews[i].name;
  return names;
}();

static_assert(
    [] {
      for (std::size_t i = 0; i < kViews.size(); ++i)
        if (static_cast<std::size_t>(kViews[i].view) != i) return false;
      return true;
    }(),
    "the rows of kViews are in the order of View");

}  // namespace kalderino
