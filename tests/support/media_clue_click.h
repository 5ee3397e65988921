#pragma once
// Right-clicks the clue that names a media item, scrolling its pane until the
// clue is on one of the pane's lines: what a user does to open the item.

#include <QTest>

#include <string>

#include "app/clues/clue_pane.h"
#include "app/view/main_window.h"
#include "core/session.h"
#include "../support/startup_state.h"

namespace kaltis::testing {

// False when no clue of either pane names `name`. The window shown at
// `zoom` percent.
inline bool right_click_media_clue(const std::string& name, int zoom = 100) {
    MainWindow& w = testing::program().main_window;
    for (int d = 1; d <= 2; ++d) {
        platform::ScrollBar& bar = *w.clue_bars[static_cast<std::size_t>(d - 1)];
        for (int v = bar.minimum(); v <= bar.maximum(); ++v) {
            bar.setValue(v);
            int line = 0;
            for (int k = 1; k <= testing::program().session.panes.pane[d - 1].entry_count; ++k) {
                const ClueEntry& e = testing::program().session.panes.pane[d - 1].entries[k - 1];
                if (e.media == name && line < pane_visible_lines) {
                    QTest::mousePress(w.clue_panes[static_cast<std::size_t>(d - 1)], Qt::RightButton, {},
                                      QPoint(30 * zoom / 100, (line * 15 + 2) * zoom / 100));
                    return true;
                }
                line += e.lines;
            }
        }
    }
    return false;
}

}  // namespace kaltis::testing
