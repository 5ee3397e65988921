#include "platform/file_lists.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QStorageInfo>
#include <algorithm>

namespace kaltis::platform {

namespace {

std::string with_slash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// File systems that hold no user files are left out of the drive list.
bool is_browsable(const QStorageInfo& s) {
    static const QStringList pseudo{"proc", "sysfs", "devpts", "cgroup", "cgroup2", "securityfs", "debugfs",
                                    "tracefs", "pstore", "bpf", "mqueue", "hugetlbfs", "configfs", "fusectl",
                                    "autofs", "binfmt_misc", "devtmpfs", "overlay", "nsfs", "squashfs"};
    if (!s.isValid()) return false;
    const QString root = s.rootPath();
    if (root.startsWith("/proc") || root.startsWith("/sys") || root.startsWith("/dev") || root.startsWith("/run"))
        return false;
    return !pseudo.contains(QString::fromLatin1(s.fileSystemType()));
}

}  // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    QStringList roots;
    for (const QStorageInfo& s : QStorageInfo::mountedVolumes())
        if (is_browsable(s)) roots << s.rootPath();
    roots << QDir::homePath();
    if (!roots.contains("/")) roots.prepend("/");
    roots.removeDuplicates();
    std::sort(roots.begin(), roots.end());
    for (const QString& r : roots) addItem(r);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!quiet_ && on_change) on_change();
    });
}

std::string DriveList::drive() const {
    return currentIndex() < 0 ? std::string() : with_slash(currentText().toStdString());
}

void DriveList::set_drive_of(const std::string& path) {
    int best = -1;
    std::size_t best_length = 0;
    for (int i = 0; i < count(); ++i) {
        const std::string root = with_slash(itemText(i).toStdString());
        if (path.rfind(root, 0) == 0 && root.size() >= best_length) {
            best = i;
            best_length = root.size();
        }
    }
    quiet_ = true;
    if (best >= 0) setCurrentIndex(best);
    quiet_ = false;
}

FolderList::FolderList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { enter_selected(); });
}

bool FolderList::set_path(const std::string& folder) {
    const QDir dir(QString::fromStdString(folder));
    if (!dir.exists() || !dir.isReadable()) return false;
    const QString canonical = dir.absolutePath();
    clear();
    targets_.clear();
    // Ancestors from the root down, each indented one step more.
    QStringList parts = canonical.split('/', Qt::SkipEmptyParts);
    std::string so_far = "/";
    addItem("/");
    targets_.push_back("/");
    int depth = 1;
    for (const QString& part : parts) {
        so_far += part.toStdString() + "/";
        addItem(QString(depth * 2, ' ') + part);
        targets_.push_back(so_far);
        ++depth;
    }
    const int current = count() - 1;
    const QStringList subfolders = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subfolders) {
        addItem(QString(depth * 2, ' ') + sub);
        targets_.push_back(so_far + sub.toStdString() + "/");
    }
    setCurrentRow(current);
    path_ = so_far;
    return true;
}

void FolderList::enter_selected() {
    const int row = currentRow();
    if (row < 0 || row >= static_cast<int>(targets_.size())) return;
    const std::string target = targets_[static_cast<std::size_t>(row)];
    if (target == path_) return;
    if (set_path(target) && on_change) on_change();
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        enter_selected();
        return;
    }
    QListWidget::keyPressEvent(event);
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && on_click) on_click();
    });
    connect(this, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) {
        if (on_double_click) on_double_click();
    });
}

void FileList::set_pattern(const std::string& pattern) {
    pattern_ = pattern;
    set_path(path_);
}

void FileList::set_path(const std::string& folder) {
    path_ = with_slash(folder);
    const QSignalBlocker quiet(this);
    clear();
    QDir dir(QString::fromStdString(path_));
    dir.setNameFilters({QString::fromStdString(pattern_)});
    dir.setFilter(QDir::Files | QDir::Readable);
    dir.setSorting(QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dir.entryList()) addItem(name);
    setCurrentRow(-1);
}

std::vector<std::string> FileList::names() const {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(count()));
    for (int i = 0; i < count(); ++i) out.push_back(item(i)->text().toStdString());
    return out;
}

std::string FileList::name_at(int index) const {
    if (index < 0 || index >= count()) return {};
    return item(index)->text().toStdString();
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (on_key_press) on_key_press(13);
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace kaltis::platform
