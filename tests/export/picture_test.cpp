// SPDX-License-Identifier: GPL-3.0-or-later
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "export/export_picture.h"
#include "model/fourier.h"
#include "render/image_canvas.h"
#include "support/export_process.h"
#include "support/files.h"
#include "support/qstring_print.h"
#include "views/caption_strip.h"
#include "views/even_odd_view.h"
#include "views/function_view.h"
#include "views/palette.h"
#include "views/spectrum_view.h"
#include "window_logic/link.h"

namespace kalderino {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kShadow = 0xFF808080;

struct Case {
  const char* view;
  const char* form;  // empty: none given
  int function, alpha, n;
  bool harmonics;
  int scheme;
};

QStringList arguments(const Case& c, const QString& output) {
  QStringList args = {"picture",
                      "--view",
                      c.view,
                      "--function",
                      QString::number(c.function),
                      "--alpha",
                      QString::number(c.alpha),
                      "--n",
                      QString::number(c.n),
                      "--scheme",
                      QString::number(c.scheme),
                      "--output",
                      output};
  if (*c.form != '\0') args << "--form" << c.form;
  if (c.harmonics) args << "--harmonics";
  return args;
}

// The window's backing image for the same state, brought about here the way its handlers do it:
// creation with the scheme, the function view, then the view button (and the form button); the
// caption strip painted over it by the window's routine. Cut to the drawing area.
QImage window_drawing(const Case& c) {
  QImage backing(1016, 714, QImage::Format_RGB32);
  backing.fill(Qt::white);
  {
    ImageCanvas canvas(backing);
    ProgramState s;
    Palette palette;
    FourierModel m;
    select_scheme(s, c.scheme);
    apply_scheme(c.scheme, s, palette, canvas);
    canvas.Pen.Color = palette.farbe_vg;
    init_on_create(s);
    s.fktnr = c.function;
    set_position(s, c.alpha);
    s.summind = c.n;
    select_einzel(s, c.harmonics ? 0 : 1);
    fkt_berechnen(m, s, s.fktnr);
    const std::string caption = funktion_zeichnen(canvas, s, m, palette, s.fktnr);
    if (std::string(c.view) == "spectrum") {
      const SpectrumForm form = kSpectrumFormNames.find(c.form).value_or(SpectrumForm::cos_sin);
      spektrum_zeichnen(canvas, m, palette, form, system_decimal_separator());
    } else if (std::string(c.view) == "even-odd") {
      ger_unger_zeichnen(canvas, s, palette, s.fktnr);
    }
    draw_caption_strip(canvas, caption);
  }
  return backing.copy(0, 0, 751, 714);
}

std::vector<std::pair<int, int>> differing(const QImage& a, const QImage& b) {
  std::vector<std::pair<int, int>> out;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) out.emplace_back(x, y);
  return out;
}

// The reference pictures as they were looked at when tools/make-goldens made them, a folder per
// language, each file named by its setting (the keys of the page's fragment separated by
// commas): the exporter asked for that language draws every pixel as it did then.
TEST(Picture, EachLanguageIsItsReferencePictures) {
  for (const char* language : {"en", "de"}) {
    const QDir folder(QStringLiteral(KALDERINO_SOURCE_DIR "/tests/goldens/") + language);
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*.png")}, QDir::Files);
    EXPECT_GE(files.size(), language == std::string_view("en") ? 10 : 2) << language;
    for (const QFileInfo& file : files) {
      SCOPED_TRACE(language + ("/" + file.fileName().toStdString()));
      const std::optional<Setting> s =
          parse_fragment(file.completeBaseName().replace(',', '&').toStdString());
      ASSERT_TRUE(s.has_value());
      const bool spectrum = s->view == View::spectrum;
      const Case c = {kViewNames[s->view].data(),
                      spectrum ? kSpectrumFormNames[s->form].data() : "",
                      s->function,
                      s->alpha,
                      s->n,
                      s->harmonics,
                      s->scheme};
      // The references were made with the decimal point that the phase column takes from C.
      const ExportRun r = run_export(arguments(c, "-") + QStringList{"--lang", language},
                                     {.environment = {{"LC_ALL", "C"}}});
      ASSERT_EQ(r.status, 0) << r.err.toStdString();
      EXPECT_EQ(QImage::fromData(r.out).convertToFormat(QImage::Format_RGB32),
                QImage(file.filePath()).convertToFormat(QImage::Format_RGB32));
    }
  }
}

