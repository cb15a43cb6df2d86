// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "export/export_numbers.h"
#include "model/fourier.h"
#include "model/power.h"

namespace kalderino {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream stream(text);
  for (std::string part; std::getline(stream, part, separator);) parts.push_back(part);
  return parts;
}

// The fields of a CSV line, an empty last one included: getline drops only what follows the
// last separator.
std::vector<std::string> cells(const std::string& line) { return split(line + ',', ','); }

QJsonDocument parsed(const std::string& text) {
  QJsonParseError error;
  QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
  return doc;
}

// The model as the window prepares it, set up here by the state rules themselves.
FourierModel prepared(int function, int position, int n) {
  ProgramState s;
  init_on_create(s);
  s.fktnr = function;
  set_position(s, position);
  s.summind = n;
  FourierModel m;
  fkt_berechnen(m, s, function);
  return m;
}

TEST(RealText, ReadsBackAsTheSameExtendedValue) {
  // Values whose 80-bit neighbours differ only in the 20th or 21st digit, both signs, the ends
  // of the range and subnormals.
  std::vector<Real> values = {kPi,   -kPi,  1.0L / 3.0L,   std::nextafter(1.0L, 2.0L),
                              0.0L,  -0.0L, 1e-4945L,      std::numeric_limits<Real>::max(),
                              74.3L, 0.1L,  kOneOverTwoPi, std::numeric_limits<Real>::min()};
  for (Real v = 1e-30L; v < 1e30L; v *= 1.0137L) values.push_back(v);
  for (const Real v : values) {
    const std::string text = real_text(v);
    const Real back = std::strtold(text.c_str(), nullptr);
    EXPECT_EQ(std::memcmp(&back, &v, 10), 0) << text;  // the 80 value bits, sign of zero included
  }
  EXPECT_EQ(real_text(0.25L), "2.50000000000000000000e-01");
}

struct Known {
  int function;
  int alpha;
  Real a_0, a_1, b_1;
  const char* k_text;
  const char* eff_text;
  Real f_eff;
};

TEST(Numbers, AgreeWithTheWaveformIntegrals) {
  // a_n and b_n by integrating sin(phi) over the conducting intervals by hand.
  const Known cases[] = {
      // unipolar at 90 degrees: a_0 = 1/(2 pi), a_1 = -1/(2 pi), b_1 = 1/4, F_eff^2 = 1/8
      {1, 90, 1 / (2 * kPi), -1 / (2 * kPi), 0.25L, "k1 = 74.3 %", "F1 eff = 0.3536",
       std::sqrt(0.125L)},
      // bipolar at 90 degrees: no mean, a_1 = -1/pi, b_1 = 1/2, F_eff^2 = 1/4
      {2, 90, 0.0L, -1 / kPi, 0.5L, "k2 = 53.6 %", "F2 eff = 0.5000", 0.5L},
      // the full half-wave and the full sine
      {1, 0, 1 / kPi, 0.0L, 0.5L, "k1 = 39.9 %", "F1 eff = 0.5000", 0.5L},
      {2, 0, 0.0L, 0.0L, 1.0L, "k2 =  0.0 %", "F2 eff = 0.7071", std::sqrt(0.5L)},
  };
  for (const Known& c : cases) {
    SCOPED_TRACE(testing::Message() << "F" << c.function << " at " << c.alpha);
    const QJsonObject o = parsed(numbers_text({c.function, c.alpha, 30, Format::json})).object();
    EXPECT_EQ(o["function"].toInt(), c.function);
    EXPECT_EQ(o["alpha_deg"].toInt(), c.alpha);
    EXPECT_EQ(o["summind"].toInt(), 30);
    EXPECT_EQ(o["titel"].toString(),
              c.function == 1 ? "PHASENKALDERINO SINUS UNIPOLAR" : "PHASENKALDERINO SINUS BIPOLAR");
    EXPECT_EQ(o["k_text"].toString(), c.k_text);
    EXPECT_EQ(o["eff_text"].toString(), c.eff_text);
    EXPECT_NEAR(o["f_eff"].toDouble(), double(c.f_eff), 1e-15);
    EXPECT_LE(o["ps_min"].toDouble(), -1.0);
    EXPECT_GE(o["ps_max"].toDouble(), 1.0);
    const QJsonArray coefficients = o["coefficients"].toArray();
    ASSERT_EQ(coefficients.size(), 31);
    const QJsonObject first = coefficients[1].toObject();
    EXPECT_EQ(first["n"].toInt(), 1);
    EXPECT_NEAR(coefficients[0].toObject()["a_n"].toDouble(), double(c.a_0), 1e-15);
    EXPECT_NEAR(first["a_n"].toDouble(), double(c.a_1), 1e-15);
    EXPECT_NEAR(first["b_n"].toDouble(), double(c.b_1), 1e-15);
    EXPECT_NEAR(first["A_n"].toDouble(), double(std::hypot(c.a_1, c.b_1)), 1e-15);
    // c_1 = (a_1 - j b_1) / 2
    EXPECT_NEAR(first["c_re_n"].toDouble(), double(c.a_1 / 2), 1e-15);
    EXPECT_NEAR(first["c_im_n"].toDouble(), double(-c.b_1 / 2), 1e-15);
    EXPECT_NEAR(first["c_abs_n"].toDouble(), double(std::hypot(c.a_1, c.b_1) / 2), 1e-15);
    for (const char* key : {"a_n", "b_n", "A_n", "phi_n", "c_re_n", "c_im_n", "c_abs_n", "c_phi_n"})
      EXPECT_TRUE(first[key].isDouble()) << key;
  }
}

