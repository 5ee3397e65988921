#pragma once
// The open dialog frm_ucit_snimi: drive, folder and file lists, the header
// preview of the highlighted file, and the progress line of a load.
//
// Its mode and the previewed path are the program's (session.dialog), given
// to it when it is made.
// The dialog is created once and only hidden between uses, so the lists keep
// their places.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/files/dialog_state.h"
#include "platform/controls.h"
#include "platform/file_lists.h"
#include "platform/picture_box.h"

class QGroupBox;

namespace kaltis {

class OpenDialog : public platform::Window {
    Q_OBJECT
public:
    static constexpr int client_width = 358;   // 5370 twips
    static constexpr int client_height = 336;  // 5040 twips

    explicit OpenDialog(DialogState& state);

    platform::EntryBox* file_name_box = nullptr;
    platform::PictureBox* progress = nullptr;
    platform::FolderList* folders = nullptr;
    platform::FileList* files = nullptr;
    std::array<platform::CommandButton*, 2> buttons{};
    platform::DriveList* drives = nullptr;
    QGroupBox* preview_frame = nullptr;
    platform::Label* preview = nullptr;

    // The chosen file's name as it is on disk (file_name_box shows it).
    const std::string& chosen_name() const { return chosen_name_; }
    void set_chosen_name(const std::string& name);

    DialogState& state() { return state_; }
    // The folder the dialog starts in, and falls back on when a drive
    // cannot be read.
    const std::string& start_folder() const { return start_folder_; }

    // Dalje (0) and Prekid (1), the close box and Escape as Prekid, a double
    // click or Enter in the file list as Dalje.
    std::function<void(int)> on_button;

private:
    friend void init_open_dialog(OpenDialog& d, const std::string& folder);
    void press(int index);
    DialogState& state_;
    std::string chosen_name_;
    std::string start_folder_;
};

class Program;

// Points the lists at the folder the dialog starts in (the program's
// places.start_folder), with the "*.pzm" pattern.
void init_open_dialog(OpenDialog& d, const std::string& folder);
// Učitaj: the dialog shown over the disabled main window, its lists read
// again.
void open_dialog(Program& p);
// What changed in the lists: the drive, the folder, or a file clicked.
enum class ListChange { Drive, Folder, File };
void sync_lists(OpenDialog& d, ListChange what);
void show_preview(OpenDialog& d);
// 0 Dalje, 1 Prekid. Dalje over letters not yet saved asks whether to save
// them first; its Prekid leaves the dialog open.
void dialog_button(Program& p, int index);
void close_dialog(Program& p);

// A puzzle named on the command line (an absolute path): loaded as if chosen
// in the dialog and confirmed with Dalje, so the dialog then shows its
// folder, but without showing the dialog. Letters not yet saved are asked
// about first, as Dalje asks. One that cannot be loaded is reported by the
// loader and leaves the dialog as it was. true when the puzzle is on screen.
bool open_puzzle_file(Program& p, const std::string& path);

// Files dropped on the main window: the first puzzle among them (a name
// ending in ".pzm", in any case), else the first file, opened as
// open_puzzle_file opens a puzzle named on the command line. The others are
// left alone: the continuations of the puzzle are found in its folder. true
// when a puzzle is on screen from them.
bool open_dropped_files(Program& p, const std::vector<std::string>& paths);

}  // namespace kaltis
