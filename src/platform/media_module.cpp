// The kaltis-media module (media_module.h): the engine over Qt Multimedia's
// GStreamer backend.

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include "platform/media_module.h"

namespace kaltis::platform {
namespace {

class QtMediaEngine final : public MediaEngine {
public:
    QtMediaEngine() {
        // The wave, MIDI (FluidSynth) and old AVI codecs the puzzles use are
        // all GStreamer's; the other backend plays none of them without a
        // sound card.
        if (!qEnvironmentVariableIsSet("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "gstreamer");
        // Without an audio output a file's sound stream stays unlinked and
        // the whole pipeline fails; with one, a machine without audio devices
        // gets GStreamer's fallback null sink, which still plays in real time.
        player_.setAudioOutput(&audio_);
        // Always linked, so that a video stream never stops the pipeline;
        // frames are shown only when the player wants them.
        player_.setVideoSink(&sink_);

        QObject::connect(&player_, &QMediaPlayer::mediaStatusChanged, [this](QMediaPlayer::MediaStatus status) {
            if (on_status) on_status(static_cast<Status>(status));
        });
        QObject::connect(&player_, &QMediaPlayer::errorOccurred, [this](QMediaPlayer::Error, const QString& text) {
            if (on_error) on_error("error: " + text.toStdString());
        });
        QObject::connect(&player_, &QMediaPlayer::playbackStateChanged, [this] {
            if (on_state) on_state();
        });
        QObject::connect(&sink_, &QVideoSink::videoFrameChanged, [this](const QVideoFrame& frame) {
            if (!wants_frames || !wants_frames() || !on_frame) return;
            const QImage image = frame.toImage();
            if (!image.isNull()) on_frame(image);
        });
    }

    ~QtMediaEngine() override {
        // No callback into a player that is going away.
        QObject::disconnect(&player_, nullptr, nullptr, nullptr);
        QObject::disconnect(&sink_, nullptr, nullptr, nullptr);
    }

    void set_source(const QString& file) override {
        player_.setSource(file.isEmpty() ? QUrl() : QUrl::fromLocalFile(file));
    }
    void play() override { player_.play(); }
    void pause() override { player_.pause(); }
    void stop() override { player_.stop(); }
    Status status() const override { return static_cast<Status>(player_.mediaStatus()); }
    State state() const override { return static_cast<State>(player_.playbackState()); }
    long long duration() const override { return player_.duration(); }
    long long position() const override { return player_.position(); }

private:
    // Declared first, so that the player, which uses both, goes first.
    QAudioOutput audio_;
    QVideoSink sink_;
    QMediaPlayer player_;
};

// The two enums in the same order, so that a cast carries them over.
static_assert(static_cast<int>(MediaEngine::Status::NoMedia) == QMediaPlayer::NoMedia);
static_assert(static_cast<int>(MediaEngine::Status::Loading) == QMediaPlayer::LoadingMedia);
static_assert(static_cast<int>(MediaEngine::Status::Loaded) == QMediaPlayer::LoadedMedia);
static_assert(static_cast<int>(MediaEngine::Status::Stalled) == QMediaPlayer::StalledMedia);
static_assert(static_cast<int>(MediaEngine::Status::Buffering) == QMediaPlayer::BufferingMedia);
static_assert(static_cast<int>(MediaEngine::Status::Buffered) == QMediaPlayer::BufferedMedia);
static_assert(static_cast<int>(MediaEngine::Status::EndOfMedia) == QMediaPlayer::EndOfMedia);
static_assert(static_cast<int>(MediaEngine::Status::Invalid) == QMediaPlayer::InvalidMedia);
static_assert(static_cast<int>(MediaEngine::State::Stopped) == QMediaPlayer::StoppedState);
static_assert(static_cast<int>(MediaEngine::State::Playing) == QMediaPlayer::PlayingState);
static_assert(static_cast<int>(MediaEngine::State::Paused) == QMediaPlayer::PausedState);

}  // namespace
}  // namespace kaltis::platform

extern "C" Q_DECL_EXPORT kaltis::platform::MediaEngine* kaltis_make_media_engine() {
    return new kaltis::platform::QtMediaEngine();
}
