#include <QApplication>

#include "app/shell/program.h"
#include "app/view/main_window.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    kaltis::Form_Load();
    kaltis::frm_glavni().show();
    return QApplication::exec();
}
