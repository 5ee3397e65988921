#pragma once
// The multimedia player of the media view: wave, MIDI and AVI files through
// Qt Multimedia on its GStreamer backend, and its button bar. Qt Multimedia
// is loaded with the kaltis-media module (platform/media_module.h) when the
// first file is opened, not at start-up.
//
// Nothing here reports a failure to the user: a file or device that cannot
// play leaves the player without effect, and the media log (kaltis.media)
// says why. Only a module that cannot be loaded, a fault of the
// installation, is told once (platform/modules.h), and the player then
// stays without effect as well. A machine without any audio device plays to a null sink, so
// sounds still run to their end and notify.
//
// A playback ends only when it has played: an end of the item reported
// before it has played a tenth of its duration (at least 250 ms) is the
// backend's fault, which a busy machine brings about, and the item is loaded
// and played again, twice at most; then the playback ends as a failed one
// and the log says so. An item cut short still ends where its data ends.
// Buffering and stalling are still playing; a stop without an end is no end.

#include <QElapsedTimer>
#include <QObject>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

class QToolButton;

namespace kaltis::platform {

class MediaEngine;
class MediaPicture;

enum class MediaDevice { WaveAudio, Sequencer, AVIVideo };

// The per-user folder the program keeps its media copies in, ending in "/".
// It is not created here; whoever writes the first copy creates it.
std::string media_copy_folder();

class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    void set_device(MediaDevice device) { device_ = device; }
    MediaDevice device() const { return device_; }
    // Where an AVIVideo device draws its frames; none when null.
    void set_display(MediaPicture* display) { display_ = display; }

    // Opens the file for the current device. Loading goes on in the
    // background; a later play starts as soon as the file is ready.
    void open(const std::string& path);
    // Returns at once; the end of playback is reported through on_notify.
    void play();
    void pause();
    // Ends a playback in progress, which counts as its end (on_notify).
    void stop();
    // Releases the file without notifying.
    void close();

    bool is_open() const { return open_; }
    bool is_playing() const;
    bool is_paused() const;

    // Runs from the event loop once a playback has come to its end: the item
    // played through, playing failed, or stop ended it. Never runs for a
    // playback that close() ended first.
    std::function<void()> on_notify;

signals:
    void state_changed();

private:
    // The engine, loaded with its module on first use; false when the
    // module cannot be loaded.
    bool ensure_engine();
    void playback_ended();
    // Plays once the item is loaded: a play asked for while the pipeline
    // still prerolls is what a busy machine sometimes runs to its end at once.
    void start_when_loaded();
    void status_changed(int status);  // a MediaEngine::Status
    void reached_end();
    // The backend gave up on a playback: played again when the item had
    // shown it can play and tries are left, else the playback ends.
    void failed(const std::string& why);
    bool play_again(const std::string& why);
    void log_event(const std::string& what) const;

    std::unique_ptr<MediaEngine> engine_;
    MediaPicture* display_ = nullptr;
    MediaDevice device_ = MediaDevice::WaveAudio;
    bool open_ = false;
    bool playback_pending_ = false;  // a play was asked for and has not ended
    unsigned session_ = 0;           // changes with every open and close
    bool start_on_load_ = false;     // play as soon as the item is loaded
    bool reloading_ = false;         // a new try is on its way
    int tries_left_ = 0;             // of the playback asked for
    QElapsedTimer playing_;          // since the item began to play (BufferedMedia)
    std::string source_;             // the path opened
};

// The player's buttons: play, pause and stop. A click on the bar between its
// buttons is the bar's own and does not reach the control behind it.
class MediaButtonBar : public QWidget {
    Q_OBJECT
public:
    MediaButtonBar(QWidget* parent, MediaPlayer& player);

    QToolButton* play_button() const { return play_; }
    QToolButton* pause_button() const { return pause_; }
    QToolButton* stop_button() const { return stop_; }
    // The buttons' names for a screen reader (UTF-8); they show only icons.
    void set_button_names(std::string_view play, std::string_view pause, std::string_view stop);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    void update_buttons();

    MediaPlayer& player_;
    QToolButton* play_ = nullptr;
    QToolButton* pause_ = nullptr;
    QToolButton* stop_ = nullptr;
};

}  // namespace kaltis::platform
