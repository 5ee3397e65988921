#pragma once
// Remembers the open dialog's folder, the script and the code layout from one
// run to the next (the file itself: shell/settings_file.h).

namespace kaltis {

// Start-up, once the open dialog's lists point at the program's folder: moves
// the folder list to the stored folder when it still exists, and sets the
// letter choices. The display font is not applied here.
class Program;

void read_settings(Program& p);
// Exit: stores the folder list's folder and the current letter choices.
// Nothing is reported when neither place can be written.
void write_settings(Program& p);

}  // namespace kaltis
