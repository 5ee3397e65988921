#pragma once
// The machinery under the media player: Qt Multimedia's player, its audio
// output and its video sink. They live in a module of their own
// (kaltis-media, media_module.cpp), which the player loads when it first
// opens a file: the program then starts without Qt Multimedia and the sound
// system's libraries it brings along. Only Qt Core and Gui types cross
// between the two.

#include <QImage>
#include <QString>
#include <functional>
#include <string>

namespace kaltis::platform {

class MediaEngine {
public:
    // Qt Multimedia's media status and playback state, in the same order.
    enum class Status { NoMedia, Loading, Loaded, Stalled, Buffering, Buffered, EndOfMedia, Invalid };
    enum class State { Stopped, Playing, Paused };

    MediaEngine() = default;
    MediaEngine(const MediaEngine&) = delete;
    MediaEngine& operator=(const MediaEngine&) = delete;
    virtual ~MediaEngine() = default;

    // A local file; an empty name lets go of the last one.
    virtual void set_source(const QString& file) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual Status status() const = 0;
    virtual State state() const = 0;
    virtual long long duration() const = 0;  // milliseconds, 0 while unknown
    virtual long long position() const = 0;

    // Each runs from the event loop, on the thread that made the engine.
    std::function<void(Status)> on_status;
    std::function<void(const std::string& why)> on_error;
    std::function<void()> on_state;
    // A video frame turned into an image, only while wants_frames says so.
    std::function<bool()> wants_frames;
    std::function<void(const QImage&)> on_frame;
};

// The module's one entry point, by this name: a new engine, owned by the
// caller.
using MakeMediaEngine = MediaEngine* (*)();
inline constexpr const char* make_media_engine_name = "kaltis_make_media_engine";

}  // namespace kaltis::platform
