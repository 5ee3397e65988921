#pragma once
// The program: one object that owns the game, the windows and what the
// windows keep beside the game, made by main (and by each window test), and
// passed to every procedure behind the windows' events. Nothing of it is
// reached any other way, so two programs can live side by side in one
// process.
//
// The windows follow the game through a listener (app/view/play_view.h):
// a press on the grid or a clue, a key of the entry row, a command runs one
// operation of the game, and the listener shows what it changed.

#include <memory>
#include <string>

#include "app/clues/media_view.h"
#include "app/files/open_dialog.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "core/game/game.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"

namespace kaltis {

class PlayView;

class Program {
public:
    // Finds the program's places, builds the windows hidden (the main window
    // under its title image, the puzzle controls disabled), connects their
    // events and reads the settings file. Needs the QApplication.
    Program();
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    // Declared in the order they are made; the windows go before the game
    // and the state they show.
    AppState places;
    Game game;
    Session session;
    MainWindow main_window;
    OpenDialog open_dialog;
    OptionsWindow options_window;
    // The media view's controls, made on the main window when first needed.
    MediaViewControls media;

    // true until the first puzzle is loaded.
    bool no_puzzle_yet() const { return places.no_puzzle_yet == 1; }

private:
    std::unique_ptr<PlayView> play_view_;
};

// What the process needs once, before any program is made: the event
// filter against Qt's own menus, the design's colours whatever the
// desktop's theme, the signal pipe.
void prepare_process();

// Back to the state start-up leaves the program in, whatever came since: no
// puzzle, the media view closed, the open dialog and the options window
// hidden, the open dialog back at the program's folder, the main window
// taking input with the puzzle controls disabled under the title image. The
// settings file is neither read nor written.
void reset_to_startup(Program& p);

// Any other number does nothing.
void run_command(Program& p, int number);
void run_command(Program& p, Command command);

// Kraj and the close box: with letters not yet saved, asks whether to save
// them first (app/files/unsaved_letters.h); Prekid, or a save that failed,
// keeps the program running as it was. Then exit_program.
void request_exit(Program& p);

// Closes what is open, writes the settings and ends the program at once,
// without asking about unsaved letters: the way out where no one can be
// asked. Letters not yet saved stay in their recovery file, which the next
// opening of the puzzle offers to restore.
void exit_program(Program& p);

// The program is told to end (SIGTERM, SIGHUP, SIGINT): exit_program, the
// media view closed and its copy deleted, the settings written, and the end,
// with no question to anyone, since no one may be there to answer (unsaved
// letters stay in their recovery file).
void end_on_signal(Program& p);

}  // namespace kaltis