TEST(Numbers, EveryValueReadsBackAsTheModelsExtendedValue) {
  const FourierModel m = prepared(1, 37, 12);
  const std::vector<std::string> lines = split(numbers_text({1, 37, 12, Format::csv}), '\n');
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[0], "n,a_n,b_n,A_n,phi_n,c_re_n,c_im_n,c_abs_n,c_phi_n");
  const Coefficients* columns[] = {&m.a_n,    &m.b_n,    &m.A_n,     &m.phi_n,
                                   &m.c_re_n, &m.c_im_n, &m.c_abs_n, &m.c_phi_n};
  for (int n = 0; n <= 30; ++n) {
    const std::vector<std::string> row = cells(lines[n + 1]);
    ASSERT_EQ(row.size(), 9u) << lines[n + 1];
    EXPECT_EQ(row[0], std::to_string(n));
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(std::strtold(row[i + 1].c_str(), nullptr), (*columns[i])[n])
          << "n = " << n << ", column " << i + 1;
  }

  // The scalars of the JSON form, read from its text: a double would lose the last digits.
  const std::string json = numbers_text({1, 37, 12, Format::json});
  const auto scalar = [&](const std::string& key) {
    std::smatch match;
    EXPECT_TRUE(std::regex_search(json, match, std::regex("\"" + key + "\": ([-+.e0-9]+)")));
    return std::strtold(match[1].str().c_str(), nullptr);
  };
  EXPECT_EQ(scalar("k"), m.k1);
  EXPECT_EQ(scalar("f_eff"), m.f_eff);
  EXPECT_EQ(scalar("ps_min"), m.ps_min);
  EXPECT_EQ(scalar("ps_max"), m.ps_max);
  // Each appended after everything that was there before, so existing readers keep working.
  EXPECT_TRUE(std::regex_search(
      json, std::regex("\\]\\s*,\\s*\"k_exact\": [-+.e0-9]+,\\s*\"U\": [-+.e0-9]+,")));
  EXPECT_TRUE(std::regex_search(json, std::regex("\"thd_i\": [-+.e0-9]+\\s*\\}\\s*$")));
  EXPECT_EQ(scalar("k_exact"), m.k_exact);

  ProgramState s;
  init_on_create(s);
  s.fktnr = 1;
  set_position(s, 37);
  const Power w = power_of(m, s);
  const std::pair<const char*, Real> powers[] = {{"U", w.U},
                                                 {"I", w.I},
                                                 {"I_0", w.I_0},
                                                 {"I_1", w.I_1},
                                                 {"P", w.P},
                                                 {"Q_1", w.Q_1},
                                                 {"S", w.S},
                                                 {"D", w.D},
                                                 {"lambda", *w.lambda},
                                                 {"cos_phi_1", *w.cos_phi_1},
                                                 {"g", *w.g},
                                                 {"thd_i", *w.thd}};
  for (const auto& [key, value] : powers) EXPECT_EQ(scalar(key), value) << key;
}

// At 180 degrees the power is 0 and its factors have no value: JSON's null, in numbers and in
// the sweep alike, and an empty field in the sweep's CSV.
TEST(Numbers, FactorsWithoutAValueAreNull) {
  for (int function = 1; function <= 2; ++function) {
    SCOPED_TRACE(function);
    const QJsonObject o = parsed(numbers_text({function, 180, 30, Format::json})).object();
    for (const char* key : {"I", "I_0", "I_1", "P", "Q_1", "S", "D"})
      EXPECT_EQ(o[key], QJsonValue(0.0)) << key;
    EXPECT_NEAR(o["U"].toDouble(), std::sqrt(0.5), 1e-16);
    for (const char* key : {"lambda", "cos_phi_1", "g", "thd_i"})
      EXPECT_TRUE(o[key].isNull()) << key;

    const QJsonObject last = parsed(sweep_text({function, Format::json})).array()[180].toObject();
    for (const char* key : {"P", "Q_1", "S", "D"}) EXPECT_EQ(last[key], QJsonValue(0.0)) << key;
    for (const char* key : {"lambda", "cos_phi_1", "g"}) EXPECT_TRUE(last[key].isNull()) << key;
    const std::vector<std::string> lines = split(sweep_text({function, Format::csv}), '\n');
    ASSERT_EQ(lines.size(), 182u);
    const std::vector<std::string> row = cells(lines.back());
    ASSERT_EQ(row.size(), 14u) << lines.back();
    EXPECT_EQ(row[0], "180");
    for (int i = 7; i < 11; ++i) EXPECT_EQ(std::strtold(row[i].c_str(), nullptr), 0.0L) << i;
    for (int i = 11; i < 14; ++i) EXPECT_EQ(row[i], "") << i;
  }
}

