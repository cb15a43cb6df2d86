// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_logic/picture_text.h"

#include <algorithm>

#include "model/number_text.h"
#include "views/function_view.h"
#include "views/power_view.h"
#include "views/spectrum_view.h"

namespace kalderino {

namespace {

// Runs of blanks, which align the texts in the picture, read as one.
std::string collapsed(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    if (ch == ' ' && (out.empty() || out.back() == ' ')) continue;
    out += ch;
  }
  if (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

}  // namespace

std::string angle_text(int position) { return int_text(position) + tr(" Grad"); }

PictureWords picture_words(const ProgramState& s, const FourierModel& m, View view) {
  return {view_row(view).words(s), m.titel,
          tr("Zündwinkel ") + int_text(s.position) + tr(" Grad, n = ") + int_text(s.summind) +
              ", " + collapsed(distortion_caption(s, m)) + ", " + m.eff_text};
}

std::string caption_numbers(const ViewInput& in) {
  const ProgramState& s = in.state;
  const FourierModel& m = in.model;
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
  const PowerTable t = power_table(power_curve(in.state.fktnr)[in.state.position]);
  std::string text = tr("Größe\tZeichen\tWert\tEinheit\n");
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
  for (const CoefficientRow& row : t.rows) out.rows.emplace_back(row.left, row.right);
  return out;
}

ReaderTable power_reader_table(const ViewInput& in) {
  const PowerTable t = power_table(power_curve(in.state.fktnr)[in.state.position]);
  const auto cell = [](const PowerRow& row) {
    return collapsed(row.name + "  " + row.symbol + (row.number.empty() ? "  " : "  = ") +
                     row.value());
  };
  ReaderTable out{t.left_head, t.right_head, {}};
  for (int i = 0; i < kPowerRows; ++i) out.rows.emplace_back(cell(t.left[i]), cell(t.right[i]));
  return out;
}

}  // namespace kalderino
