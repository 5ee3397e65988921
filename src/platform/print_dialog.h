#pragma once
// Printing from the player: the system print dialog, then the pages of
// platform/print on the printer chosen. The dialog and the printer come
// with the kaltis-print module (platform/print_module.h), loaded when
// printing is first asked for.

#include <QWidget>
#include <functional>

#include "core/model/puzzle_model.h"
#include "platform/print.h"
#include "platform/print_module.h"

class QPrinter;

namespace kaltis::platform {

// Asks for a printer with the system print dialog over `parent` and prints
// the puzzle on it under the busy pointer. Without the module the user is
// told so (platform/modules.h) and nothing is printed: Cancelled.
PrintOutcome print_with_dialog(QWidget& parent, const PuzzleModel& model, const PrintChoices& choices);

// For tests: instead of showing the dialog, `choose` sets the printer up (a
// PDF file, say) and answers whether to print. An empty one brings the
// dialog back.
void set_print_dialog_stand_in(std::function<bool(QPrinter&)> choose);

}  // namespace kaltis::platform
