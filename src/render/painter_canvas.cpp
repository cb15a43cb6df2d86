#include "render/painter_canvas.h"

#include <QSvgGenerator>

namespace kalderino {

PainterCanvas::PainterCanvas(QImage& image) : painter_(&image), size_(image.size()) {}
PainterCanvas::PainterCanvas(QSvgGenerator& svg, QSize size) : painter_(&svg), size_(size) {}
PainterCanvas::~PainterCanvas() = default;

void PainterCanvas::Refresh() {}
void PainterCanvas::Rectangle(int, int, int, int) {}
void PainterCanvas::MoveTo(int x, int y) { PenPos = {x, y}; }
void PainterCanvas::LineTo(int x, int y) { PenPos = {x, y}; }
void PainterCanvas::TextOut(int, int, std::string_view) {}

}  // namespace kalderino
