#pragma once
// The media view: a clue's picture, text page, sound or video shown over the
// clue pane.

namespace kaltis {

// Stops a media clue that is being shown, deletes its temporary copy and hides
// the view. Safe to call when nothing is shown.
void close_media_view();

}  // namespace kaltis
