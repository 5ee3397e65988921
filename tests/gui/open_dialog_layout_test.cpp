/*
 * Checks the open dialog of the shared test program in two ways: the place and parent of its
 * controls, and the moment its preview starts to follow the highlighted file. The second test
 * drives the dialog through the same free functions the program uses, so folder, list and opening
 * have to be handled in that order.
 */
#include <QGroupBox>
#include <QRect>
#include <gtest/gtest.h>

#include <vector>

#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/open_dialog.h"
#include "core/session.h"

namespace kaltis {
namespace {

// Geometry is measured from the parent's corner, so place and parent belong together: lbl_ucit at
// 10, 18 counts from Frame1, which itself sits at 10, 168 in frm_ucit_snimi.
struct ControlPlace {
    const char* name;
    QRect pixels;  // the designed twips, 15 to a pixel
    const char* parent;
};

TEST(OpenDialogLayout, EveryControlHasItsDesignedPlaceAndParent) {
    OpenDialog& d = testing::program().open_dialog;
    const std::vector<ControlPlace> places = {
        {"txt_ucit", {12, 10, 177, 19}, "frm_ucit_snimi"},
        {"pic_status", {196, 10, 152, 19}, "frm_ucit_snimi"},
        {"Dir1", {12, 34, 177, 92}, "frm_ucit_snimi"},
        {"File1", {196, 34, 153, 84}, "frm_ucit_snimi"},
        {"cmd_ucit_0", {196, 134, 73, 24}, "frm_ucit_snimi"},
        {"cmd_ucit_1", {276, 134, 73, 24}, "frm_ucit_snimi"},
        {"Drive1", {10, 136, 179, 21}, "frm_ucit_snimi"},
        {"Frame1", {10, 168, 337, 156}, "frm_ucit_snimi"},
        {"lbl_ucit", {10, 18, 315, 126}, "Frame1"},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.name);
        const auto* control = d.findChild<QWidget*>(p.name);
        // The search by object name goes through nested children as well. A missing control ends
        // the test here, before the null pointer would be used.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->geometry(), p.pixels);
        EXPECT_EQ(control->parentWidget()->objectName(), p.parent);
    }
    EXPECT_EQ(d.buttons[0]->objectName(), "cmd_ucit_0");
    EXPECT_EQ(d.preview->parentWidget(), d.preview_frame);
    EXPECT_EQ(d.progress->surface_height(), 19);
    EXPECT_FALSE(d.file_name_box->isEnabled());
}

// The preview belongs to the dialog's session state: blank until the dialog
// has been opened once, then the highlighted file's, whose path is what
// Dalje loads.
TEST(OpenDialogSession, ThePreviewWaitsForTheFirstOpeningThenNamesThePreviewedFile) {
    testing::TempFolder dir;
    dir.put("sesija.pzm", testing::puzzle_file({"AB", "CD"}, {.title = "Sesija"}));
    const std::string folder = dir.folder();

    OpenDialog& d = testing::program().open_dialog;
    d.folders->set_path(folder);
    sync_lists(testing::program().open_dialog, ListChange::Folder);
    // Highlighting already gives the chosen name, while caption and previewed path must stay empty
    // until the opening below.
    d.files->setCurrentRow(0);
    EXPECT_EQ(d.chosen_name(), "sesija.pzm");
    EXPECT_EQ(d.preview->caption(), "");
    EXPECT_EQ(testing::program().session.dialog.previewed_path, "");

    open_dialog(testing::program());
    EXPECT_EQ(testing::program().session.dialog.mode, DialogMode::Loading);
    EXPECT_EQ(testing::program().session.dialog.previewed_path, folder + "sesija.pzm");
    // Searching backwards from position 0 tests for a prefix, so the rest of the caption is left
    // open.
    EXPECT_EQ(d.preview->caption().rfind("Naziv: Sesija", 0), 0u) << d.preview->caption();
    // Cancels the dialog, since no fixture closes it for the tests that follow.
    dialog_button(testing::program(), 1);
}

}  // namespace
}  // namespace kaltis
