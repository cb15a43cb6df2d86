#pragma once

#include <QWidget>

namespace kalderino {

class TForm1 : public QWidget {
  Q_OBJECT
 public:
  explicit TForm1(QWidget* parent = nullptr);
};

}  // namespace kalderino
