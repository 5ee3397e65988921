#pragma once
// The print dialog and the printer, which need Qt PrintSupport and the
// printing system's libraries: a module of their own (kaltis-print,
// print_module.cpp), loaded when printing is first asked for
// (platform/print_dialog.h), so that the program starts without them. Only
// Qt Core, Gui and Widgets types cross between the two.

#include <QString>
#include <functional>

class QDialog;
class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace kaltis::platform {

enum class PrintOutcome { Printed, Cancelled, Failed };

struct PrintRequest {
    QWidget* parent = nullptr;  // of the dialog
    QString document;           // the printer's document name
    // When set, it sets the printer up and answers whether to print, in
    // place of the dialog.
    std::function<bool(QPrinter&)> stand_in;
    // Dresses the dialog before it is shown.
    std::function<void(QDialog&)> prepare_dialog;
    // Paints the pages on the printer chosen; the number of pages painted.
    std::function<int(QPagedPaintDevice&)> paint;
};

// The module's one entry point, by this name: an A4 printer in high
// resolution that counts from the paper's corner, chosen through the dialog
// (or the stand-in), then painted on.
using PrintWithDialog = PrintOutcome (*)(const PrintRequest&);
inline constexpr const char* print_with_dialog_name = "kaltis_print_with_dialog";

}  // namespace kaltis::platform