// A font configuration that names no fonts at all, as on a server without them.
QString no_fonts(const QTemporaryDir& folder) {
  QString config = folder.filePath("fonts.conf");
  put_file(config, "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
  return config;
}

// The letters come with the program: with the machine's fonts hidden from it, every scale gives
// the bytes it gives with them, and at scale 1 the reference picture.
TEST(Picture, NoFontOfTheMachineChangesAPixel) {
  QTemporaryDir folder;
  const std::string config = no_fonts(folder).toStdString();
  const Case c{"spectrum", "amplitude-phase", 2, 135, 7, false, 2};
  for (const char* scale : {"1", "1.25", "1.5", "1.75", "2", "2.5", "3", "4", "5", "6", "7", "8"}) {
    SCOPED_TRACE(scale);
    const QStringList args = arguments(c, "-") << "--lang"
                                               << "en"
                                               << "--scale" << scale;
    const ExportRun own = run_export(args, {.environment = {{"LC_ALL", "C"}}});
    const ExportRun hidden =
        run_export(args, {.environment = {{"LC_ALL", "C"}, {"FONTCONFIG_FILE", config}}});
    ASSERT_EQ(own.status, 0) << own.err.toStdString();
    ASSERT_EQ(hidden.status, 0) << hidden.err.toStdString();
    EXPECT_TRUE(own.out == hidden.out) << "the PNGs differ";
    if (std::string_view(scale) == "1") {
      EXPECT_EQ(QImage::fromData(hidden.out).convertToFormat(QImage::Format_RGB32),
                QImage(QStringLiteral(KALDERINO_SOURCE_DIR
                                      "/tests/goldens/en/f=2,alpha=135,n=7,"
                                      "harm=0,view=spectrum,form=amplitude-phase,scheme=2.png"))
                    .convertToFormat(QImage::Format_RGB32));
    }
  }
}

// The phase column writes the decimal separator of the locale the exporter runs in, with the
// letters the window and the page draw it with, also the Arabic and Persian one that the Latin
// faces lack, and whether or not the machine has a face with it.
TEST(Picture, PhaseColumnHasTheLocalesDecimalSeparator) {
  const Setting setting =
      *parse_fragment("f=1&alpha=30&n=7&harm=0&view=spectrum&form=amplitude-phase&scheme=0");
  const auto drawn_with = [&](const std::string& separator) {
    QImage image(kClientWidth, kPictureHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
      ImageCanvas canvas(image);
      draw_picture(canvas, setting, separator);
    }
    return image.copy(0, 0, kPictureWidth, kPictureHeight);
  };
  const QImage with_point = drawn_with(".");
  QTemporaryDir folder;
  const std::string config = no_fonts(folder).toStdString();
  const Case c{"spectrum", "amplitude-phase", 1, 30, 7, false, 0};
  for (const auto& [locale, separator] :
       {std::pair{"C", "."}, {"de_DE.UTF-8", ","}, {"fa_IR.UTF-8", "٫"}, {"ar_EG.UTF-8", "٫"}}) {
    SCOPED_TRACE(locale);
    const ExportRun r = run_export(
        arguments(c, "-"), {.environment = {{"LC_ALL", locale}, {"FONTCONFIG_FILE", config}}});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QImage exported = QImage::fromData(r.out).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(exported, drawn_with(separator));
    EXPECT_EQ(exported == with_point, std::string_view(separator) == ".");
  }
}

TEST(Picture, PngHasTheWindowsPixels) {
  const Case cases[] = {
      {"function", "", 1, 90, 30, true, 0},
      {"function", "", 2, 180, 3, false, 2},
      {"spectrum", "", 1, 120, -1, false, 0},
      {"spectrum", "magnitude-phase", 2, 45, 5, false, 1},
      {"spectrum", "amplitude-phase", 1, 30, 7, true, 2},
      {"even-odd", "", 2, 30, 0, false, 1},
  };
  QTemporaryDir folder;
  for (const Case& c : cases) {
    const QString output = folder.filePath("picture.png");
    SCOPED_TRACE(arguments(c, output).join(' ').toStdString());
    ASSERT_EQ(run_export(arguments(c, output)).status, 0);
    const QImage exported = QImage(output).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(exported.size(), QSize(751, 714));
    const auto diff = differing(exported, window_drawing(c));
    EXPECT_TRUE(diff.empty()) << diff.size() << " pixels differ, the first at (" << diff[0].first
                              << ", " << diff[0].second << ")";

    // The bevel as counted by hand: two shadow rows and columns at the top left, white from
    // row 2 on; the strip's right edge lies beyond the picture.
    for (const auto& [x, y] : {std::pair{0, 0}, {750, 0}, {749, 1}, {0, 32}, {1, 31}})
      EXPECT_EQ(exported.pixel(x, y), kShadow) << x << ", " << y;
    for (const auto& [x, y] : {std::pair{750, 1}, {2, 2}, {0, 33}, {1, 32}, {400, 33}, {19, 20}})
      EXPECT_EQ(exported.pixel(x, y), kWhite) << x << ", " << y;
  }
}

// Print quality: three times the pixels each way, the same geometry. Every pixel of the 1x
// picture in the frame's and the bevel's grey has its grey 3 x 3 square in the 3x one; the
// texts are drawn anew at the larger size, not enlarged.
TEST(Picture, ScaledPngHasTheGeometryOfTheWindowsPixels) {
  const Case cases[] = {
      {"function", "", 1, 60, 5, true, 0},
      {"spectrum", "re-im", 2, 45, 5, false, 0},
      {"even-odd", "", 1, 30, 0, false, 0},
  };
  QTemporaryDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    const QString one = folder.filePath("one.png");
    const QString three = folder.filePath("three.png");
    ASSERT_EQ(run_export(arguments(c, one)).status, 0);
    ASSERT_EQ(run_export(arguments(c, three) << "--scale"
                                             << "3")
                  .status,
              0);
    const QImage small = QImage(one).convertToFormat(QImage::Format_RGB32);
    const QImage large = QImage(three).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(large.size(), QSize(2253, 2142));
    int grey = 0;
    for (int y = 0; y < small.height(); ++y)
      for (int x = 0; x < small.width(); ++x) {
        if (small.pixel(x, y) != kShadow) continue;
        ++grey;
        ASSERT_EQ(large.pixel(3 * x + 1, 3 * y + 1), kShadow) << x << ", " << y;
      }
    EXPECT_GT(grey, 1500);  // the bevel alone has about 1560
    EXPECT_NE(large, small.scaled(large.size()));
  }
}

