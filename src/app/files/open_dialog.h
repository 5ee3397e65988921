#pragma once
// The open dialog frm_ucit_snimi: drive, folder and file lists, the header
// preview of the highlighted file, and the progress line of a load.
//
// Its mode and the previewed path live in the session (`session().dialog`).
// The dialog is created once and only hidden between uses, so the lists keep
// their places.

#include <array>
#include <string>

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

    OpenDialog();

    platform::EntryBox* txt_ucit = nullptr;
    platform::PictureBox* pic_status = nullptr;
    platform::FolderList* Dir1 = nullptr;
    platform::FileList* File1 = nullptr;
    std::array<platform::CommandButton*, 2> cmd_ucit{};
    platform::DriveList* Drive1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    platform::Label* lbl_ucit = nullptr;

    // The chosen file's name as it is on disk (txt_ucit shows it).
    const std::string& chosen_name() const { return chosen_name_; }
    void set_chosen_name(const std::string& name);

private:
    std::string chosen_name_;
};

OpenDialog& frm_ucit_snimi();

// Points the lists at the folder the dialog starts in (app_state().start_folder),
// with the "*.pzm" pattern.
void init_open_dialog(const std::string& folder);
void open_dialog(int mode);
void sync_lists(int what);  // 0 drive changed, 1 folder changed, 2 file clicked
void show_preview();
// 0 Dalje, 1 Prekid. Dalje over letters not yet saved asks whether to save
// them first; its Prekid leaves the dialog open.
void dialog_button(int index);
void close_dialog();

// A puzzle named on the command line (an absolute path): loaded as if chosen
// in the dialog and confirmed with Dalje, so the dialog then shows its
// folder, but without showing the dialog. Letters not yet saved are asked
// about first, as Dalje asks. One that cannot be loaded is reported by the
// loader and leaves the dialog as it was. true when the puzzle is on screen.
bool open_puzzle_file(const std::string& path);

}  // namespace kaltis
