// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace kalderino {

// The pictures of the drawing area; the table of views (window_logic/view_table.h) names them
// and says how each is drawn. The first is the function view, which a fresh window shows.
enum class View : std::uint8_t;

// The four forms of the spectrum, in the order of its form buttons Bre_cos, Bre_phi, Bko_re and
// Bko_phi: the real series as cosine and sine terms or as amplitude and phase, the complex one
// as real and imaginary part or as magnitude and phase.
enum class SpectrumForm : std::uint8_t { cos_sin, amplitude_phase, re_im, magnitude_phase };

// The words of a link and of the exporter's options for the values of Enum, in its order.
template <class Enum, std::size_t N>
struct NameTable {
  std::array<std::string_view, N> names;

  constexpr std::string_view operator[](Enum e) const { return names[static_cast<std::size_t>(e)]; }
  constexpr std::optional<Enum> find(std::string_view name) const {
    for (std::size_t i = 0; i < N; ++i)
      if (names[i] == name) return static_cast<Enum>(i);
    return std::nullopt;
  }
};

inline constexpr NameTable<SpectrumForm, 4> kSpectrumFormNames{
    {"cos-sin", "amplitude-phase", "re-im", "magnitude-phase"}};

// The two flags of the program state that a form button sets: form_cos for cosine and sine
// terms or real and imaginary part, form_reell for the real series.
constexpr bool form_cos_of(SpectrumForm f) {
  return f == SpectrumForm::cos_sin || f == SpectrumForm::re_im;
}
constexpr bool form_reell_of(SpectrumForm f) {
  return f == SpectrumForm::cos_sin || f == SpectrumForm::amplitude_phase;
}
constexpr SpectrumForm spectrum_form(bool form_cos, bool form_reell) {
  if (form_reell) return form_cos ? SpectrumForm::cos_sin : SpectrumForm::amplitude_phase;
  return form_cos ? SpectrumForm::re_im : SpectrumForm::magnitude_phase;
}

}  // namespace kalderino