std::string run_tool(const QString& tool, const QStringList& args) {
  QProcess p;
  p.start(tool, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << tool.toStdString();
  EXPECT_EQ(p.exitCode(), 0) << tool.toStdString();
  return p.readAllStandardOutput().toStdString();
}

// The PDF is the SVG's drawing: rendered by another program at 96 dpi, it shows the PNG's
// picture; its texts can be read back as text.
TEST(Picture, PdfIsThePictureOnAPageOfItsSize) {
  const Case cases[] = {
      {"function", "", 1, 90, 30, false, 0},
      {"spectrum", "magnitude-phase", 2, 45, 5, false, 0},
      {"even-odd", "", 2, 30, 0, false, 0},
  };
  QTemporaryDir folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.view);
    const QString pdf = folder.filePath("picture.pdf");
    const QString png = folder.filePath("picture.png");
    ASSERT_EQ(run_export(arguments(c, pdf)).status, 0);
    ASSERT_EQ(run_export(arguments(c, png)).status, 0);
    // 751 x 714 pixels at 96 dpi are 563.25 x 535.5 points; the writer gives whole points.
    EXPECT_THAT(run_tool("pdfinfo", {pdf}), testing::HasSubstr("Page size:       563 x 536 pts"));
    EXPECT_THAT(run_tool("pdftotext", {"-layout", pdf, "-"}),
                testing::HasSubstr("PHASENKALDERINO SINUS"));
    run_tool("pdftoppm", {"-r", "96", "-png", "-singlefile", pdf, folder.filePath("rendered")});
    const QImage rendered =
        QImage(folder.filePath("rendered.png")).convertToFormat(QImage::Format_RGB32);
    const QImage pixels = QImage(png).convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(rendered.width(), 751);
    ASSERT_GE(rendered.height(), 714);
    // Where the PNG has its grey frame, bevel and grid, the rendered page is grey too:
    // smoothing lightens some edges and thin dashes, but nothing is moved.
    int grey = 0, found = 0;
    for (int y = 0; y < 714; ++y)
      for (int x = 0; x < 751; ++x) {
        if (pixels.pixel(x, y) != kShadow) continue;
        ++grey;
        if (qGray(rendered.pixel(x, y)) < 200) ++found;
      }
    EXPECT_GT(grey, 1500);
    EXPECT_GT(found, grey * 9 / 10) << found << " of " << grey;
  }
}

