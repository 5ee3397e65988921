#include "platform/media_player.h"

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>

#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/accessibility.h"
#include "platform/log.h"
#include "platform/media_controls.h"

namespace kaltis::platform {

std::string media_copy_folder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty()) base = QDir::tempPath() + "/kaltis";
    return QFile::encodeName(base + "/media/").toStdString();
}

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() { close(); }

void MediaPlayer::ensure_player() {
    if (player_) return;
    // The wave, MIDI (FluidSynth) and old AVI codecs the puzzles use are all
    // GStreamer's; the other backend plays none of them without a sound card.
    if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
    player_ = new QMediaPlayer(this);
    // Without an audio output a file's sound stream stays unlinked and the
    // whole pipeline fails; with one, a machine without audio devices gets
    // GStreamer's fallback null sink, which still plays in real time.
    audio_ = new QAudioOutput(this);
    player_->setAudioOutput(audio_);
    // Always linked, so that a video stream never stops the pipeline; frames
    // are shown only for a video device.
    sink_ = new QVideoSink(this);
    player_->setVideoSink(sink_);

    connect(player_, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus status) {
        log_event("status " + std::to_string(static_cast<int>(status)));
        if (status == QMediaPlayer::EndOfMedia || status == QMediaPlayer::InvalidMedia) playback_ended();
    });
    connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString& text) {
        log_event("error " + std::to_string(static_cast<int>(error)) + " " + text.toStdString());
        playback_ended();
    });
    connect(player_, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        log_event("state " + std::to_string(static_cast<int>(state)));
    });
    connect(player_, &QMediaPlayer::playbackStateChanged, this, &MediaPlayer::state_changed);
    connect(sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        if (!open_ || device_ != MediaDevice::AVIVideo || display_ == nullptr) return;
        const QImage image = frame.toImage();
        if (!image.isNull()) display_->show_frame(image);
    });
}

void MediaPlayer::open(const std::string& path) {
    close();
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    if (path.empty() || !QFileInfo(file).isFile()) return;
    ensure_player();
    player_->setSource(QUrl::fromLocalFile(file));
    open_ = true;
    emit state_changed();
}

void MediaPlayer::log_event(const std::string& what) const {
    log(LogArea::media, "player: " + what + " at " + std::to_string(player_->position()) + " of " +
                            std::to_string(player_->duration()) + " ms, " + std::to_string(clock_.elapsed()) +
                            " ms after play");
}

void MediaPlayer::play() {
    clock_.start();
    playback_pending_ = true;
    // A play that cannot start ends at once, so that whoever waits for the
    // end is not kept waiting.
    if (!open_ || player_->mediaStatus() == QMediaPlayer::InvalidMedia) {
        playback_ended();
        return;
    }
    player_->play();
}

void MediaPlayer::pause() {
    if (is_playing()) player_->pause();
}

void MediaPlayer::stop() {
    if (!open_) return;
    player_->stop();
    playback_ended();
}

void MediaPlayer::close() {
    playback_pending_ = false;
    ++session_;
    if (player_ && open_) {
        player_->stop();
        player_->setSource(QUrl());
    }
    const bool was_open = open_;
    open_ = false;
    if (was_open) emit state_changed();
}

bool MediaPlayer::is_playing() const {
    return open_ && player_->playbackState() == QMediaPlayer::PlayingState;
}

bool MediaPlayer::is_paused() const {
    return open_ && player_->playbackState() == QMediaPlayer::PausedState;
}

void MediaPlayer::playback_ended() {
    if (!playback_pending_) return;
    playback_pending_ = false;
    // Later, from the event loop: the handler reopens this very player, which
    // must not happen inside one of its own signals.
    const unsigned session = session_;
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (session == session_ && on_notify) on_notify();
        },
        Qt::QueuedConnection);
}

void MediaButtonBar::set_button_names(std::string_view play, std::string_view pause, std::string_view stop) {
    set_access_name(*play_, play);
    set_access_name(*pause_, pause);
    set_access_name(*stop_, stop);
}

MediaButtonBar::MediaButtonBar(QWidget* parent, MediaPlayer& player) : QWidget(parent), player_(player) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    const auto button = [this, layout](QStyle::StandardPixmap icon, const char* name, auto action) {
        auto* b = new QToolButton(this);
        b->setObjectName(name);
        b->setIcon(style()->standardIcon(icon));
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoRaise(false);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        connect(b, &QToolButton::clicked, this, action);
        layout->addWidget(b);
        return b;
    };
    play_ = button(QStyle::SP_MediaPlay, "mm_media_play", [this] { player_.play(); });
    pause_ = button(QStyle::SP_MediaPause, "mm_media_pause", [this] { player_.pause(); });
    stop_ = button(QStyle::SP_MediaStop, "mm_media_stop", [this] { player_.stop(); });
    connect(&player_, &MediaPlayer::state_changed, this, &MediaButtonBar::update_buttons);
    update_buttons();
}

void MediaButtonBar::mousePressEvent(QMouseEvent* event) { event->accept(); }

void MediaButtonBar::update_buttons() {
    const bool playing = player_.is_playing();
    play_->setEnabled(player_.is_open() && !playing);
    pause_->setEnabled(playing);
    stop_->setEnabled(playing || player_.is_paused());
}

}  // namespace kaltis::platform
