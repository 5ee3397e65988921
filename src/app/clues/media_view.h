#pragma once
// The media view: a clue's picture, text page, sound or video shown in the
// media area laid over the clue pane of the selected word's direction, with
// the clue's text at its top.
//
// Its state is the program's session.media: the kind shown (None also once the player
// has reported the end of playback), the copy of the media item being shown
// (the program deletes only a copy it wrote itself) and replay_pending.
//
// Sounds and videos play in the background; while a video is shown a click
// on the view does not close it, until its playback has ended.

#include <array>
#include <string>

#include "core/files/media_archive.h"
#include "core/model/puzzle_model.h"

namespace kaltis {

class Program;

namespace platform {
class MediaButtonBar;
class MediaPicture;
class MediaPlayer;
class PictureBox;
class TextPage;
}  // namespace platform

// Pixels: the media area exactly covers a clue pane and its scroll bar.
inline constexpr int media_area_left = 5;
inline constexpr int media_area_top_across = 42;
inline constexpr int media_area_top_down = 268;
inline constexpr int media_area_width = 177;
inline constexpr int media_area_height = 210;
inline constexpr int media_content_top = 50;
inline constexpr int video_width = 160;
inline constexpr int video_height = 120;

struct MediaViewControls {
    platform::PictureBox* media_area = nullptr;  // pic_media 4
    platform::MediaPicture* picture = nullptr;   // pic_media 5: picture or video
    std::array<platform::TextPage*, 2> texts{};  // 0 clue text, 1 text page
    platform::MediaButtonBar* buttons = nullptr;
    platform::MediaPlayer* player = nullptr;
};

// The program's media view controls (Program::media), made on the main
// window the first time they are needed, hidden.
MediaViewControls& built_media_view(Program& p);

// Opens the view for the chosen clue's media item, of the given kind, from the copy
// that extraction wrote (an empty one when nothing could be extracted: the
// view then shows the clue text alone). The view owns the copy from here on.
void show_media(Program& p, MediaKind kind, MediaCopy copy);

// Stops a media clue that is being shown, deletes its copy and hides the
// view. Safe to call when nothing is shown.
void close_media_view(Program& p);

// (Re)opens the player on the copy for the device of the kind shown.
void open_player(Program& p);
void close_player(Program& p);
// Deletes the copy being shown, if any, a failure being ignored.
void delete_media_copy(Program& p);

// Removes the copies runs of the program that were killed left in the copy
// folder (those another running program shows stay), saying what it did in
// the media log.
void sweep_stale_media_copies();

// A press on the media area (4) or the picture or video (5), or on a text box.
void on_media_pressed(Program& p, int index);
void on_media_text_pressed(Program& p);
// The player's notification: playback has come to its end.
void on_playback_done(Program& p);

}  // namespace kaltis