// What is black on the white ground (headline, axis numbers, the table's heads and separators)
// is white on the black one, pixel for pixel, and shows in each of those places.
TEST(Picture, SpectrumsBlackElementsAreWhiteOnTheBlackGround) {
  constexpr QRgb kBlack = 0xFF000000;
  struct Band {
    const char* what;
    int top, bottom;  // rows, both included
  };
  const Band bands[] = {
      {"table heads", 43, 57}, {"axis numbers", 333, 346}, {"headline", 646, 660}};
  QTemporaryDir folder;
  for (const char* form : {"cos-sin", "amplitude-phase", "re-im", "magnitude-phase"}) {
    QImage pictures[2];
    for (int scheme : {0, 1}) {
      const Case c{"spectrum", form, 2, 30, 5, false, scheme};
      const QString output = folder.filePath("picture.png");
      ASSERT_EQ(run_export(arguments(c, output)).status, 0);
      pictures[scheme] = QImage(output).convertToFormat(QImage::Format_RGB32);
    }
    SCOPED_TRACE(form);
    int black = 0;
    std::map<std::string, int> shown;
    // Below the caption strip, which keeps its black on white in every scheme.
    for (int y = 34; y < pictures[0].height(); ++y)
      for (int x = 0; x < pictures[0].width(); ++x) {
        if (pictures[0].pixel(x, y) != kBlack) continue;
        ++black;
        ASSERT_EQ(pictures[1].pixel(x, y), kWhite) << x << ", " << y;
        for (const Band& b : bands)
          if (y >= b.top && y <= b.bottom) ++shown[b.what];
      }
    for (const Band& b : bands) EXPECT_GT(shown[b.what], 50) << b.what;
    EXPECT_GT(black, 2000);
  }
}

