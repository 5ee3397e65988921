#pragma once
// The multimedia player of the media view: wave, MIDI and AVI files through
// Qt Multimedia on its GStreamer backend, and its button bar.
//
// Nothing here reports a failure: a file or device that cannot play leaves
// the player without effect. A machine without any audio device plays to a
// null sink, so sounds still run to their end and notify.

#include <QElapsedTimer>
#include <QObject>
#include <QWidget>
#include <functional>
#include <string>
#include <string_view>

class QAudioOutput;
class QMediaPlayer;
class QToolButton;
class QVideoSink;

namespace kaltis::platform {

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
    void ensure_player();
    void playback_ended();
    void log_event(const std::string& what) const;

    QMediaPlayer* player_ = nullptr;
    QAudioOutput* audio_ = nullptr;
    QVideoSink* sink_ = nullptr;
    MediaPicture* display_ = nullptr;
    MediaDevice device_ = MediaDevice::WaveAudio;
    bool open_ = false;
    bool playback_pending_ = false;  // a play was asked for and has not ended
    unsigned session_ = 0;           // changes with every open and close
    QElapsedTimer clock_;            // since the last play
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
