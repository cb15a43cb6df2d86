// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/picture_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "model/number_text.h"
#include "views/even_odd_view.h"
#include "views/function_view.h"
#include "views/power_view.h"
#include "views/spectrum_view.h"

namespace kalderino {

// Puts the picture into words and numbers: sentences for a screen reader, tab-separated lines for
// a spreadsheet and two-column tables for a reader. Nothing is kept between calls; each text is
// built anew from the ViewInput, or from the ProgramState alone. The view's row in kViews picks
// the functions that fit it, and picture_words joins that row's words and description with the
// texts the view drew. Its result is what announcement compares with the one announced last.
std::string angle_text(int position) {
  return int_text(position) + trn(" Grad", " Grad", position);
}

// The null test comes first because the other one reads through said. A new view is announced
// together with the state even if the state is the same; a change of title or description alone
// yields an empty string.
std::string announcement(const PictureWords* said, const PictureWords& now) {
  if (said == nullptr || said->view != now.view) return now.view + ". " + now.state;
  return said->state == now.state ? std::string() : now.state;
}

std::string current_flow(const ProgramState& s) {
  const int p = s.position;
  std::string text = tr(" STROMFLUSS VON   ") + int_text(p) + " ° ...  180°";
  // The second interval is the first one shifted by half a period: at 90° the text names 90° to
  // 180° and 270° to 360°.
  if (s.fktnr == 2) text += tr("  UND VON   ") + int_text(p + 180) + "° ...   360°";
  return text;
}

std::string function_description(const ViewInput& in) {
  const ProgramState& s = in.state;
  const FourierModel& m = in.model;
  std::string text = current_flow(s) + ". ";
  // Returning here keeps the extremes and the harmonics out of the text when there is no partial
  // sum, so the range "n = 0 ..." below always ends at 0 or more.
  if (s.summind < 0) return text + tr("Ohne Partialsumme, n = -1.");
  text += tr("Partialsumme bis n = ") + int_text(s.summind) + tr(": kleinster Wert ") +
          fixed(m.ps_min, 0, 5) + tr(", größter Wert ") + fixed(m.ps_max, 0, 5);
  // The waveform jumps from 0 to sin(alpha) at the firing angle, except at 0° (a plain sine
  // or half-wave) and 180° (no current at all). The partial sum overshoots where it rises above
  // the waveform's largest value, which its own samples tell: ps_max is the picture's scale and
  // never below 1.
  if (s.position > 0 && s.position < kMaxPosition) {
    // Up to 90° the conducting part still contains the sine's peak, so the largest value is 1.
    // Beyond that the curve only falls after the jump, and the jump's own height is the largest:
    // at 120° it is sin(120°), about 0.866. position is in degrees, while alpha goes to std::sin
    // in radians.
    const Real largest = s.position <= 90 ? 1.0L : std::sin(s.alpha);
    const Real highest = *std::max_element(m.psum.begin(), m.psum.end());
    if (highest > largest)
      text += tr(", Überschwingen über den größten Wert der Funktion ") +
              fixed(highest - largest, 0, 5);
  }
  text += ". ";
  text += s.einzel ? tr("Einzelschwingungen dargestellt: n = 0 ... ") + int_text(s.summind) + "."
                   : std::string(tr("Einzelschwingungen nicht dargestellt."));
  return text;
}

std::string spectrum_description(const ViewInput& in) {
  const CoefficientTable t =
      coefficient_table(in.model, spectrum_form(in.state.form_cos, in.state.form_reell), ".");
  // Pointers into t.rows, so that sorting moves no rows; t must outlive them and its rows must not
  // change meanwhile.
  std::vector<const CoefficientRow*> lines;
  for (const CoefficientRow& row : t.rows) lines.push_back(&row);
  // Sorted by absolute value, since a large negative line counts as much as a positive one. The
  // sort is stable so that equal lines, such as n and -n in the complex forms, keep the table's
  // order.
  std::stable_sort(lines.begin(), lines.end(), [](const auto* a, const auto* b) {
    return std::fabs(a->upper) > std::fabs(b->upper);
  });
  std::string text = tr("Größte Linien des oberen Bildes: ");
  for (std::size_t i = 0; i < std::min<std::size_t>(3, lines.size()); ++i)
    text += (i ? ", n " : "n ") + int_text(lines[i]->n) + ": " + lines[i]->left;
  return text + ".";
}

std::string power_description(const ViewInput& in) {
  return tr("Kennlinien über dem Zündwinkel von 0 bis 180 Grad: Leistungsfaktor, "
            "Verschiebungsfaktor, Grundschwingungsgehalt und Wirkleistung bezogen auf 0 Grad; "
            "markiert ist der Zündwinkel ") +
         angle_text(in.state.position) + ".";
}

std::string even_odd_description(const ViewInput& in) {
  // The constant array holds the untranslated texts; tr() translates each one when it is used, in
  // the language set at that time. The order must match that of even_odd_panels.
  static constexpr std::array<const char*, 3> kPanels{
      tr_noop("Oberes Bild: "), tr_noop("Mittleres Bild: "), tr_noop("Unteres Bild: ")};
  std::string text;
  const std::array<EvenOddPanel, 3> panels = even_odd_panels(in.state, in.state.fktnr);
  for (std::size_t i = 0; i < panels.size(); ++i) {
    text += tr(kPanels[i]) + panels[i].curve;
    if (!panels[i].mirrored.empty()) text += tr(" und ") + panels[i].mirrored;
    text += tr(", Symmetrie: ");
    for (const std::string& name : panels[i].symmetries) text += name + " ";
    text += ". ";
  }
  return text;
}

namespace {

// Runs of blanks, which align the texts in the picture, read as one.
std::string collapsed(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    // Leading blanks are dropped because out is still empty, and a run keeps its first blank only.
    // At most one blank can therefore be left at the end, which the pop_back below removes: "  a
    // b " becomes "a b".
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// Whether a text the picture draws is a bare whole number: the spectrum's numbers along its
// axis, which read one after another say nothing.
bool whole_number(std::string_view text) {
  // Skips blanks and minus signs in front; everything after them must be a digit. "-15" is a whole
  // number, "0,5" and "F2" are not, and a text that is empty or has only blanks and minus signs
  // gives npos and so false.
  const std::size_t first = text.find_first_not_of(" -");
  return first != std::string_view::npos &&
         std::all_of(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

PictureWords picture_words(const ViewInput& in, View view, std::span<const std::string> drawn) {
  const ProgramState& s = in.state;
  const FourierModel& m = in.model;
  const ViewRow& row = view_row(view);
  std::string description = row.description(in) + " " + tr("Im Bild: ");
  // The index of a text can't decide on the separator, since whole numbers at the start may have
  // been skipped.
  bool first = true;
  for (const std::string& text : drawn) {
    if (whole_number(text)) continue;
    description += (first ? "" : "; ") + text;
    first = false;
  }
  // spoken() is applied to each finished text, after its parts are joined. The state is made the
  // same way for every view, so switching views leaves it unchanged.
  return {spoken(row.words(s)), spoken(m.titel),
          spoken(tr("Zündwinkel ") + angle_text(s.position) + ", n = " + int_text(s.summind) +
                 ", " + distortion_caption(s, m) + ", " + m.eff_text),
          spoken(description)};
}

std::string caption_numbers(const ViewInput& in) {
  const ProgramState& s = in.state;
  const FourierModel& m = in.model;
  // Without a distortion factor k stays empty but its tab is still written, so F eff remains in
  // the fifth column under its heading.
  const std::string k =
      has_distortion(s) ? number_alone(fixed(distortion_of(m, s.fkttyp[s.fktnr]), 0,
                                             kDistortionDecimals),
                                       in.decimal_separator)
                        : "";
  return tr("Funktion\tZündwinkel in °\tn\tk in %\tF eff\n") + int_text(s.fktnr) + "\t" +
         int_text(s.position) + "\t" + int_text(s.summind) + "\t" + k + "\t" +
         number_alone(fixed(m.f_eff, 0, kEffDecimals), in.decimal_separator) + "\n";
}

std::string table_numbers(const ViewInput& in) {
  const CoefficientTable t = coefficient_table(
      in.model, spectrum_form(in.state.form_cos, in.state.form_reell), in.decimal_separator);
  std::string text = "n\t" + t.left_quantity + "\t" + t.right_quantity + "\n";
  for (const CoefficientRow& row : t.rows)
    text += int_text(row.n) + "\t" + row.left_number + "\t" + row.right_number + "\n";
  return text;
}

std::string power_numbers(const ViewInput& in) {
  // The curve holds one entry per whole degree, so the position is itself the index.
  const PowerTable t = power_table(power_curve(in.state.fktnr)[in.state.position]);
  std::string text = tr("Größe\tZeichen\tWert\tEinheit\n");
  // The left column is written in full before the right one, giving a line per quantity;
  // power_reader_table keeps the two side by side instead.
  for (const auto* column : {&t.left, &t.right})
    for (const PowerRow& row : *column)
      text += row.name + "\t" + row.symbol + "\t" + number_alone(row.number, in.decimal_separator) +
              "\t" + row.unit + "\n";
  return text;
}

ReaderTable coefficient_reader_table(const ViewInput& in) {
  const CoefficientTable t = coefficient_table(
      in.model, spectrum_form(in.state.form_cos, in.state.form_reell), in.decimal_separator);
  ReaderTable out{t.left_head, t.right_head, {}};
  // Takes the cells' texts as the table prints them, where table_numbers takes the bare numbers
  // for a spreadsheet.
  for (const CoefficientRow& row : t.rows) out.rows.emplace_back(row.left, row.right);
  return out;
}

ReaderTable power_reader_table(const ViewInput& in) {
  const PowerTable t = power_table(power_curve(in.state.fktnr)[in.state.position]);
  // A row without a number gets blanks instead of the equals sign. Missing parts leave only runs
  // of blanks, which collapsed() removes, so a row with no texts at all becomes an empty cell.
  const auto cell = [](const PowerRow& row) {
    return collapsed(row.name + "  " + row.symbol + (row.number.empty() ? "  " : "  = ") +
                     row.value());
  };
  ReaderTable out{t.left_head, t.right_head, {}};
  // Pairs the columns by index, so both must hold kPowerRows rows.
  for (int i = 0; i < kPowerRows; ++i) out.rows.emplace_back(cell(t.left[i]), cell(t.right[i]));
  return out;
}

}  // namespace kalderino
