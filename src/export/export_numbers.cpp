// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/export_numbers.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "model/escaped_text.h"
#include "model/fourier.h"
#include "model/power.h"
#include "model/sweep.h"

namespace kalderino {

namespace {

// 1 + 20 decimals: enough for a 64-bit mantissa to come back unchanged.
constexpr int kDecimals = 20;

// Field names with their values already written as JSON (numbers or strings).
using Row = std::vector<std::pair<std::string_view, std::string>>;

// Only the names are quoted here; values go in as they stand, so a caller must have passed strings
// through quoted() already. The separators set the layout: json_array keeps an object on one line,
// numbers_text gives each field its own.
std::string json_object(const Row& row, std::string_view open, std::string_view between,
                        std::string_view close) {
  std::string out(open);
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) out += between;
    out += quoted(row[i].first) + ": " + row[i].second;
  }
  return out + std::string(close);
}

// One object per line, the closing bracket at the indent.
std::string json_array(const std::vector<Row>& rows, std::string_view indent) {
  std::string out = "[";
  // The line break goes before each object, not after it, so no comma trails: two rows with an
  // empty indent give "[", two lines indented by two spaces with a comma after the first, then
  // "]".
  for (std::size_t i = 0; i < rows.size(); ++i)
    out +=
        (i > 0 ? ",\n" : "\n") + std::string(indent) + "  " + json_object(rows[i], "{", ", ", "}");
  return out + "\n" + std::string(indent) + "]";
}

// The names of the first row as header, then the values of every row.
std::string csv_table(const std::vector<Row>& rows) {
  const auto line = [](const Row& row, bool names) {
    std::string out;
    for (const auto& [name, value] : row) {
      // The comma depends on the text so far, not on an index, so the first field of a row must
      // not be empty; both tables begin with an integer. Later fields may be: a sweep row without
      // its three factors ends in ",,,".
      if (!out.empty()) out += ',';
      out += names ? std::string(name) : value;
    }
    return out + '\n';
  };
  // Needs at least one row, since front() of an empty vector is undefined.
  std::string out = line(rows.front(), true);
  for (const Row& row : rows) out += line(row, false);
  return out;
}

// The order here is both the CSV column order and the JSON key order.
Row coefficient_row(const FourierModel& m, int n) {
  return {{"n", std::to_string(n)},
          {"a_n", real_text(m.a_n[n])},
          {"b_n", real_text(m.b_n[n])},
          {"A_n", real_text(m.A_n[n])},
          {"phi_n", real_text(m.phi_n[n])},
          {"c_re_n", real_text(m.c_re_n[n])},
          {"c_im_n", real_text(m.c_im_n[n])},
          {"c_abs_n", real_text(m.c_abs_n[n])},
          {"c_phi_n", real_text(m.c_phi_n[n])}};
}

// A factor without a value (nothing conducts) in the text that stands for none: JSON's null,
// or an empty CSV field.
std::string optional_text(const std::optional<Real>& v, std::string_view none) {
  return v ? real_text(*v) : std::string(none);
}

// The powers and factors that a sweep's row and a setting's numbers both end with.
void append_powers(Row& row, const Power& w, std::string_view none) {
  row.insert(row.end(), {{"P", real_text(w.P)},
                         {"Q_1", real_text(w.Q_1)},
                         {"S", real_text(w.S)},
                         {"D", real_text(w.D)},
                         {"lambda", optional_text(w.lambda, none)},
                         {"cos_phi_1", optional_text(w.cos_phi_1, none)},
                         {"g", optional_text(w.g, none)}});
}

Row sweep_row(const SweepPoint& p, std::string_view none) {
  Row row = {{"alpha_deg", std::to_string(p.alpha_deg)},
             {"f_eff", real_text(p.f_eff)},
             {"k", real_text(p.k)},
             {"a_0", real_text(p.a_0)},
             {"A_1", real_text(p.A_1)},
             {"phi_1", real_text(p.phi_1)},
             {"k_exact", real_text(p.k_exact)}};
  append_powers(row, p.power, none);
  return row;
}

}  // namespace

std::string real_text(Real v) {
  // The longest extended value takes 29 characters: sign, digit, point, 20 decimals and an
  // exponent such as e+4932.
  char buffer[64];
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::scientific, kDecimals);
  // to_chars writes no terminating null; result.ptr marks the end.
  return std::string(buffer, result.ptr);
}

std::string numbers_text(const NumbersRequest& r) {
  const ProgramState s = chosen_state(r.function, r.alpha_deg, r.n, false);
  FourierModel m;
  // Fills m, which the coefficient rows, power_of and distortion_of read, so it must come first.
  fkt_berechnen(m, s, s.fktnr);

  std::vector<Row> coefficients;
  coefficients.reserve(kCoefficients);
  for (int n = 0; n < kCoefficients; ++n) coefficients.push_back(coefficient_row(m, n));
  // CSV carries the coefficient table alone; the single values and the powers appear only in JSON.
  if (r.format == Format::csv) return csv_table(coefficients);

  const Power w = power_of(m, s);
  // Taken from s, not from the request, so the output names the settings that were calculated
  // with.
  Row fields = {{"function", std::to_string(s.fktnr)},
                {"alpha_deg", std::to_string(s.position)},
                {"summind", std::to_string(s.summind)},
                {"titel", quoted(m.titel)},
                {"k", real_text(distortion_of(m, s.fkttyp[s.fktnr]))},
                {"k_text", quoted(m.k_text)},
                {"f_eff", real_text(m.f_eff)},
                {"eff_text", quoted(m.eff_text)},
                {"ps_min", real_text(m.ps_min)},
                {"ps_max", real_text(m.ps_max)},
                {"coefficients", json_array(coefficients, "  ")},
                {"k_exact", real_text(m.k_exact)},
                {"U", real_text(w.U)},
                {"I", real_text(w.I)},
                {"I_0", real_text(w.I_0)},
                {"I_1", real_text(w.I_1)}};
  append_powers(fields, w, "null");
  fields.emplace_back("thd_i", optional_text(w.thd, "null"));
  // The two-space indent matches the one given to json_array above, which puts the coefficient
  // rows at four spaces and their closing bracket at two.
  return json_object(fields, "{\n  ", ",\n  ", "\n}\n");
}

// The request must name a function, because it is dereferenced unchecked; carry_out sends requests
// with a picture format elsewhere.
std::string sweep_text(const SweepRequest& r) {
  std::vector<Row> rows;
  rows.reserve(kMaxPosition + 1);
  const std::string_view none = r.format == Format::csv ? "" : "null";
  for (const SweepPoint& p : sweep_of(*r.function).points) rows.push_back(sweep_row(p, none));
  // csv_table ends every line itself, while json_array stops at its bracket and needs the final
  // line break added.
  return r.format == Format::csv ? csv_table(rows) : json_array(rows, "") + "\n";
}

}  // namespace kalderino
