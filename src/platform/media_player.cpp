#include "platform/media_player.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "platform/accessibility.h"
#include "platform/log.h"
#include "platform/media_controls.h"
#include "platform/media_module.h"
#include "platform/modules.h"

namespace kaltis::platform {

std::string media_copy_folder() {
    QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty()) base = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    if (base.isEmpty()) base = QDir::tempPath() + "/kaltis";
    return QFile::encodeName(base + "/media/").toStdString();
}

MediaPlayer::MediaPlayer(QObject* parent) : QObject(parent) {}

MediaPlayer::~MediaPlayer() { close(); }

bool MediaPlayer::ensure_engine() {
    if (engine_) return true;
    const auto make = reinterpret_cast<MakeMediaEngine>(module_entry(Module::media, qobject_cast<QWidget*>(parent())));
    if (make == nullptr) return false;
    engine_.reset(make());
    engine_->on_status = [this](MediaEngine::Status status) { status_changed(static_cast<int>(status)); };
    engine_->on_error = [this](const std::string& why) { failed(why); };
    engine_->on_state = [this] { emit state_changed(); };
    engine_->wants_frames = [this] { return open_ && device_ == MediaDevice::AVIVideo && display_ != nullptr; };
    engine_->on_frame = [this](const QImage& image) { display_->show_frame(image); };
    return true;
}

namespace {

// Two more loads and plays after an end that came too early or a failure.
constexpr int playback_tries = 3;

// An end within this much playing of an item longer than that is the
// backend's fault, not the item's end.
qint64 end_slack(qint64 duration) { return std::max<qint64>(250, duration / 10); }

}  // namespace

void MediaPlayer::open(const std::string& path) {
    close();
    const QString file = QFile::decodeName(QByteArray::fromStdString(path));
    if (path.empty() || !QFileInfo(file).isFile() || !ensure_engine()) return;
    source_ = path;
    engine_->set_source(file);
    open_ = true;
    emit state_changed();
}

void MediaPlayer::play() {
    // A play that cannot start ends at once, so that whoever waits for the
    // end is not kept waiting.
    if (!open_ || engine_->status() == MediaEngine::Status::Invalid) {
        playback_pending_ = true;
        playback_ended();
        return;
    }
    if (!playback_pending_) {
        tries_left_ = playback_tries - 1;
        playing_.invalidate();
    }
    playback_pending_ = true;
    start_when_loaded();
}

void MediaPlayer::start_when_loaded() {
    if (engine_->status() == MediaEngine::Status::Loading || engine_->status() == MediaEngine::Status::NoMedia) {
        start_on_load_ = true;
        return;
    }
    start_on_load_ = false;
    engine_->play();
}

void MediaPlayer::status_changed(int value) {
    const auto status = static_cast<MediaEngine::Status>(value);
    switch (status) {
        case MediaEngine::Status::Loaded:
            if (start_on_load_) {
                start_on_load_ = false;
                engine_->play();
            }
            break;
        case MediaEngine::Status::Buffered:
            if (!playing_.isValid()) playing_.start();
            break;
        case MediaEngine::Status::Stalled:
            // Still playing: the data comes late on a busy machine.
            log_event("playback stalls");
            break;
        case MediaEngine::Status::EndOfMedia:
            reached_end();
            break;
        case MediaEngine::Status::Invalid:
            failed("the item cannot be played");
            break;
        default:
            break;
    }
}

void MediaPlayer::reached_end() {
    if (!playback_pending_ || reloading_) return;
    // An item cut short ends where its data ends, after playing that long;
    // one that ends before it has played at all has not been played.
    const qint64 duration = engine_->duration();
    const qint64 played = playing_.isValid() ? playing_.elapsed() : 0;
    const qint64 slack = end_slack(duration);
    if (duration > slack && played < slack &&
        play_again("the end came after " + std::to_string(played) + " ms of playing"))
        return;
    playback_ended();
}

void MediaPlayer::failed(const std::string& why) {
    if (!playback_pending_ || reloading_) return;
    // Only an item that has shown its duration can play: one that never
    // could (no sound, no video) fails at once, without more tries.
    if (engine_->duration() > 0 && play_again(why)) return;
    log_event("playback failed (" + why + ")");
    playback_ended();
}

bool MediaPlayer::play_again(const std::string& why) {
    if (tries_left_ <= 0) {
        log_event("playback failed, the last try too (" + why + ")");
        return false;
    }
    --tries_left_;
    log_event("playback ended too early (" + why + "): loaded and played again");
    // Loaded anew, from the event loop (not inside the player's own signal):
    // the pipeline starts from nothing, its clock included.
    reloading_ = true;
    const unsigned session = session_;
    QMetaObject::invokeMethod(
        this,
        [this, session] {
            if (session != session_ || !playback_pending_) return;
            reloading_ = false;
            playing_.invalidate();
            engine_->set_source(QString());
            engine_->set_source(QFile::decodeName(QByteArray::fromStdString(source_)));
            start_when_loaded();
        },
        Qt::QueuedConnection);
    return true;
}

void MediaPlayer::log_event(const std::string& what) const {
    log(LogArea::media, "player: " + what + " at " + std::to_string(engine_->position()) + " of " +
                            std::to_string(engine_->duration()) + " ms of " + source_);
}

void MediaPlayer::pause() {
    start_on_load_ = false;
    if (is_playing()) engine_->pause();
}

void MediaPlayer::stop() {
    if (!open_) return;
    start_on_load_ = false;
    engine_->stop();
    playback_ended();
}

void MediaPlayer::close() {
    playback_pending_ = false;
    start_on_load_ = false;
    reloading_ = false;
    ++session_;
    if (engine_ && open_) {
        engine_->stop();
        engine_->set_source(QString());
    }
    const bool was_open = open_;
    open_ = false;
    if (was_open) emit state_changed();
}

bool MediaPlayer::is_playing() const {
    return open_ && engine_->state() == MediaEngine::State::Playing;
}

bool MediaPlayer::is_paused() const {
    return open_ && engine_->state() == MediaEngine::State::Paused;
}

void MediaPlayer::playback_ended() {
    if (!playback_pending_) return;
    playback_pending_ = false;
    start_on_load_ = false;
    reloading_ = false;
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
