// The kaltis-print module (print_module.h): the system print dialog and the
// printer it chooses.

#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>

#include "platform/print_module.h"

extern "C" Q_DECL_EXPORT kaltis::platform::PrintOutcome kaltis_print_with_dialog(
    const kaltis::platform::PrintRequest& request) {
    using kaltis::platform::PrintOutcome;
    QPrinter printer(QPrinter::HighResolution);
    // The layout counts from the paper's corner and keeps its own margins.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(request.document);
    bool chosen = false;
    if (request.stand_in) {
        chosen = request.stand_in(printer);
    } else {
        QPrintDialog dialog(&printer, request.parent);
        if (request.prepare_dialog) request.prepare_dialog(dialog);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (!chosen) return PrintOutcome::Cancelled;
    return request.paint && request.paint(printer) > 0 ? PrintOutcome::Printed : PrintOutcome::Failed;
}