// The strip alone on a coloured ground: every pixel covered, the shadow exactly on the two
// outer rows and columns at the top left, the caption's ink only where the caption stands.
TEST(CaptionStrip, CoversTheStripWithBevelAndCaption) {
  const auto strip = [](std::string_view caption) {
    QImage image(kCaptionStripWidth, kCaptionStripHeight, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    ImageCanvas canvas(image);
    draw_caption_strip(canvas, caption);
    return image;
  };
  const auto shadow = [](int x, int y) {
    return (y == 0 && x <= 750) || (x == 0 && y <= 32) || (y == 1 && x >= 1 && x <= 749) ||
           (x == 1 && y >= 1 && y <= 31);
  };
  const QImage empty = strip("");
  const QImage captioned = strip("                F1 ( phi ) : TITEL ,   k1 = 74.3 %");
  int ink = 0;
  for (int y = 0; y < kCaptionStripHeight; ++y) {
    for (int x = 0; x < kCaptionStripWidth; ++x) {
      EXPECT_EQ(empty.pixel(x, y), shadow(x, y) ? kShadow : kWhite) << x << ", " << y;
      const bool in_caption = x >= 20 && y >= 10 && y < 10 + 16;
      if (!in_caption) {
        EXPECT_EQ(captioned.pixel(x, y), empty.pixel(x, y)) << x << ", " << y;
      }
      if (captioned.pixel(x, y) != empty.pixel(x, y)) ++ink;
    }
  }
  EXPECT_GT(ink, 100);
}

// The texts of an SVG file, in document order; fails the test if the XML is not well-formed.
std::vector<QString> svg_texts(const QString& path, QString* view_box) {
  QFile file(path);
  EXPECT_TRUE(file.open(QIODevice::ReadOnly));
  QXmlStreamReader xml(&file);
  std::vector<QString> texts;
  while (xml.readNext() != QXmlStreamReader::EndDocument && !xml.hasError()) {
    if (!xml.isStartElement()) continue;
    if (xml.name() == QStringLiteral("svg"))
      *view_box = xml.attributes().value("viewBox").toString();
    if (xml.name() == QStringLiteral("text")) texts.push_back(xml.readElementText());
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return texts;
}

TEST(Picture, SvgIsTheDrawingWithItsTextsAsText) {
  struct SvgCase {
    Case c;
    const char* caption;
  };
  const SvgCase cases[] = {
      {{"function", "", 1, 90, 30, false, 0},
       "                F1 ( phi ) : PHASENKALDERINO SINUS UNIPOLAR ,   k1 = 74.3 % ,    "
       "F1 eff = 0.3536"},
      // the spectrum keeps the function view's caption, here in its form for 180 degrees
      {{"spectrum", "re-im", 2, 180, -1, false, 1},
       "                F2 ( phi ) : PHASENKALDERINO SINUS BIPOLAR ,   k  ENTFÄLLT  ,    "
       "F2 eff = 0.0000"},
  };
  QTemporaryDir folder;
  for (const SvgCase& sc : cases) {
    const QString output = folder.filePath("picture.svg");
    SCOPED_TRACE(arguments(sc.c, output).join(' ').toStdString());
    ASSERT_EQ(run_export(arguments(sc.c, output)).status, 0);
    QString view_box;
    const std::vector<QString> texts = svg_texts(output, &view_box);
    EXPECT_EQ(view_box, "0 0 751 714");
    EXPECT_GT(texts.size(), 10u);
    EXPECT_THAT(texts, testing::Contains(QString::fromUtf8(sc.caption)));
  }
}

// The characteristic curves of both functions, at points worked out from the coefficients at
// 90 degrees: F1 eff = sqrt(1/8), A1 = sqrt(1/(4 pi^2) + 1/16), k1 exact 74.79 %.
TEST(Picture, SweepShowsTheCharacteristicCurves) {
  QTemporaryDir folder;
  const QString png = folder.filePath("curves.png");
  ASSERT_EQ(run_export({"sweep", "--function", "both", "--output", png}).status, 0);
  const QImage curves = QImage(png).convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(curves.size(), QSize(751, 714));
  // x = 82 + 3.2 * 90 = 370; y = 570 - 500 * value.
  EXPECT_EQ(curves.pixel(370, 570 - 177), qRgb(0, 0, 255));    // 176.78: F1 eff, blue
  EXPECT_EQ(curves.pixel(370, 570 - 148), qRgb(255, 0, 255));  // 148.18: A1, fuchsia
  EXPECT_EQ(curves.pixel(370, 570 - 374), qRgb(255, 0, 0));    // 373.96: k1, red
  // The legend's sample of the dashed F2 eff line, and the grey frame.
  EXPECT_EQ(curves.pixel(25, 686), qRgb(0, 0, 255));
  EXPECT_EQ(curves.pixel(3, 300), kShadow);

  const QString svg = folder.filePath("curves.svg");
  ASSERT_EQ(run_export({"sweep", "--function", "1", "--output", svg}).status, 0);
  QString view_box;
  const std::vector<QString> texts = svg_texts(svg, &view_box);
  EXPECT_EQ(view_box, "0 0 751 714");
  EXPECT_THAT(texts, testing::Contains(QStringLiteral("KENNLINIEN ÜBER DEM ZÜNDWINKEL  alpha")));
  EXPECT_THAT(texts, testing::Contains(QStringLiteral("Klirrfaktor  k1  (rechte Achse)")));
  EXPECT_THAT(texts, testing::Not(testing::Contains(QStringLiteral("Effektivwert  F2 eff"))));
}

}  // namespace
}  // namespace kalderino
