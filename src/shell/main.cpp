/*
 * Starts the program; the QApplication must exist before any widget is created.
 */
#include <QApplication>

#include "shell/main_window.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kaltis::Form_Load();
    kaltis::frm_glavni().show();
    return QApplication::exec();
}
