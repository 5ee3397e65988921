// Starts the program as its own executable does under a desktop theme of the
// kind MODE names, opens a puzzle as the command line does, and writes what
// each window shows, as a PNG picture, and where its text controls lie:
//
//   kaltis_theme_probe MODE PUZZLE OUT_FOLDER
//
// MODE: "plain" (no theme), "dark" (a dark palette set for the application
// before the windows are made, as a dark desktop theme does), "dark-style"
// (a dark Qt style), "dark-later" (the dark palette arrives once the windows
// are shown, as when the desktop's theme changes while the program runs).
// For each window NAME it writes NAME.png and NAME.txt, one line for each
// shown, enabled label, button, option button, frame and list that carries
// text: its kind and its rectangle in the picture.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleFactory>
#include <QTextStream>
#include <QTimer>

#include <string>

#include "app/files/open_dialog.h"
#include "app/program.h"
#include "app/solving/options_window.h"
#include "app/view/main_window.h"
#include "platform/desktop.h"

namespace {

QPalette dark_palette() {
    QPalette p;
    for (int role = 0; role < QPalette::NColorRoles; ++role)
        p.setColor(static_cast<QPalette::ColorRole>(role), QColor(0x32, 0x32, 0x32));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                                     QPalette::ToolTipText, QPalette::HighlightedText, QPalette::PlaceholderText})
        p.setColor(role, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::AlternateBase, QColor(0x28, 0x28, 0x28));
    p.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    p.setColor(QPalette::Link, QColor(0x2A, 0x82, 0xDA));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(0x80, 0x80, 0x80));
    return p;
}

// A style whose own colours are dark, as a dark theme's style brings.
class DarkStyle : public QProxyStyle {
public:
    DarkStyle() : QProxyStyle(QStyleFactory::create("Fusion")) {}
    QPalette standardPalette() const override { return dark_palette(); }
    void polish(QPalette& palette) override { palette = dark_palette(); }
    using QProxyStyle::polish;
};

const char* kind_of(const QWidget& w) {
    if (qobject_cast<const QRadioButton*>(&w) != nullptr) return "option";
    if (qobject_cast<const QPushButton*>(&w) != nullptr) return "button";
    if (qobject_cast<const QGroupBox*>(&w) != nullptr) return "frame";
    if (qobject_cast<const QLabel*>(&w) != nullptr) return "label";
    if (qobject_cast<const QListWidget*>(&w) != nullptr || qobject_cast<const QComboBox*>(&w) != nullptr)
        return "list";
    return nullptr;
}

bool carries_text(const QWidget& w) {
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w)) return !b->text().trimmed().isEmpty();
    if (const auto* g = qobject_cast<const QGroupBox*>(&w)) return !g->title().trimmed().isEmpty();
    if (const auto* l = qobject_cast<const QLabel*>(&w)) return !l->text().trimmed().isEmpty();
    if (const auto* l = qobject_cast<const QListWidget*>(&w)) return l->count() > 0;
    if (const auto* c = qobject_cast<const QComboBox*>(&w)) return !c->currentText().isEmpty();
    return false;
}

void write_window(QWidget& window, const QString& folder, const QString& name) {
    QApplication::processEvents();
    window.grab().toImage().save(folder + "/" + name + ".png");
    QFile file(folder + "/" + name + ".txt");
    if (!file.open(QIODevice::WriteOnly)) return;
    QTextStream out(&file);
    for (QWidget* w : window.findChildren<QWidget*>()) {
        const char* kind = kind_of(*w);
        if (kind == nullptr || !w->isVisibleTo(&window) || !w->isEnabled() || !carries_text(*w)) continue;
        const QPoint at = w->mapTo(&window, QPoint(0, 0));
        out << kind << ' ' << w->objectName() << ' ' << at.x() << ' ' << at.y() << ' ' << w->width() << ' '
            << w->height() << '\n';
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const std::string mode = argv[1];
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (mode == "dark") QApplication::setPalette(dark_palette());
    if (mode == "dark-style") QApplication::setStyle(new DarkStyle);
    const QString folder = QString::fromLocal8Bit(argv[3]);

    kaltis::prepare_process();
    kaltis::Program program;
    kaltis::MainWindow& main = program.main_window;
    main.show();
    if (mode == "dark-later") QApplication::setPalette(dark_palette());
    write_window(main, folder, "start");

    if (!kaltis::open_puzzle_file(program, argv[2])) return 3;
    write_window(main, folder, "main");

    kaltis::run_command(program, static_cast<int>(kaltis::Command::Load));
    write_window(program.open_dialog, folder, "open");
    kaltis::dialog_button(program, 1);

    kaltis::run_command(program, static_cast<int>(kaltis::Command::Options));
    write_window(program.options_window, folder, "options");
    kaltis::close_options(program);

    // A message box waits for its answer: it is pictured from inside.
    QTimer::singleShot(0, [&folder] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) return;
        write_window(*box, folder, "message");
        box->close();
    });
    kaltis::platform::show_message(&main, "Poruka za proveru boja.");
    return 0;
}
