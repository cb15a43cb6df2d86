// SPDX-License-Identifier: GPL-3.0-or-later
// Compares the page's drawing area with the exporter's picture of the same settings and sorts
// every differing pixel into one of the classes that two numeric types may legitimately
// produce, or reports it as unexplained.
//
// Input on stdin, repeated: a fragment line as the page keeps it in its address
// ("f=2&alpha=90&n=30&harm=1&view=function&form=cos-sin&scheme=0"), then the page's pixels
// x 0..750, y 0..713 as RGBA bytes (getImageData). A key "ratio" of the input's own after the
// link's keys ("&ratio=1.5") names the device pixel ratio the page drew at; the pixels are then
// those of the exporter's picture at that --scale, and the classes below apply scaled. A page in
// another language than German keeps it in the fragment ("&lang=en"); the exporter's picture is
// then drawn in it. Output: one line per picture that differs, a summary of the counts per
// class; exit status 1 when any pixel is unexplained.
//
// The classes:
// (a) phase sign: a phase printed as 180.000 on one side and -180.000 on the other (with its
//     stem to the top or the bottom of the phase panel), allowed only where the coefficient's
//     other part is zero: that part is then rounding noise whose sign picks the side.
// (b) half row: a pixel row (or the end of a line) one off where the exact row is a half. A
//     row is recognised as a half by moving every value the views read by a relative 1e-12 in
//     random directions: the rows that follow such a move lie within about 1e-9 of a half,
//     while the two numeric types differ by less than 1e-12. The pixel must then show what one
//     of these moved drawings shows.
// (c) exact sample: a pixel of the function view in the columns around a sample that lies
//     exactly on 180 degrees or on the firing angle (see exact_sample_columns). There the
//     running angle is compared with an equal value and sines of whole multiples of 180
//     degrees are taken, which rounding decides, so every pixel of those few columns may go
//     either way. A difference anywhere else is no tie of this kind.
#include <QGuiApplication>
#include <QImage>
#include <QString>
#include <array>
#include <charconv>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "export/export_picture.h"
#include "model/catalogue.h"
#include "model/fourier.h"
#include "model/number_text.h"
#include "render/image_canvas.h"
#include "views/caption_strip.h"
#include "views/function_view.h"
#include "views/palette.h"
#include "window_logic/link.h"

