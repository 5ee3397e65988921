#include "app/files/open_dialog.h"

#include <QGroupBox>

#include <algorithm>

#include "app/clues/media_view.h"
#include "app/files/load_puzzle.h"
#include "app/files/unsaved_letters.h"
#include "app/view/accessible_texts.h"
#include "app/view/main_window.h"
#include "core/files/puzzle_preview.h"
#include "core/model/puzzle_model.h"
#include "core/session.h"
#include "platform/accessibility.h"
#include "platform/palette.h"
#include "platform/log.h"

namespace kaltis {

namespace {

using platform::FontSpec;
using platform::place;

OpenDialog* the_dialog = nullptr;

const FontSpec kaltis_9_75{"Kaltis", 9.75, false, false, 0};
const FontSpec preview_font{"Kaltis", 11.25, false, false, 0};

struct Place {
    int left, top, width, height;  // twips
};

struct ControlDesign {
    const char* name;
    Place at;  // in the dialog; lbl_ucit's in Frame1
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
// continuations in File1's names: the lists are read again on every opening.
void reread_lists(OpenDialog& d) {
    d.Drive1->reread();
    std::string folder = d.Dir1->path();
    // A folder that has gone gives way to its nearest ancestor that is left.
    while (!d.Dir1->set_path(folder)) {
        if (folder.size() <= 1) {
            d.Dir1->set_path(app_state().start_folder);
            break;
        }
        folder.pop_back();
        folder.resize(folder.rfind('/') + 1);
    }
    d.Drive1->set_drive_of(d.Dir1->path());
    d.File1->set_path(d.Dir1->path());
    d.set_chosen_name("");
}

}  // namespace

OpenDialog::OpenDialog() : platform::Window(client_width, client_height) {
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

    txt_ucit = new platform::EntryBox(this, FontSpec{"MS Sans Serif", 8.25, false, false, 0});
    design(txt_ucit);
    txt_ucit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    txt_ucit->setEnabled(false);

    const Place status = control_designs[next].at;
    pic_status = new platform::PictureBox(this, platform::px(status.width), platform::px(status.height));
    design(pic_status);

    Dir1 = new platform::FolderList(this);
    design(Dir1);

    File1 = new platform::FileList(this);
    design(File1);

    for (int i = 0; i < 2; ++i) {
        cmd_ucit[i] = new platform::CommandButton(this, kaltis_9_75);
        design(cmd_ucit[i]);
        cmd_ucit[i]->set_caption(button_captions[static_cast<std::size_t>(i)]);
        cmd_ucit[i]->on_click = [i] { dialog_button(i); };
    }

    Drive1 = new platform::DriveList(this);
    design(Drive1);

    Frame1 = new QGroupBox(to_qstring("Parametri ukr{tenice", kaltis_9_75), this);
    Frame1->setFont(platform::make_font(kaltis_9_75));
    design(Frame1);
    lbl_ucit = new platform::Label(Frame1, preview_font);
    design(lbl_ucit);
    lbl_ucit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl_ucit->setWordWrap(true);

    // What shows no caption of its own is named for a screen reader.
    platform::set_access_name(*txt_ucit, access::file_name_box);
    platform::set_access_name(*pic_status, access::load_progress);
    platform::set_access_name(*Dir1, access::folder_list);
    platform::set_access_name(*File1, access::puzzle_list);
    // Qt names a drop-down list after the entry it shows, so the list's
    // description says what it is.
    platform::set_access_name(*Drive1, access::drive_list);
    platform::set_access_description(*Drive1, access::drive_list);

    Drive1->on_change = [] { sync_lists(0); };
    Dir1->on_change = [] { sync_lists(1); };
    File1->on_click = [] { sync_lists(2); };
    File1->on_double_click = [] { dialog_button(0); };
    File1->on_key_press = [](int key) {
        if (key == 13) dialog_button(0);
    };
    // The close box acts as Prekid, so the main window is never left disabled.
    on_close = [] { dialog_button(1); };
    set_escape([] { dialog_button(1); });
    the_dialog = this;
}

void OpenDialog::set_chosen_name(const std::string& name) {
    chosen_name_ = name;
    txt_ucit->setText(QString::fromStdString(name));
    cmd_ucit[0]->setEnabled(!name.empty());
    show_preview();
}

OpenDialog& frm_ucit_snimi() {
    if (the_dialog == nullptr) new OpenDialog();
    return *the_dialog;
}

void init_open_dialog(const std::string& folder) {
    OpenDialog& d = frm_ucit_snimi();
    d.Drive1->set_drive_of(folder);
    d.Dir1->set_path(folder);
    d.File1->set_pattern("*.pzm");
    d.File1->set_path(d.Dir1->path());
    d.set_chosen_name("");
}

namespace {

// What an opening sets before the dialog shows: its mode and fresh lists.
void prepare_for_loading(OpenDialog& d) {
    d.setWindowTitle("Ucitavanje ukrstenice");
    d.txt_ucit->setEnabled(false);
    session().dialog.mode = DialogMode::Loading;
    reread_lists(d);
}

}  // namespace

void open_dialog(int mode) {
    if (mode != 0) return;
    OpenDialog& d = frm_ucit_snimi();
    prepare_for_loading(d);
    d.show();
    d.raise();
    frm_glavni().setEnabled(false);
    d.File1->setFocus();
    if (d.File1->count() > 0) {
        if (d.File1->currentRow() == 0) sync_lists(2);
        else d.File1->setCurrentRow(0);
    } else {
        d.Dir1->setFocus();
    }
}

void sync_lists(int what) {
    OpenDialog& d = frm_ucit_snimi();
    const std::string home_drive = app_state().start_folder;
    switch (what) {
        case 0:
            if (!d.Dir1->set_path(d.Drive1->drive())) {
                // A drive that cannot be read: back to the program's own.
                platform::log(platform::LogArea::load, "drive " + d.Drive1->drive() + " cannot be read");
                d.Drive1->set_drive_of(home_drive);
                d.Dir1->set_path(d.Drive1->drive());
            }
            d.File1->set_path(d.Dir1->path());
            d.set_chosen_name("");
            break;
        case 1:
            d.File1->set_path(d.Dir1->path());
            d.set_chosen_name("");
            break;
        case 2:
            d.set_chosen_name(d.File1->name_at(d.File1->list_index()));
            break;
        default:
            break;
    }
}

void show_preview() {
    DialogState& state = session().dialog;
    if (state.mode != DialogMode::Loading) return;
    OpenDialog& d = frm_ucit_snimi();
    d.lbl_ucit->set_caption("");
    if (d.chosen_name().empty()) return;
    std::string folder = d.Dir1->path();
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
    d.lbl_ucit->set_caption(text);
}

void dialog_button(int index) {
    OpenDialog& d = frm_ucit_snimi();
    if (index == 0) {
        // Without a chosen file there is nothing to load.
        if (d.chosen_name().empty()) return;
        // Prekid, or a save that failed: the dialog stays as it was, and so
        // does the puzzle behind it.
        if (!settle_unsaved_letters(&d)) return;
        close_media_view();
        if (!load_puzzle(LoadRequest{d.File1->path(), d.chosen_name(), d.File1->names()})) keep_recovery_current();
    }
    close_dialog();
}

bool open_puzzle_file(const std::string& path) {
    OpenDialog& d = frm_ucit_snimi();
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = path.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string folder_was = d.Dir1->path();
    const DialogState dialog_was = session().dialog;
    if (!settle_unsaved_letters(&frm_glavni())) return false;

    // What a user would do: Učitaj, the file's folder, the file, Dalje; but
    // the dialog is never shown. Shown and hidden again before the window
    // manager has got to it, it would be mapped by the manager after all,
    // take the keyboard and keep it while hidden, and every key pressed in
    // the main window would go to it.
    prepare_for_loading(d);
    const bool in_folder = !folder.empty() && d.Dir1->set_path(folder);
    if (in_folder) {
        d.Drive1->set_drive_of(d.Dir1->path());
        sync_lists(1);
        const std::vector<std::string> names = d.File1->names();
        const auto at = std::find(names.begin(), names.end(), name);
        if (at != names.end()) {
            const int row = static_cast<int>(at - names.begin());
            if (d.File1->currentRow() == row) sync_lists(2);
            else d.File1->setCurrentRow(row);
        }
    }
    close_media_view();
    // A file the list does not show (missing, or not a puzzle's name) goes to
    // the loader all the same, which says what is wrong with it.
    const bool chosen = !name.empty() && d.chosen_name() == name;
    const bool loaded = load_puzzle(chosen ? LoadRequest{d.File1->path(), name, d.File1->names()}
                                           : LoadRequest{folder, name, in_folder ? d.File1->names() : std::vector<std::string>{}});
    if (!loaded) {
        keep_recovery_current();
        // Nothing opened: the dialog as it was before.
        if (d.Dir1->set_path(folder_was)) d.Drive1->set_drive_of(d.Dir1->path());
        sync_lists(1);
        session().dialog = dialog_was;
    }
    close_dialog();
    return loaded;
}

void close_dialog() { return_to_main_window(frm_ucit_snimi()); }

}  // namespace kaltis
