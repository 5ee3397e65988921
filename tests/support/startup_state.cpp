#include "startup_state.h"

#include <QGuiApplication>
#include <QTest>

#include "app/clues/clue_pane.h"
#include "app/clues/clue_selection.h"
#include "app/clues/media_view.h"
#include "app/shell/main_window.h"
#include "app/shell/program.h"
#include "app/solving/script.h"
#include "app/solving/word_entry.h"
#include "app/view/selection.h"
#include "core/solving/letters.h"

namespace kaltis::testing {

void return_to_startup_state() {
    // A press that a test left without its release holds the mouse: the
    // next clicks would go to the widget pressed then.
    for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton})
        if (QGuiApplication::mouseButtons() & b) QTest::mouseRelease(&frm_glavni(), b, {}, QPoint(1, 1));

    // Play state still kept outside the session.
    highlight_direction = 0;
    pick_pending = 0;
    toggle_hold = 0;
    panes_to_build = 0;
    pane_scroll_armed = 0;
    selected_number() = 0;
    media_name().clear();
    selected_clue_text().clear();
    entry_buffer().clear();
    entry_cursor() = 0;
    replay_pending() = 0;
    media_kind().clear();
    letter_choices() = LetterChoices{};
    apply_charset();

    start_a_fresh_session();
    reset_to_startup();
    frm_glavni().show();
}

}  // namespace kaltis::testing
