// The baseline of startup_bench: a program that links Qt Widgets and nothing
// else and shows one empty window of the given size.
//
//   startup_bare_window WIDTH HEIGHT

#include <QApplication>
#include <QWidget>
#include <cstdlib>

int main(int argc, char** argv) {
    const int width = argc >= 3 ? std::atoi(argv[1]) : 640;
    const int height = argc >= 3 ? std::atoi(argv[2]) : 480;
    QApplication app(argc, argv);
    QWidget window;
    window.setFixedSize(width, height);
    window.setWindowTitle("bare");
    window.show();
    return QApplication::exec();
}
