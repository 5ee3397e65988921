/*
 * Fetches the print module's entry point and hands it a request whose callbacks lead back here for
 * the dialog's palette and the painting of the pages.
 */
#include "platform/print_dialog.h"

#include <QDialog>
#include <utility>

#include "platform/desktop.h"
#include "platform/fonts.h"
#include "platform/modules.h"
#include "platform/palette.h"

namespace kaltis::platform {

namespace {

// Shared by the setter and print_with_dialog; while it is empty, the module shows the real dialog.
std::function<bool(QPrinter&)>& stand_in() {
    static std::function<bool(QPrinter&)> choose;
    return choose;
}

}  // namespace

PrintOutcome print_with_dialog(QWidget& parent, const PuzzleModel& model, const PrintChoices& choices) {
    const auto print = reinterpret_cast<PrintWithDialog>(module_entry(Module::print, &parent));
    if (print == nullptr) return PrintOutcome::Cancelled;
    PrintRequest request;
    request.parent = &parent;
    request.document = to_qstring(choices.title, FontSpec{display_font_for(paper_letters(choices.script))});
    request.stand_in = stand_in();
    request.prepare_dialog = [](QDialog& dialog) { use_fixed_palette(dialog); };
    // The captured references are good only during the print call below. The busy pointer lasts
    // just for the painting, not while the dialog is open.
    request.paint = [&model, &choices](QPagedPaintDevice& printer) {
        const BusyPointer busy;
        return print_puzzle(printer, model, choices);
    };
    return print(request);
}

void set_print_dialog_stand_in(std::function<bool(QPrinter&)> choose) { stand_in() = std::move(choose); }

}  // namespace kaltis::platform
