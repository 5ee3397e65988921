#include "app/files/open_dialog.h"

#include <QGroupBox>

#include <algorithm>

#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/files/unsaved_letters.h"
#include "app/view/accessible_texts.h"
#include "app/program.h"
#include "core/files/ascii_text.h"
#include "core/files/puzzle_preview.h"
#include "core/model/puzzle_model.h"
#include "platform/accessibility.h"
#include "platform/palette.h"
#include "platform/log.h"
#include "platform/zoom.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::place;


const FontSpec kaltis_9_75{"Kaltis", 9.75, false, false, 0};
const FontSpec preview_font{"Kaltis", 11.25, false, false, 0};

struct Place {
    int left, top, width, height;  // twips
};

struct ControlDesign {
    const char* name;
    Place at;  // in the dialog; preview's in preview_frame
};

constexpr std::array<ControlDesign, 9> control_designs{{
    {"txt_ucit", {180, 150, 2655, 285}},
    {"pic_status", {2940, 150, 2280, 285}},
    {"Dir1", {180, 510, 2655, 1380}},
    {"File1", {2940, 510, 2295, 1260}},
    {"cmd_ucit_0", {2940, 2010, 1100, 360}},
    {"cmd_ucit_1", {4140, 2010, 1100, 360}},
    {"Drive1", {150, 2040, 2685, 315}},
    {"Frame1", {150, 2520, 5055, 2340}},
    {"lbl_ucit", {150, 270, 4725, 1890}},
}};

constexpr std::array<const char*, 2> button_captions{"&Dalje", "&Prekid"};

// The folder may have changed while the dialog was closed (a puzzle copied
// in, a stick plugged in, the folder itself removed), and the loader finds
// continuations in files's names: the lists are read again on every opening.
void reread_lists(OpenDialog& d) {
    d.drives->reread();
    std::string folder = d.folders->path();
    // A folder that has gone gives way to its nearest ancestor that is left.
    while (!d.folders->set_path(folder)) {
        if (folder.size() <= 1) {
            d.folders->set_path(d.start_folder());
            break;
        }
        folder.pop_back();
        folder.resize(folder.rfind('/') + 1);
    }
    d.drives->set_drive_of(d.folders->path());
    d.files->set_path(d.folders->path());
    d.set_chosen_name("");
}

}  // namespace

OpenDialog::OpenDialog(DialogState& state) : platform::Window(client_width, client_height), state_(state) {
    setObjectName("frm_ucit_snimi");
    platform::set_window_role(*this, false);
    setAutoFillBackground(true);
    platform::use_fixed_palette(*this, QColor(0xC0, 0xC0, 0xC0));

    // Made in the order of the table, which is the order of the keyboard
    // focus; each takes its name and its place from its row.
    std::size_t next = 0;
    const auto design = [&next](QWidget* control) {
        const ControlDesign& d = control_designs[next++];
        control->setObjectName(d.name);
        place(*control, d.at.left, d.at.top, d.at.width, d.at.height);
    };

    file_name_box = new platform::EntryBox(this, FontSpec{"MS Sans Serif", 8.25, false, false, 0});
    design(file_name_box);
    file_name_box->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    file_name_box->setEnabled(false);

    const Place status = control_designs[next].at;
    progress = new platform::PictureBox(this, platform::px(status.width), platform::px(status.height));
    design(progress);

    folders = new platform::FolderList(this);
    design(folders);

    files = new platform::FileList(this);
    design(files);

    for (int i = 0; i < 2; ++i) {
        buttons[i] = new platform::CommandButton(this, kaltis_9_75);
        design(buttons[i]);
        buttons[i]->set_caption(button_captions[static_cast<std::size_t>(i)]);
        buttons[i]->on_click = [this, i] { press(i); };
    }

    drives = new platform::DriveList(this);
    design(drives);

    preview_frame = new QGroupBox(to_qstring("Parametri ukr{tenice", kaltis_9_75), this);
    platform::set_design_font(*preview_frame, platform::make_font(kaltis_9_75));
    design(preview_frame);
    preview = new platform::Label(preview_frame, preview_font);
    design(preview);
    preview->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    preview->setWordWrap(true);

    // What shows no caption of its own is named for a screen reader.
    platform::set_access_name(*file_name_box, access::file_name_box);
    platform::set_access_name(*progress, access::load_progress);
    platform::set_access_name(*folders, access::folder_list);
    platform::set_access_name(*files, access::puzzle_list);
    // Qt names a drop-down list after the entry it shows, so the list's
    // description says what it is.
    platform::set_access_name(*drives, access::drive_list);
    platform::set_access_description(*drives, access::drive_list);

    drives->on_change = [this] { sync_lists(*this, ListChange::Drive); };
    folders->on_change = [this] { sync_lists(*this, ListChange::Folder); };
    files->on_click = [this] { sync_lists(*this, ListChange::File); };
    files->on_double_click = [this] { press(0); };
    files->on_key_press = [this](int key) {
        if (key == 13) press(0);
    };
    // The close box acts as Prekid, so the main window is never left disabled.
    on_close = [this] { press(1); };
    set_escape([this] { press(1); });
}

void OpenDialog::press(int index) {
    if (on_button) on_button(index);
}

void OpenDialog::set_chosen_name(const std::string& name) {
    chosen_name_ = name;
    file_name_box->setText(QString::fromStdString(name));
    buttons[0]->setEnabled(!name.empty());
    show_preview(*this);
}

void init_open_dialog(OpenDialog& d, const std::string& folder) {
    d.start_folder_ = folder;
    d.drives->set_drive_of(folder);
    d.folders->set_path(folder);
    d.files->set_pattern("*.pzm");
    d.files->set_path(d.folders->path());
    d.set_chosen_name("");
}

