#pragma once
// Start-up, the seven commands and exit: the procedures behind the main
// window's events.

namespace kaltis {

enum Command : int {
    command_load = 0,
    command_save = 1,
    command_exit = 2,
    command_solve = 3,
    command_erase = 4,
    command_options = 5,
    command_help = 6,
};

// The start-up sequence of the main window. Creates the main window first if
// there is none yet.
void Form_Load();
// Back to the state start-up leaves the program in, whatever came since: no
// puzzle, the media view closed, the open dialog and the options window
// hidden, the open dialog back at the program's folder, the main window
// taking input with the puzzle controls disabled under the title image. The
// settings file is neither read nor written.
void reset_to_startup();
// The user closed the main window: as Kraj.
void Form_Unload();
void cmd_glavni_Click(int index);

// 0..6; any other number does nothing.
void run_command(int number);

// Kraj and the close box: with letters not yet saved, asks whether to save
// them first (app/files/unsaved_letters.h); Prekid, or a save that failed,
// keeps the program running as it was. Then exit_program.
void request_exit();

// Closes what is open, writes the settings and ends the program at once,
// without asking about unsaved letters: the way out where no one can be
// asked. Letters not yet saved stay in their recovery file, which the next
// opening of the puzzle offers to restore.
void exit_program();

// The program is told to end (SIGTERM, SIGHUP, SIGINT): exit_program, the
// media view closed and its copy deleted, the settings written, and the end,
// with no question to anyone, since no one may be there to answer (unsaved
// letters stay in their recovery file).
void end_on_signal();

}  // namespace kaltis
