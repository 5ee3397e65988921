/*
 * Keeps the window title and an on-disk recovery file in step with whether the grid holds unsaved
 * letters. A load starts the state afresh, while an edit or a save recomputes the mark, redraws
 * the title and then writes or removes the file. Before a puzzle is replaced,
 * settle_unsaved_letters asks what to do with its letters. All of this shares p.session.letters,
 * where an empty identity turns recovery off.
 */
#include "app/files/unsaved_letters.h"

#include <QString>

#include "app/files/save_command.h"
#include "app/program.h"
#include "core/files/recovery_file.h"
#include "core/files/unsaved_letters.h"
#include "core/model/puzzle_model.h"
#include "platform/desktop.h"
#include "platform/log.h"

namespace kaltis {

namespace {

constexpr std::string_view unsaved_mark = "*";
constexpr std::string_view saved_note = " - snimljeno";

constexpr std::string_view unsaved_question =
    "Slova upisana posle poslednjeg snimanja nisu snimljena u ukr{tenicu. Da ih snimim?";
constexpr std::string_view restore_question =
    "Program je zavr{en pre nego {to su upisana slova snimljena u ukr{tenicu. Da ih vratim?";

// The size test comes first: without it the start position would wrap below zero and compare would
// throw.
bool ends_with(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

UnsavedLetters& letters(Program& p) { return p.session.letters; }

// Rebuilds from the plain title, so repeated calls do not pile up marks: "*X (a.pzm)" after a full
// save becomes "X (a.pzm) - snimljeno".
void show_title(Program& p) {
    MainWindow& w = p.main_window;
    std::string title = plain_title(w.windowTitle().toStdString());
    if (letters(p).marked) title = std::string(unsaved_mark) + title;
    if (letters(p).save_confirmed) title += saved_note;
    w.setWindowTitle(QString::fromStdString(title));
}

// Writing and removing are a save's business, what a load finds a load's.
void log_recovery(const std::string& text, platform::LogArea area = platform::LogArea::save) {
    platform::log(area, "recovery: " + text);
}

// An empty `why` keeps a successful removal out of the log; a failed one is logged regardless.
void forget_recovery(Program& p, const std::string& why, platform::LogArea area = platform::LogArea::save) {
    const PuzzleIdentity& identity = letters(p).identity;
    if (identity.empty()) return;
    const std::string folder = recovery_folder();
    if (folder.empty()) return;
    const std::string name = recovery_file_name(identity);
    if (const auto error = remove_recovery(folder, name)) log_recovery(folder + name + " not removed: " + *error, area);
    else if (!why.empty()) log_recovery(folder + name + " removed: " + why, area);
}

// The letters are on screen again as they were when the program ended.
void restore(Program& p, const Recovery& recovery) { p.game.restore_letters(recovery.entered); }

// Expects the identity and the saved letters of the new puzzle to be set already, since a restore
// changes the grid.
void offer_recovery(Program& p, QWidget* parent) {
    const PuzzleIdentity& identity = letters(p).identity;
    if (identity.empty()) return;
    const std::string folder = recovery_folder();
    if (folder.empty()) return;
    const std::string name = recovery_file_name(identity);
    std::string bytes;
    bool found = false;
    if (const auto error = read_recovery(folder, name, bytes, found)) {
        log_recovery(folder + name + " not read: " + *error, platform::LogArea::load);
        return;
    }
    if (!found) return;
    const auto recovery = parse_recovery(bytes);
    // The fault comes either from parsing or from comparing with the open puzzle; the recovery is
    // dereferenced only when parsing succeeded.
    const std::optional<RecoveryError> fault =
        recovery ? recovery_fault(*recovery, p.game.model(), identity) : std::optional(recovery.error().code);
    if (fault) {
        // Another puzzle whose path gave the same name keeps its file.
        if (*fault == RecoveryError::OtherPuzzle) {
            log_recovery(folder + name + " kept: " + std::string(recovery_error_text(*fault)), platform::LogArea::load);
            return;
        }
        // A file with any other fault is removed, so that it does not come up again at the next
        // load.
        forget_recovery(p, "discarded, " + std::string(recovery_error_text(*fault)), platform::LogArea::load);
        return;
    }
    const std::size_t answer = platform::ask(
        parent, restore_question, {{"&Da", platform::AnswerRole::yes}, {"&Ne", platform::AnswerRole::no}});
    // The answer is the button's index: 0 is Da. Restoring does not remove the file here, because
    // the letters are still not in the puzzle's own files.
    if (answer == 0) {
        log_recovery(folder + name + " restored", platform::LogArea::load);
        restore(p, *recovery);
    } else {
        forget_recovery(p, "the user did not restore it", platform::LogArea::load);
    }
}

}  // namespace

// load_puzzle needs this too: title_with_file_name looks for a closing ")" at the end, and with
// the saved note still there it would append a second file name instead of replacing the first.
std::string plain_title(const std::string& title) {
    std::string plain = title;
    if (plain.compare(0, unsaved_mark.size(), unsaved_mark) == 0) plain.erase(0, unsaved_mark.size());
    if (ends_with(plain, saved_note)) plain.resize(plain.size() - saved_note.size());
    return plain;
}

// Also called after a failed load: the user may have chosen not to save, which removed the file,
// yet the old puzzle and its letters are still open, so the file is written again.
void keep_recovery_current(Program& p) {
    const PuzzleIdentity& identity = letters(p).identity;
    if (identity.empty() || p.no_puzzle_yet()) return;
    const std::string folder = recovery_folder();
    if (folder.empty()) {
        log_recovery("no state folder: unsaved letters are kept nowhere");
        return;
    }
    const std::string name = recovery_file_name(identity);
    // With nothing unsaved, a leftover file would offer outdated letters at the next load.
    if (!has_unsaved_letters(p.game.model(), letters(p))) {
        forget_recovery(p, "");
        return;
    }
    const Recovery recovery{identity, letters(p).saved, entered_letters(p.game.model().grid)};
    if (const auto error = write_recovery(folder, name, compose_recovery(recovery)))
        log_recovery(folder + name + " not written: " + *error);
}

void letters_changed_now(Program& p) {
    if (p.no_puzzle_yet()) return;
    // Recomputed rather than just set, so an edit can also clear the mark.
    letters(p).marked = has_unsaved_letters(p.game.model(), letters(p));
    letters(p).save_confirmed = false;
    show_title(p);
    keep_recovery_current(p);
}

void take_loaded_letters(Program& p, const std::optional<HeaderLines>& identity_header, QWidget* parent) {
    UnsavedLetters& l = letters(p);
    // Drops the previous puzzle's identity and marks, so a puzzle without an identity cannot touch
    // the other one's recovery file.
    l = UnsavedLetters{};
    // Taken before offer_recovery: letters restored later must not be counted as saved.
    l.saved = entered_letters(p.game.model().grid);
    show_title(p);
    const std::optional<PuzzleIdentity> identity =
        identity_header ? puzzle_identity(p.game.model(), *identity_header) : std::nullopt;
    if (!identity) {
        log_recovery("no identity for " + p.game.model().puzzle_path + ": its unsaved letters are kept nowhere",
                     platform::LogArea::load);
        return;
    }
    l.identity = *identity;
    offer_recovery(p, parent);
}

void take_save_result(Program& p, const SaveResult& result) {
    if (p.no_puzzle_yet()) return;
    // Only the paths that were written are recorded, so after a partial save the mark and the
    // recovery file can remain, while the saved note needs every file to succeed.
    record_saved(letters(p), p.game.model(), result.saved);
    letters(p).marked = has_unsaved_letters(p.game.model(), letters(p));
    letters(p).save_confirmed = result.ok();
    show_title(p);
    keep_recovery_current(p);
}

// True lets the caller go on and replace the puzzle; false means stop and leave everything open.
bool settle_unsaved_letters(Program& p, QWidget* parent) {
    if (p.no_puzzle_yet() || !has_unsaved_letters(p.game.model(), letters(p))) return true;
    const std::size_t answer = platform::ask(parent, unsaved_question,
                                             {{"&Snimi", platform::AnswerRole::save},
                                              {"&Ne snimaj", platform::AnswerRole::discard},
                                              {"&Prekid", platform::AnswerRole::cancel}});
    switch (answer) {
        case 0:
            save_progress(p);
            // save_progress returns nothing, so success is judged by whether unsaved letters
            // remain.
            return !has_unsaved_letters(p.game.model(), letters(p));
        case 1:
            // Only the file goes; the letters stay in the grid until another puzzle opens.
            forget_recovery(p, "the user chose not to save");
            return true;
        default:
            return false;
    }
}

}  // namespace kaltis
