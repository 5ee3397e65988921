/*
 * Takes a printer from the user, through Qt's dialog or through a callback stored in its place,
 * and hands it to print_puzzle, whose page count decides between Printed and Failed.
 */
#include "platform/print_dialog.h"

#include <QPrintDialog>
#include <utility>

#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/palette.h"

namespace kaltis::platform {

namespace {

// An empty function means the real dialog is shown; one that is set serves later calls until it is
// replaced.
std::function<bool(QPrinter&)>& stand_in() {
    static std::function<bool(QPrinter&)> choose;
    return choose;
}

}  // namespace

PrintOutcome print_with_dialog(QWidget& parent, const PuzzleModel& model, const PrintChoices& choices) {
    QPrinter printer(QPrinter::HighResolution);
    // The layout counts from the paper's corner and keeps its own margins.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(to_qstring(choices.title, FontSpec{display_font_for(paper_letters(choices.script))}));
    bool chosen = false;
    if (stand_in()) {
        chosen = stand_in()(printer);
    } else {
        QPrintDialog dialog(&printer, &parent);
        use_fixed_palette(dialog);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (!chosen) return PrintOutcome::Cancelled;
    // Made once the choice is over, it lasts until the return value is ready and so spans the
    // whole print.
    const BusyPointer busy;
    return print_puzzle(printer, model, choices) > 0 ? PrintOutcome::Printed : PrintOutcome::Failed;
}

void set_print_dialog_stand_in(std::function<bool(QPrinter&)> choose) { stand_in() = std::move(choose); }

}  // namespace kaltis::platform