// A German numeric locale turns printf's point into a comma; the export must not follow it.
// The locale is compiled into a private folder when the system has none.
TEST(Numbers, KeepThePointUnderAGermanLocale) {
  QTemporaryDir locales;
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
    QProcess::execute(QStringLiteral("localedef"),
                      {"-i", "de_DE", "-f", "UTF-8", locales.filePath("de_DE.UTF-8")});
    qputenv("LOCPATH", QFile::encodeName(locales.path()));
  }
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no German locale";
  char probe[16];
  std::snprintf(probe, sizeof probe, "%.1f", 0.5);
  const std::string csv = numbers_text({2, 45, 5, Format::csv});
  const std::string sweep = sweep_text({2, Format::csv});
  std::setlocale(LC_NUMERIC, "C");
  qunsetenv("LOCPATH");
  ASSERT_STREQ(probe, "0,5");  // the locale was in force

  for (const std::string& line : split(csv, '\n')) EXPECT_EQ(cells(line).size(), 9u) << line;
  for (const std::string& line : split(sweep, '\n')) EXPECT_EQ(cells(line).size(), 14u) << line;
  EXPECT_THAT(csv, testing::HasSubstr("."));
}

TEST(Sweep, OneRowPerScrollBarPosition) {
  struct Row {
    Real alpha, f_eff, k, a_0, k_exact, P, lambda;
  };
  const auto rows = [](int function) {
    const std::vector<std::string> lines = split(sweep_text({function, Format::csv}), '\n');
    // The power's columns after the ones scripts already read by their place.
    EXPECT_EQ(lines.front(),
              "alpha_deg,f_eff,k,a_0,A_1,phi_1,k_exact,P,Q_1,S,D,lambda,cos_phi_1,g");
    std::vector<Row> out;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      const std::vector<std::string> c = cells(lines[i]);
      EXPECT_EQ(c.size(), 14u);
      const auto at = [&](int column) { return std::strtold(c[column].c_str(), nullptr); };
      out.push_back({at(0), at(1), at(2), at(3), at(6), at(7), at(11)});
    }
    return out;
  };
  const std::vector<Row> f1 = rows(1);
  const std::vector<Row> f2 = rows(2);
  ASSERT_EQ(f1.size(), 181u);
  ASSERT_EQ(f2.size(), 181u);
  for (int p = 0; p <= 180; ++p) EXPECT_EQ(f1[p].alpha, p);
  EXPECT_EQ(f1[0].f_eff, 0.5L);
  EXPECT_NEAR(double(f2[0].f_eff), std::sqrt(0.5), 1e-15);
  EXPECT_EQ(f1[180].k, 100.0L);
  EXPECT_EQ(f2[180].k, 100.0L);
  EXPECT_NEAR(double(f1[0].k), 39.9, 1e-15);
  // At 90 degrees from the worked coefficients: F_eff^2 = 1/8, a_0 = -a_1 = 1/(2 pi),
  // b_1 = 1/4 (function 1); F_eff^2 = 1/4, a_1 = -1/pi, b_1 = 1/2 (function 2).
  EXPECT_NEAR(double(f1[90].k_exact), 74.7925941689412566, 1e-12);
  EXPECT_NEAR(double(f2[90].k_exact), 54.5305082238671655, 1e-12);
  EXPECT_EQ(f1[180].k_exact, 100.0L);
  // The worked power at 90 degrees: half and a quarter of the full sine's 1/2.
  EXPECT_NEAR(double(f1[90].P), 0.125, 1e-18);
  EXPECT_NEAR(double(f2[90].P), 0.25, 1e-18);
  EXPECT_NEAR(double(f1[90].lambda), 0.5, 1e-18);
  EXPECT_NEAR(double(f2[90].lambda), std::sqrt(0.5), 1e-16);
  // The mean of the unipolar wave is (1 + cos alpha) / (2 pi); the bipolar one has none.
  for (const int p : {0, 60, 90, 150}) {
    const Real alpha = p * kPi / 180;
    EXPECT_NEAR(double(f1[p].a_0), double((1 + std::cos(alpha)) / (2 * kPi)), 1e-17) << p;
    EXPECT_EQ(f2[p].a_0, 0.0L) << p;
  }

  const QJsonArray json = parsed(sweep_text({1, Format::json})).array();
  ASSERT_EQ(json.size(), 181);
  EXPECT_EQ(json[90].toObject().keys(),
            QStringList({"A_1", "D", "P", "Q_1", "S", "a_0", "alpha_deg", "cos_phi_1", "f_eff", "g",
                         "k", "k_exact", "lambda", "phi_1"}));
  EXPECT_EQ(json[90].toObject()["alpha_deg"].toInt(), 90);
  EXPECT_NEAR(json[90].toObject()["f_eff"].toDouble(), std::sqrt(0.125), 1e-15);
}

}  // namespace
}  // namespace kalderino