namespace {

using namespace kalderino;

constexpr int kVariants = 24;
// A coefficient part this small is rounding noise around a mathematical zero: the parts that
// are not zero are above 1e-9 at every whole degree, the noise below 1e-17.
constexpr Real kZeroPart = 1e-15L;
constexpr Real kNudge = 1e-12L;

using Rgb = std::vector<std::uint32_t>;  // 0xRRGGBB per pixel, row by row

// A picture the page showed: the setting and scale it was drawn at, the fragment it came as, and
// the separator of the phase column that the page's language has. Scale and separator come as
// keys of the input's own beside the link's ("&ratio=2&sep=,").
struct Picture {
  PictureRequest request;
  std::string fragment;
  std::string separator = ".";
};

std::optional<Picture> read_picture(const std::string& line) {
  Picture p;
  p.fragment = line;
  std::string link;
  std::stringstream parts(line);
  std::string part;
  while (std::getline(parts, part, '&')) {
    if (part.rfind("sep=", 0) == 0) {
      p.separator = part.substr(4);
    } else if (part.rfind("lang=", 0) == 0) {
      p.request.language = part.substr(5);
    } else if (part.rfind("ratio=", 0) == 0) {
      const char* end = part.data() + part.size();
      const auto [stop, error] = std::from_chars(part.data() + 6, end, p.request.scale);
      if (error != std::errc() || stop != end) return std::nullopt;
    } else {
      link += (link.empty() ? "" : "&") + part;
    }
  }
  const std::optional<Setting> setting = parse_fragment(link);
  if (!setting) return std::nullopt;
  p.request.setting = *setting;
  return p;
}

// The picture's size in device pixels at the request's scale.
int width_of(const PictureRequest& r) { return device_extent(kPictureWidth, r.scale); }
int height_of(const PictureRequest& r) { return device_extent(kPictureHeight, r.scale); }

// A drawing into the exporter's white image of the window's width, cut to the picture, at the
// request's scale.
Rgb drawn(const PictureRequest& r, const std::function<void(Canvas&)>& draw) {
  QImage image(device_extent(kClientWidth, r.scale), height_of(r), QImage::Format_RGB32);
  image.setDevicePixelRatio(r.scale);
  image.fill(Qt::white);
  {
    ImageCanvas canvas(image);
    draw(canvas);
  }
  const int width = width_of(r);
  Rgb out(static_cast<std::size_t>(width) * static_cast<std::size_t>(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < width; ++x) out[y * width + x] = line[x] & 0xFFFFFFu;
  }
  return out;
}

// The exporter's own picture, drawn as kalderino-export picture draws its PNG.
Rgb exporter_picture(const PictureRequest& r, const std::string& separator) {
  return drawn(r, [&](Canvas& c) { draw_picture(c, r.setting, separator); });
}

// The exporter's drawing rebuilt from the model and the views, with the model changed between
// preparation and drawing.
Rgb changed_picture(const PictureRequest& r, const std::string& separator,
                    const std::function<void(ProgramState&, FourierModel&)>& change) {
  return drawn(r, [&](Canvas& c) {
    const Setting& s = r.setting;
    ProgramState state = chosen_state(s.function, s.alpha, s.n, s.harmonics);
    Palette palette;
    apply_scheme(s.scheme, state, palette, c);
    FourierModel m;
    fkt_berechnen(m, state, state.fktnr);
    change(state, m);
    const std::string caption = function_caption(state, m, state.fktnr);
    set_form(state, s.form);
    view_row(s.view).draw(c, {state, m, palette, separator});
    draw_caption_strip(c, caption);
  });
}

// (a): a phase at +-180 degrees whose other part is rounding noise.
bool noise_phase(Real phase, Real other_part) {
  return std::fabs(phase) > 179.9995L && std::fabs(other_part) < kZeroPart;
}

// The coefficients with such a phase; each can be put on the other side.
std::vector<int> noise_phases(const FourierModel& m) {
  std::vector<int> out;
  for (int n = 0; n <= kMaxHarmonic; ++n)
    if (noise_phase(m.phi_n[n], m.a_n[n]) || noise_phase(m.c_phi_n[n], m.c_im_n[n]))
      out.push_back(n);
  return out;
}

void flip_noise_phase(FourierModel& m, int n) {
  if (noise_phase(m.phi_n[n], m.a_n[n])) m.phi_n[n] = -m.phi_n[n];
  if (noise_phase(m.c_phi_n[n], m.c_im_n[n])) m.c_phi_n[n] = -m.c_phi_n[n];
}

template <class Array>
void nudge(Array& values, Real scale, std::mt19937_64& random) {
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  for (Real& v : values) v += kNudge * scale * static_cast<Real>(d(random));
}

template <class Array>
Real largest(const Array& values) {
  Real m = 0.0L;
  for (Real v : values) m = std::max(m, std::fabs(v));
  return m == 0.0L ? 1.0L : m;
}

// (b): every value that the views turn into rows, moved a little.
void nudge_rows(FourierModel& m, std::mt19937_64& random) {
  std::uniform_real_distribution<double> d(-1.0, 1.0);
  // Whole extremes are compared with the tick values and stay as they are in both builds.
  const Real range = m.ps_max - m.ps_min;
  if (m.ps_min != std::nearbyint(m.ps_min))
    m.ps_min += kNudge * range * static_cast<Real>(d(random));
  if (m.ps_max != std::nearbyint(m.ps_max))
    m.ps_max += kNudge * range * static_cast<Real>(d(random));
  m.f_eff += kNudge * static_cast<Real>(d(random));
  nudge(m.psum, largest(m.psum), random);
  for (Samples& row : m.einzelkurven) nudge(row, largest(row), random);
  for (Coefficients* c : {&m.a_n, &m.b_n, &m.A_n, &m.c_re_n, &m.c_im_n, &m.c_abs_n})
    nudge(*c, largest(*c), random);
  // Phases by their own size: a phase of 0 stays 0 (the table writes "0.00" below 1e-10) and
  // one of +-180 on its side; only rows may move.
  for (Coefficients* c : {&m.phi_n, &m.c_phi_n})
    for (Real& v : *c) v += kNudge * v * static_cast<Real>(d(random));
}

// (c): the period runs in 710 steps, so sample 355 lies exactly on 180 degrees, and a firing
// angle that is a whole multiple of 36 degrees (71 steps) lies exactly on a sample, as does the
// bipolar waveform's second firing 180 degrees later. Marks the columns that the curves'
// segments into and out of such a sample may touch, with the 2-pixel pen's spread. The columns
// are the function view's (82 + j / 710 * 628, rounded half to even); at another scale the
// device columns those cover.
std::vector<bool> exact_sample_columns(const PictureRequest& r) {
  std::vector<bool> out(width_of(r), false);
  const Setting& s = r.setting;
  if (s.view != View::function) return out;
  std::vector<int> samples{355};
  if (s.alpha % 36 == 0) {
    samples.push_back(s.alpha / 36 * 71);
    if (s.function == 2) samples.push_back(355 + s.alpha / 36 * 71);
  }
  const auto x_of = [](int j) {
    return 82 + static_cast<int>(round_half_even(static_cast<Real>(j) / 710.0L * 628.0L));
  };
  for (const int j : samples) {
    const int first = static_cast<int>(std::floor((x_of(std::max(j - 1, 0)) - 1) * r.scale));
    const int last = static_cast<int>(std::ceil((x_of(std::min(j + 1, 710)) + 2) * r.scale));
    for (int x = first; x < last; ++x) out[x] = true;
  }
  return out;
}

struct Counts {
  long pictures = 0, identical = 0;
  long a_pictures = 0, a_pixels = 0, a_phases = 0;
  long b_pictures = 0, b_pixels = 0;
  long c_pictures = 0, c_pixels = 0;
  long bad_pictures = 0, bad_pixels = 0;
};

struct Box {
  int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
  void add(int x, int y) {
    x0 = std::min(x0, x);
    y0 = std::min(y0, y);
    x1 = std::max(x1, x);
    y1 = std::max(y1, y);
  }
  std::string text() const {
    return std::to_string(x0) + "," + std::to_string(y0) + " .. " + std::to_string(x1) + "," +
           std::to_string(y1);
  }
};

void save_png(const Rgb& pixels, const PictureRequest& r, const std::string& path) {
  const int width = width_of(r);
  QImage image(width, height_of(r), QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < width; ++x) image.setPixel(x, y, 0xFF000000u | pixels[y * width + x]);
  image.save(QString::fromStdString(path));
}

struct Verdict {
  long differing = 0, a = 0, b = 0, c = 0, bad = 0;
  int phases = 0;  // phase texts of class (a) that the page shows on the other side
  Box bad_box;
};

Verdict classify(const PictureRequest& r, const std::string& sep, const Rgb& page,
                 const Rgb& native) {
  Verdict v;
  std::vector<int> differing;
  const int width = width_of(r);
  for (int i = 0; i < static_cast<int>(native.size()); ++i)
    if (page[i] != native[i]) differing.push_back(i);
  v.differing = static_cast<long>(differing.size());
  if (differing.empty()) return v;

  // The replica of the exporter's drawing must itself give the exporter's pixels, or the
  // variants below would explain differences of their own.
  if (changed_picture(r, sep, [](ProgramState&, FourierModel&) {}) != native) {
    std::cout << "BROKEN: the replica of the exporter's drawing differs from it\n";
    std::exit(2);
  }

  std::vector<int> phase_index;
  {
    const Setting& setting = r.setting;
    ProgramState s = chosen_state(setting.function, setting.alpha, setting.n, setting.harmonics);
    FourierModel m;
    fkt_berechnen(m, s, s.fktnr);
    phase_index = noise_phases(m);
  }
  std::vector<Rgb> phases, rows;
  for (int n : phase_index)
    phases.push_back(
        changed_picture(r, sep, [n](ProgramState&, FourierModel& m) { flip_noise_phase(m, n); }));
  std::mt19937_64 random(0x6b616c64u);
  for (int i = 0; i < kVariants; ++i) {
    rows.push_back(
        changed_picture(r, sep, [&](ProgramState&, FourierModel& m) { nudge_rows(m, random); }));
  }
  const auto explains = [&](const Rgb& variant, int i) {
    return variant[i] != native[i] && variant[i] == page[i];
  };
  const auto any_explains = [&](const std::vector<Rgb>& variants, int i) {
    for (const Rgb& variant : variants)
      if (explains(variant, i)) return true;
    return false;
  };

  const std::vector<bool> exact_column = exact_sample_columns(r);
  std::vector<bool> phase_seen(phases.size(), false);
  for (int i : differing) {
    bool phase = false;
    for (std::size_t k = 0; k < phases.size(); ++k)
      if (explains(phases[k], i)) phase = phase_seen[k] = true;
    if (phase)
      ++v.a;
    else if (any_explains(rows, i))
      ++v.b;
    else if (exact_column[i % width])
      ++v.c;
    else {
      ++v.bad;
      v.bad_box.add(i % width, i / width);
    }
  }
  // A coefficient of the complex form shows at n and -n.
  for (std::size_t k = 0; k < phases.size(); ++k)
    if (phase_seen[k]) v.phases += form_reell_of(r.setting.form) || phase_index[k] == 0 ? 1 : 2;
  return v;
}

void report(const Picture& picture, const Rgb& page, Counts& counts, const char* artifacts) {
  ++counts.pictures;
  set_language(picture.request.language);
  const Rgb native = exporter_picture(picture.request, picture.separator);
  const Verdict v = classify(picture.request, picture.separator, page, native);
  if (v.differing == 0) {
    ++counts.identical;
    return;
  }
  std::cout << picture.fragment << ": " << v.differing << " pixels differ:";
  if (v.a) {
    std::cout << " (a) " << v.a << " in " << v.phases << " phase(s)";
    ++counts.a_pictures;
    counts.a_pixels += v.a;
    counts.a_phases += v.phases;
  }
  if (v.b) {
    std::cout << " (b) " << v.b;
    ++counts.b_pictures;
    counts.b_pixels += v.b;
  }
  if (v.c) {
    std::cout << " (c) " << v.c;
    ++counts.c_pictures;
    counts.c_pixels += v.c;
  }
  if (v.bad) {
    std::cout << " UNEXPLAINED " << v.bad << " in " << v.bad_box.text();
    ++counts.bad_pictures;
    counts.bad_pixels += v.bad;
    if (artifacts) {
      std::string name = picture.fragment;
      for (char& ch : name)
        if (ch == '&' || ch == '=') ch = '_';
      save_png(page, picture.request, std::string(artifacts) + "/" + name + ".page.png");
      save_png(native, picture.request, std::string(artifacts) + "/" + name + ".native.png");
    }
  }
  std::cout << "\n" << std::flush;
}

// The classifier on pictures whose differences are known: each class must be recognised and
// nothing else let through.
int self_test() {
  struct Case {
    const char* what;
    std::string fragment;
    std::function<Rgb(const PictureRequest&)> page;
    bool a, b, c, bad;  // which classes must appear (with unexplained pixels, (b) and (c) may)
  };
  const auto changed = [](auto change) {
    return [change](const PictureRequest& r) { return changed_picture(r, ".", change); };
  };
  std::mt19937_64 random(4711);
  const std::vector<Case> cases{
      {"the exporter's own picture", "f=2&alpha=90&n=30&harm=1&view=function&form=cos-sin&scheme=0",
       [](const PictureRequest& r) { return exporter_picture(r, "."); }, false, false, false,
       false},
      // At 0 degrees b[n] of the unipolar waveform is zero for n >= 2, so the complex phases of
      // the even n sit at +-180 by the sign of rounding noise.
      {"a noise phase on the other side",
       "f=1&alpha=0&n=30&harm=0&view=spectrum&form=magnitude-phase&scheme=1",
       changed([](ProgramState&, FourierModel& m) { flip_noise_phase(m, 2); }), true, false, false,
       false},
      // Here the phase's other part is a[3], far from zero: its sign is no tie.
      {"a true phase on the other side",
       "f=1&alpha=40&n=30&harm=0&view=spectrum&form=amplitude-phase&scheme=0",
       changed([](ProgramState&, FourierModel& m) { m.phi_n[3] = -m.phi_n[3]; }), false, false,
       false, true},
      // The bipolar partial sum is as far below zero as above, so its zero line lies on a half.
      {"rows of halves the other way",
       "f=2&alpha=90&n=30&harm=1&view=function&form=cos-sin&scheme=0",
       changed([&](ProgramState&, FourierModel& m) { nudge_rows(m, random); }), false, true, false,
       false},
      {"a row off where it is no half",
       "f=1&alpha=40&n=5&harm=0&view=function&form=cos-sin&scheme=0",
       changed([](ProgramState&, FourierModel& m) {
         m.f_eff += 0.5L / 571.0L * (m.ps_max - m.ps_min);
       }),
       false, false, false, true},
      {"the next firing angle", "f=2&alpha=90&n=30&harm=1&view=function&form=cos-sin&scheme=0",
       [](const PictureRequest& r) {
         PictureRequest next = r;
         next.setting.alpha += 1;
         return exporter_picture(next, ".");
       },
       false, false, false, true},
      // 108 degrees is sample 213: whether it is on or off the waveform is an equality that
      // rounding decides. Of a firing angle a hair above and one a hair below, one decides it
      // the other way than the exporter does.
      {"the sample on the firing angle the other way",
       "f=2&alpha=108&n=0&harm=1&view=function&form=re-im&scheme=2",
       [](const PictureRequest& r) {
         Rgb native = exporter_picture(r, ".");
         for (const Real hair : {kNudge, -kNudge}) {
           Rgb p =
               changed_picture(r, ".", [hair](ProgramState& s, FourierModel&) { s.alpha += hair; });
           if (p != native) return p;
         }
         return native;
       },
       false, false, true, false},
      {"one pixel", "f=1&alpha=40&n=5&harm=0&view=even-odd&form=cos-sin&scheme=0",
       [](const PictureRequest& r) {
         Rgb p = exporter_picture(r, ".");
         p[300 * kPictureWidth + 400] ^= 0x010101u;
         return p;
       },
       false, false, false, true},
  };
  int failures = 0;
  for (const Case& c : cases) {
    const Picture picture = read_picture(c.fragment).value();
    const Rgb native = exporter_picture(picture.request, ".");
    const Verdict v = classify(picture.request, ".", c.page(picture.request), native);
    const bool ok = (v.a > 0) == c.a && (v.bad > 0) == c.bad && (c.bad || (v.b > 0) == c.b) &&
                    (c.bad || (v.c > 0) == c.c);
    std::cout << (ok ? "ok   " : "FAIL ") << c.what << ": " << v.differing << " differ, (a) " << v.a
              << " in " << v.phases << " phase(s), (b) " << v.b << ", (c) " << v.c
              << ", unexplained " << v.bad << "\n";
    failures += ok ? 0 : 1;
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  if (argc > 1 && std::string(argv[1]) == "--self-test") return self_test();
  const char* artifacts = argc > 1 ? argv[1] : nullptr;

  Counts counts;
  std::string fragment;
  while (std::getline(std::cin, fragment)) {
    const std::optional<Picture> picture = read_picture(fragment);
    if (!picture) {
      std::cout << "BROKEN input: cannot read the settings '" << fragment << "'\n";
      return 2;
    }
    Rgb page(static_cast<std::size_t>(width_of(picture->request)) *
             static_cast<std::size_t>(height_of(picture->request)));
    std::vector<unsigned char> bytes(page.size() * 4);
    if (!std::cin.read(reinterpret_cast<char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()))) {
      std::cout << "BROKEN input: the pixels of '" << fragment << "' are cut short\n";
      return 2;
    }
    for (std::size_t i = 0; i < page.size(); ++i)
      page[i] = (std::uint32_t{bytes[4 * i]} << 16) | (std::uint32_t{bytes[4 * i + 1]} << 8) |
                bytes[4 * i + 2];
    report(*picture, page, counts, artifacts);
  }

  std::cout << "pictures compared: " << counts.pictures << ", identical: " << counts.identical
            << "\n"
            << "(a) phase +-180 where the other part is zero: " << counts.a_phases
            << " phase texts and stems, " << counts.a_pixels << " pixels in " << counts.a_pictures
            << " pictures\n"
            << "(b) row one off where the exact row is a half: " << counts.b_pixels << " pixels in "
            << counts.b_pictures << " pictures\n"
            << "(c) columns around a sample exactly on 180 degrees or the firing angle: "
            << counts.c_pixels << " pixels in " << counts.c_pictures << " pictures\n"
            << "unexplained: " << counts.bad_pixels << " pixels in " << counts.bad_pictures
            << " pictures\n";
  return counts.bad_pixels == 0 && counts.pictures > 0 ? 0 : 1;
}
