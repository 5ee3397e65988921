#include <QApplication>

#include "app/shell/main_window.h"
#include "app/shell/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kaltis::Form_Load();
    kaltis::frm_glavni().show();
    return QApplication::exec();
}