namespace {

// What an opening sets before the dialog shows: its mode and fresh lists.
void prepare_for_loading(OpenDialog& d) {
    d.setWindowTitle("Ucitavanje ukrstenice");
    d.file_name_box->setEnabled(false);
    d.state().mode = DialogMode::Loading;
    reread_lists(d);
}

}  // namespace

void open_dialog(Program& p) {
    OpenDialog& d = p.open_dialog;
    prepare_for_loading(d);
    d.show();
    d.raise();
    p.main_window.setEnabled(false);
    d.files->setFocus();
    if (d.files->count() > 0) {
        if (d.files->currentRow() == 0) sync_lists(d, ListChange::File);
        else d.files->setCurrentRow(0);
    } else {
        d.folders->setFocus();
    }
}

void sync_lists(OpenDialog& d, ListChange what) {
    const std::string home_drive = d.start_folder();
    switch (what) {
        case ListChange::Drive:
            if (!d.folders->set_path(d.drives->drive())) {
                // A drive that cannot be read: back to the program's own.
                platform::log(platform::LogArea::load, "drive " + d.drives->drive() + " cannot be read");
                d.drives->set_drive_of(home_drive);
                d.folders->set_path(d.drives->drive());
            }
            d.files->set_path(d.folders->path());
            d.set_chosen_name("");
            break;
        case ListChange::Folder:
            d.files->set_path(d.folders->path());
            d.set_chosen_name("");
            break;
        case ListChange::File:
            d.set_chosen_name(d.files->name_at(d.files->list_index()));
            break;
    }
}

void show_preview(OpenDialog& d) {
    DialogState& state = d.state();
    if (state.mode != DialogMode::Loading) return;
    d.preview->set_caption("");
    if (d.chosen_name().empty()) return;
    std::string folder = d.folders->path();
    if (folder.empty() || folder.back() != '/') folder += '/';
    // The previewed path stays the dialog's: the open puzzle keeps its own
    // path until another one has loaded, so Snimi after Prekid still writes
    // the puzzle that is on screen into its own file.
    state.previewed_path = folder + d.chosen_name();
    const std::string header = read_preview_header(state.previewed_path);
    if (header.empty())
        platform::log(platform::LogArea::load, "no preview: " + state.previewed_path + " is not a readable file");
    std::string text = preview_text(header);
    for (char& c : text)
        if (c == '\r') c = '\n';
    d.preview->set_caption(text);
}

void dialog_button(Program& p, int index) {
    OpenDialog& d = p.open_dialog;
    if (index == 0) {
        // Without a chosen file there is nothing to load.
        if (d.chosen_name().empty()) return;
        // Prekid, or a save that failed: the dialog stays as it was, and so
        // does the puzzle behind it.
        if (!settle_unsaved_letters(p, &d)) return;
        close_media_view(p);
        if (!load_puzzle(p, LoadRequest{d.files->path(), d.chosen_name(), d.files->names()})) keep_recovery_current(p);
    }
    close_dialog(p);
}

bool open_puzzle_file(Program& p, const std::string& path) {
    OpenDialog& d = p.open_dialog;
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string folder_was = d.folders->path();
    const DialogState dialog_was = p.session.dialog;
    if (!settle_unsaved_letters(p, &p.main_window)) return false;

    // What a user would do: Učitaj, the file's folder, the file, Dalje; but
    // the dialog is never shown. Shown and hidden again before the window
    // manager has got to it, it would be mapped by the manager after all,
    // take the keyboard and keep it while hidden, and every key pressed in
    // the main window would go to it.
    prepare_for_loading(d);
    const bool in_folder = !folder.empty() && d.folders->set_path(folder);
    if (in_folder) {
        d.drives->set_drive_of(d.folders->path());
        sync_lists(d, ListChange::Folder);
        const std::vector<std::string> names = d.files->names();
        const auto at = std::find(names.begin(), names.end(), name);
        if (at != names.end()) {
            const int row = static_cast<int>(at - names.begin());
            if (d.files->currentRow() == row) sync_lists(d, ListChange::File);
            else d.files->setCurrentRow(row);
        }
    }
    close_media_view(p);
    // A file the list does not show (missing, or not a puzzle's name) goes to
    // the loader all the same, which says what is wrong with it.
    const bool chosen = !name.empty() && d.chosen_name() == name;
    const bool loaded = load_puzzle(p, chosen ? LoadRequest{d.files->path(), name, d.files->names()}
                                           : LoadRequest{folder, name, in_folder ? d.files->names() : std::vector<std::string>{}});
    if (!loaded) {
        keep_recovery_current(p);
        // Nothing opened: the dialog as it was before.
        if (d.folders->set_path(folder_was)) d.drives->set_drive_of(d.folders->path());
        sync_lists(d, ListChange::Folder);
        p.session.dialog = dialog_was;
    }
    close_dialog(p);
    return loaded;
}

bool open_dropped_files(Program& p, const std::vector<std::string>& paths) {
    if (paths.empty()) return false;
    const auto is_puzzle = [](const std::string& path) {
        const std::string name = path.substr(path.rfind('/') + 1);
        return name.size() > 4 && equal_ignoring_case(std::string_view(name).substr(name.size() - 4), ".pzm");
    };
    const auto puzzle = std::find_if(paths.begin(), paths.end(), is_puzzle);
    return open_puzzle_file(p, puzzle != paths.end() ? *puzzle : paths.front());
}

void close_dialog(Program& p) { return_to_main_window(p, p.open_dialog); }

}  // namespace kaltis
