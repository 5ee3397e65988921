/*
 * Finds the program's loadable modules, resolves the one entry function of each and remembers it
 * for later calls. A request goes from the remembered entry to the folder search, then to the
 * library, and on failure to a message for the user. The chosen folder, the entries and whether
 * the media message was shown live in one shared state without a lock, so calls belong on one
 * thread. Failures are not remembered: the next request tries to load again.
 */
#include "platform/modules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <array>
#include <string_view>

#include "platform/desktop.h"
#include "platform/log.h"
#include "platform/media_module.h"
#include "platform/print_module.h"

namespace kaltis::platform {

namespace {

struct ModuleInfo {
    const char* file;   // in the module folder
    const char* entry;  // the exported function
    std::string_view message;  // YU-ASCII, in the program's voice
};

ModuleInfo info(Module module) {
    switch (module) {
        case Module::media:
            return {"kaltis-media.so", make_media_engine_name,
                    "Zvuk i video ne mogu da se puste: deo programa koji ih pu{ta ne mo`e da se u~ita."};
        case Module::print:
            return {"kaltis-print.so", print_with_dialog_name,
                    "Ukr{tenica ne mo`e da se od{tampa: deo programa koji {tampa ne mo`e da se u~ita."};
    }
    return {"", "", ""};
}

struct State {
    QString folder;  // set by a test; empty: where the program looks
    // Indexed by the Module value, so a further module needs a larger array; null means not
    // resolved so far.
    std::array<void*, 2> entries{};
    bool media_told = false;
};

State& state() {
    static State s;
    return s;
}

// The canonical path is empty for a path that does not exist, hence the fallback, which only
// tidies the text and resolves no links.
QString canonical(const QString& path) {
    const QString c = QFileInfo(path).canonicalFilePath();
    return c.isEmpty() ? QDir::cleanPath(path) : c;
}

QString module_folder() {
    if (!state().folder.isEmpty()) return state().folder;
    const QString program = QFile::decodeName(QByteArray::fromStdString(program_folder()));
    const QString beside = QDir::cleanPath(program + QStringLiteral(KALTIS_MODULES_FROM_PROGRAM));
    if (QFileInfo::exists(beside)) return beside;
    // A test or benchmark of the build tree runs from a folder of its own.
    const QString tree = canonical(QStringLiteral(KALTIS_BUILD_TREE));
    const QString here = canonical(program);
    // The added slash keeps out neighbours: for a tree /a/build, /a/build/tests matches and
    // /a/build2 does not.
    if (here == tree || here.startsWith(tree + '/')) return QStringLiteral(KALTIS_BUILD_MODULES);
    return beside;
}

void tell(Module module, QWidget* parent, const std::string& path) {
    const std::string_view message = info(module).message;
    if (module == Module::print) {
        show_message(parent, message, path);
        return;
    }
    if (state().media_told) return;
    state().media_told = true;
    // Not inside the click that opens the player: its handler goes on as
    // with a file that cannot play, and the message follows.
    QPointer<QWidget> over(parent);
    // The message may outlive this call: its text views a string literal, the path is copied, and
    // the QPointer turns null if the parent is destroyed first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [over, message, path] { show_message(over.data(), message, path); },
        Qt::QueuedConnection);
}

}  // namespace

std::string module_file(Module module) {
    return QFile::encodeName(module_folder() + '/' + QString::fromLatin1(info(module).file)).toStdString();
}

void* module_entry(Module module, QWidget* parent) {
    // A reference into the shared state, so that assigning the resolved address below also stores
    // it.
    void*& entry = state().entries[static_cast<std::size_t>(module)];
    if (entry != nullptr) return entry;
    const std::string path = module_file(module);
    // Destroying a QLibrary does not unload the library, so the entry stays valid after this local
    // object is gone.
    QLibrary library(QFile::decodeName(QByteArray::fromStdString(path)));
    if (library.load()) entry = reinterpret_cast<void*>(library.resolve(info(module).entry));
    if (entry == nullptr) {
        if (module == Module::media)
            log(LogArea::media, "module " + path + " not loaded: " + library.errorString().toStdString());
        tell(module, parent, path);
    }
    return entry;
}

// Clearing the entries makes the next request search the new folder, and a media failure there is
// told again.
void set_module_folder(const std::string& folder) {
    state().folder = QFile::decodeName(QByteArray::fromStdString(folder));
    state().entries = {};
    state().media_told = false;
}

}  // namespace kaltis::platform
