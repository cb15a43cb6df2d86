// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>
#include <QMediaDevices>
#include <QToolButton>
#include <mutex>
#include <optional>

#include "model/program_state.h"
#include "sound/tone.h"
#include "sound/tone_stream.h"

class QActionGroup;
class QAudioSink;
class QMenu;

namespace kalderino {

// The audio device pulls the tone from here as 16-bit samples, for as long as it plays.
class ToneSource final : public QIODevice {
 public:
  explicit ToneSource(QObject* parent) : QIODevice(parent) {}
  void play(const Tone& tone);
  bool isSequential() const override { return true; }
  qint64 bytesAvailable() const override;

 protected:
  qint64 readData(char* data, qint64 max_size) override;
  qint64 writeData(const char*, qint64) override { return -1; }

 private:
  // Some audio back ends pull from a thread of their own.
  mutable std::mutex mutex_;
  ToneStream stream_;
};

// The tone button between the information line and the scroll bar: starts and stops a
// continuous tone of what the window shows, and follows every change at once. Its context
// menu chooses the fundamental and between partial sum and waveform. Without an audio device
// it is disabled and says so.
class SoundControl final : public QToolButton {
  Q_OBJECT
 public:
  explicit SoundControl(QWidget* form);

  // The settings of the window as they are now; the tone follows while it plays.
  void follow(const ProgramState& s);

  bool playing() const;

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void toggle();
  void stop();
  void update_tone();
  void update_device();
  void update_look();

  QMediaDevices devices_;
  QAudioSink* sink_ = nullptr;
  ToneSource* source_ = nullptr;
  QMenu* menu_ = nullptr;
  std::optional<ToneSettings> settings_;
  std::optional<ToneSettings> played_;
  int f1_ = kFundamentals[0];
  bool waveform_ = false;
};

}  // namespace kalderino
