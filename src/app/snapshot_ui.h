#pragma once

class QWidget;

namespace kalderino {

// Saves the screen as KALDERINOnn.BMP in the current folder, asking and reporting in message
// dialogs over `parent`.
void save_screen_snapshot(QWidget* parent);

}  // namespace kalderino
