#include "platform/browser_launch.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace kaltis::platform {

bool open_in_default_browser(const std::string& file_path) {
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file_path));
    if (QDesktopServices::openUrl(url)) return true;
    // Platform plugins without desktop services (offscreen, eglfs, some
    // Wayland sessions) still have the desktop's own opener.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) return false;
    return QProcess::startDetached(opener, {url.toString(QUrl::FullyEncoded)});
}

}  // namespace kaltis::platform
