#include "platform/browser_launch.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <vector>

#include "platform/desktop.h"

namespace kaltis::platform {

namespace {

// Runs the opener and reads its verdict from the exit status. Qt's desktop
// services start the same opener detached and report only that it started,
// so an opener that finds no program for the page goes unnoticed there.
bool run_opener(const QString& opener, const QUrl& url) {
    BusyPointer busy;
    auto* process = new QProcess;
    process->setProgram(opener);
    process->setArguments({url.toString(QUrl::FullyEncoded)});
    // Its output goes where a detached start would send it, not into a
    // buffer of ours that a long-running browser would keep filling.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted(opener_verdict_ms)) {
        delete process;
        return false;
    }
    if (process->waitForFinished(opener_verdict_ms)) {
        const bool shown = process->exitStatus() == QProcess::NormalExit && process->exitCode() == 0;
        delete process;
        return shown;
    }
    // Still running: the opener is the browser, in the foreground. It keeps
    // running; deleting the QProcess would kill it, so the object stays
    // until the browser ends, listed so that it is still ours if the browser
    // outlives the program.
    // Never destroyed: the list must outlast the program's own end.
    static auto* const running = new std::vector<QProcess*>;
    running->push_back(process);
    QObject::connect(process, &QProcess::finished, process, &QObject::deleteLater);
    QObject::connect(process, &QObject::destroyed, [process] { std::erase(*running, process); });
    return true;
}

}  // namespace

bool open_in_default_browser(const std::string& file_path) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file_path));
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!opener.isEmpty()) return run_opener(opener, url);
    // Without xdg-open the desktop services may still know a launcher of the
    // desktop's own (or a portal); they can only say whether it started.
    return QDesktopServices::openUrl(url);
}

}  // namespace kaltis::platform
