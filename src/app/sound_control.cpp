// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sound_control.h"

#include <QActionGroup>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QContextMenuEvent>
#include <QMenu>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <cstring>
#include <vector>

#include "sound/sound_texts.h"

namespace kalderino {

namespace {

// 100 ms of 16-bit mono: a change is heard within about that, and a busy machine still keeps
// the device fed.
constexpr qsizetype kBufferBytes = qsizetype{kSampleRate} / 10 * 2;

// A stopped tone first fades out; the device is closed once that has been played.
constexpr int kFadeOutMs = 250;

}  // namespace

// Called by SoundControl while the device may be inside readData on another thread; the shared
// mutex keeps the stream from changing in the middle of a block. The new tone counts from the next
// block filled.
void ToneSource::play(const Tone& tone) {
  const std::lock_guard lock(mutex_);
  stream_.play(tone);
}

// The tone has no end, so a full buffer is reported on top of what QIODevice holds; zero would
// look like a source run dry.
qint64 ToneSource::bytesAvailable() const { return QIODevice::bytesAvailable() + kBufferBytes; }

qint64 ToneSource::readData(char* data, qint64 max_size) {
  // Two bytes a sample: a request for 5 bytes yields 2 samples and returns 4.
  std::vector<float> samples(static_cast<std::size_t>(max_size / 2));
  {
    // Held only while the stream is read; the conversion below works on a local copy.
    const std::lock_guard lock(mutex_);
    stream_.fill(samples);
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const std::int16_t v = pcm16(samples[i]);
    // Copied bytewise because data need not be aligned for 16-bit access.
    std::memcpy(data + 2 * i, &v, 2);
  }
  return 2 * static_cast<qint64>(samples.size());
}

SoundControl::SoundControl(QWidget* form) : QToolButton(form) {
  setCheckable(true);
  connect(this, &QToolButton::clicked, this, &SoundControl::toggle);
  auto* shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_T), form);
  connect(shortcut, &QShortcut::activated, this, [this] {
    // The shortcut belongs to the form and fires even while the button is disabled, so the state
    // is tested here.
    if (isEnabled()) toggle();
  });

  menu_ = new QMenu(this);
  menu_->setToolTipsVisible(true);
  menu_->addSection(QString::fromUtf8(kalderino::tr(kFundamentalHeading)));
  auto* fundamentals = new QActionGroup(menu_);
  for (const FundamentalChoice& c : kFundamentalChoices) {
    QAction* a = menu_->addAction(QString::fromUtf8(kalderino::tr(c.label)));
    a->setToolTip(QString::fromUtf8(kalderino::tr(c.tip)));
    a->setCheckable(true);
    a->setChecked(c.f1 == f1_);
    fundamentals->addAction(a);
    connect(a, &QAction::triggered, this, [this, f1 = c.f1] {
      f1_ = f1;
      update_tone();
      update_look();
    });
  }
  menu_->addSection(QString::fromUtf8(kalderino::tr(kSourceHeading)));
  auto* sources = new QActionGroup(menu_);
  for (const bool waveform : {false, true}) {
    QAction* a = menu_->addAction(
        QString::fromUtf8(kalderino::tr(waveform ? kWaveformLabel : kPartialSumLabel)));
    a->setToolTip(QString::fromUtf8(kalderino::tr(waveform ? kWaveformTip : kPartialSumTip)));
    a->setCheckable(true);
    a->setChecked(waveform == waveform_);
    sources->addAction(a);
    connect(a, &QAction::triggered, this, [this, waveform] {
      waveform_ = waveform;
      update_tone();
      update_look();
    });
  }

  connect(&devices_, &QMediaDevices::audioOutputsChanged, this, &SoundControl::update_device);
  update_device();
}

// sink_ alone tells whether a tone plays; a run that is fading out no longer counts.
bool SoundControl::playing() const { return sink_ != nullptr; }

void SoundControl::follow(const ProgramState& s) {
  // Kept even in silence, so that the next start plays what the window shows now.
  settings_ = tone_settings(s, waveform_, f1_);
  update_tone();
}

void SoundControl::contextMenuEvent(QContextMenuEvent* event) { menu_->exec(event->globalPos()); }

void SoundControl::toggle() {
  if (playing()) {
    stop();
  } else {
    QAudioFormat format;
    format.setSampleRate(kSampleRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    sink_ = new QAudioSink(QMediaDevices::defaultAudioOutput(), format, this);
    sink_->setBufferSize(kBufferBytes);
    // Each run has its own source, so a new start does not share one with a run fading out.
    source_ = new ToneSource(sink_);
    source_->open(QIODevice::ReadOnly);
    // Forgets the last tone; otherwise update_tone would find the settings unchanged and leave the
    // new source without one. Both come before start(), so the first pull already finds the tone.
    played_.reset();
    update_tone();
    connect(sink_, &QAudioSink::stateChanged, this, [this, sink = sink_](QAudio::State state) {
      // Handles a device that fails during play. An older sink still fading out is not sink_ and
      // is left to its timer.
      if (sink == sink_ && state == QAudio::StoppedState && sink->error() != QAudio::NoError) {
        sink_ = nullptr;
        sink->deleteLater();
        update_look();
      }
    });
    sink_->start(source_);
  }
  update_look();
}

void SoundControl::stop() {
  if (!playing()) return;
  // An empty tone starts the fade-out. The members are cleared at once, so a new run can start
  // meanwhile; the old sink lives on in the timer, which is dropped if the sink goes first. The
  // source is the sink's child and is deleted with it.
  source_->play(Tone{});
  QAudioSink* sink = sink_;
  sink_ = nullptr;
  source_ = nullptr;
  QTimer::singleShot(kFadeOutMs, sink, [sink] {
    sink->stop();
    sink->deleteLater();
  });
}

void SoundControl::update_tone() {
  if (!playing() || !settings_) return;
  ToneSettings wanted = *settings_;
  // The menu may have changed these two since the last follow(), so the current members replace
  // the stored values.
  wanted.f1 = f1_;
  wanted.waveform = waveform_;
  // Equal settings leave the running tone alone and save building it anew.
  if (played_ == wanted) return;
  source_->play(make_tone(wanted));
  played_ = wanted;
}

void SoundControl::update_device() {
  const bool present = !QMediaDevices::defaultAudioOutput().isNull();
  // stop() and setEnabled() must precede update_look(), which reads both states. If another device
  // remains, the running sink is not touched.
  if (!present) stop();
  setEnabled(present);
  update_look();
}

void SoundControl::update_look() {
  // A click has already flipped the button's check mark; this sets it to the real state.
  // setChecked does not emit clicked, so toggle() is not called again.
  setChecked(playing());
  setIcon(style()->standardIcon(playing() ? QStyle::SP_MediaVolume : QStyle::SP_MediaVolumeMuted));
  setToolTip(QString::fromUtf8(isEnabled() ? sound_tip(playing(), waveform_, f1_)
                                           : std::string(kalderino::tr(kNoAudioDeviceTip))));
}

}  // namespace kalderino
