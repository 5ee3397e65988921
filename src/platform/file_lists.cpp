/*
 * Fills the lists of drives, folders and files from the mount table and from directory reads.
 * Beside its visible rows each list keeps a vector of real byte paths or names, and the row number
 * ties the two together, so they must be filled in the same order. Folder contents are read,
 * filtered, sorted and then shown. The lists do not know each other: user actions come out through
 * the callbacks, and whoever owns the lists passes a new path on. Changes made by code through the
 * setters do not raise on_change or on_click.
 */
#include "platform/file_lists.h"

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/files/ascii_text.h"

namespace kaltis::platform {

namespace {

std::string with_slash(std::string folder) {
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

// What the lists show for a name; bytes that are not UTF-8 become U+FFFD.
QString shown(const std::string& bytes) {
    // For display alone: U+FFFD cannot be turned back into the byte it replaced, so files are
    // opened through the stored bytes.
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// The added "/" keeps "/running" from counting as under "/run". The folder must therefore come
// without a slash at its end.
bool at_or_under(const std::string& path, const std::string& folder) {
    return path == folder || path.rfind(folder + "/", 0) == 0;
}

// Mount points in /proc/self/mounts write a blank, tab, newline and
// backslash as three octal digits after a backslash.
std::string unescape_mount_field(const std::string& field) {
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        // "\040" becomes 4 * 8 = 32, a blank. The size test makes sure three characters follow; a
        // backslash without three octal digits after it is copied as it stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            const std::string digits = field.substr(i + 1, 3);
            if (digits.size() == 3 && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '7'; })) {
                out += static_cast<char>(std::stoi(digits, nullptr, 8));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string> blank_separated(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        const std::size_t end = std::min(line.find(' ', start), line.size());
        // Skips the empty piece between two neighbouring blanks, so runs of blanks count as one
        // separator.
        if (end > start) fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// "*" any run of bytes, "?" one byte; ASCII letters match in either case.
bool matches(std::string_view pattern, std::string_view name) {
    // On a mismatch the search returns to the last "*" and lets it swallow one byte more. With
    // "*.pzm" and "a.b.pzm" the first dot matches, "p" fails against "b", and the retries move on
    // until the second dot fits. Returning to the last "*" is enough, so no recursion is needed.
    // As "?" takes one byte, a two-byte UTF-8 letter needs two of them.
    std::size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            resume = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || lower_ascii(pattern[p]) == lower_ascii(name[n]))) {
            ++p;
            ++n;
        } else if (star != std::string_view::npos) {
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // With the name used up, anything but "*" left in the pattern means no match.
    return p == pattern.size();
}

// The entries of a folder, by their bytes; dot-files are left out as the
// desktop's own file dialogs do. Empty when the folder cannot be read.
bool read_folder(const std::string& folder, std::vector<std::string>& names) {
    // Appends to names without clearing it. An empty folder gives true with nothing added; false
    // means that the folder could not be opened.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return false;
    while (const dirent* entry = ::readdir(dir)) {
        if (entry->d_name[0] == '.') continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    return true;
}

// The kind of what the name stands for, links followed.
bool is_folder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
bool is_readable_file(const std::string& path) {
    struct stat info {};
    // stat() follows links, so a link to a regular file passes and a broken one fails. Nothing is
    // opened here, which is why a named pipe cannot block the test.
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), R_OK) == 0;
}

// By name as shown, without regard to case; equal names by their bytes.
void sort_by_name(std::vector<std::string>& names) {
    std::vector<std::pair<QString, std::string>> keyed;
    keyed.reserve(names.size());
    // std::move() is merely a cast, so shown(n) still reads the full name; the bytes move when the
    // pair is built. Making the key once per name saves converting it at every comparison.
    for (std::string& n : names) keyed.emplace_back(shown(n), std::move(n));
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
        const int order = QString::compare(a.first, b.first, Qt::CaseInsensitive);
        // The bytes decide between names that differ in case or in unreadable bytes alone, so the
        // order does not depend on how the folder was read.
        return order != 0 ? order < 0 : a.second < b.second;
    });
    names.clear();
    for (auto& k : keyed) names.push_back(std::move(k.second));
}

// The folder as an absolute path of bytes, "." and ".." resolved, ending in "/".
std::string clean_folder(const std::string& folder) {
    // Works on the text without looking at the disk, so ".." removes the part before it even where
    // that part is a link. "/a/./b/../c" becomes "/a/c/", and ".." at the root stays at the root.
    // An empty result means the working folder could not be found.
    std::string path = folder;
    if (path.empty() || path.front() != '/') {
        char cwd[4096];
        if (::getcwd(cwd, sizeof cwd) == nullptr) return {};
        path = with_slash(cwd) + path;
    }
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string clean = "/";
    for (const std::string& part : parts) clean += part + "/";
    return clean;
}

// The account database comes before the environment, where USER may be unset or changed.
std::string user_name() {
    if (const passwd* pw = ::getpwuid(::getuid()); pw != nullptr && pw->pw_name != nullptr) return pw->pw_name;
    const char* user = std::getenv("USER");
    return user != nullptr ? user : "";
}

}  // namespace

std::vector<std::string> drive_roots(std::string_view mounts_table, const std::string& home,
                                     const std::string& removable_root,
                                     const std::function<bool(const std::string&)>& can_read) {
    // File systems that hold no user files are left out of the drive list.
    static const std::vector<std::string> pseudo{
        "proc",   "sysfs",   "devpts",    "cgroup", "cgroup2",  "securityfs",  "debugfs", "tracefs",  "pstore",
        "bpf",    "mqueue",  "hugetlbfs", "configfs", "fusectl", "autofs",     "binfmt_misc", "devtmpfs", "overlay",
        "nsfs",   "squashfs"};
    // Trailing slashes go because at_or_under() adds its own.
    std::string media = removable_root;
    while (media.size() > 1 && media.back() == '/') media.pop_back();
    // These two are offered without the checks below, so the list has an entry even when the mount
    // table is empty.
    std::vector<std::string> roots{"/"};
    if (!home.empty()) roots.push_back(home);
    std::size_t start = 0;
    while (start < mounts_table.size()) {
        const std::size_t end = std::min(mounts_table.find('\n', start), mounts_table.size());
        const std::vector<std::string> fields = blank_separated(std::string(mounts_table.substr(start, end - start)));
        start = end + 1;
        // The fields used are the second, the mount point, and the third, the file system type;
        // shorter lines are skipped.
        if (fields.size() < 3) continue;
        const std::string root = unescape_mount_field(fields[1]);
        if (root.empty() || root.front() != '/') continue;
        if (std::find(pseudo.begin(), pseudo.end(), fields[2]) != pseudo.end()) continue;
        // The desktop mounts the user's sticks and discs under /run; the
        // rest of /run, like /proc, /sys and /dev, is the system's plumbing.
        const bool removable = !media.empty() && media != "/" && root != media && at_or_under(root, media);
        // The removable test must win over "/run": "/run/media/USER/STICK" stays, while
        // "/run/lock" is dropped. can_read comes after these tests, so system mounts are not
        // probed.
        if (!removable && (at_or_under(root, "/proc") || at_or_under(root, "/sys") || at_or_under(root, "/dev") ||
                           at_or_under(root, "/run")))
            continue;
        if (!can_read(root)) continue;
        roots.push_back(root);
    }
    // std::unique() removes equal neighbours alone, so sorting must come first. Duplicates are
    // normal: "/" is usually in the mount table too, and home may be a mount of its own.
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    return roots;
}

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    reread();
    connect(this, &QComboBox::currentIndexChanged, this, [this](int) {
        if (!quiet_ && on_change) on_change();
    });
}

void DriveList::reread() {
    std::ifstream in("/proc/self/mounts", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string home = QFile::encodeName(QDir::homePath()).toStdString();
    // Must be read before roots_ is replaced, as drive() looks up the current row in it.
    const std::string shown_before = drive();
    roots_ = drive_roots(table, home, "/run/media/" + user_name() + "/",
                         [](const std::string& root) { return ::access(root.c_str(), R_OK | X_OK) == 0; });
    // clear(), the first addItem() and setCurrentIndex() change the current index, and none of
    // this is the user's choice. If the old drive is gone, the first root becomes current, also
    // without on_change.
    quiet_ = true;
    clear();
    int keep = -1;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        addItem(shown(roots_[i]));
        if (with_slash(roots_[i]) == shown_before) keep = static_cast<int>(i);
    }
    if (keep >= 0) setCurrentIndex(keep);
    quiet_ = false;
}

std::string DriveList::drive() const {
    const int index = currentIndex();
    if (index < 0 || index >= static_cast<int>(roots_.size())) return {};
    return with_slash(roots_[static_cast<std::size_t>(index)]);
}

// With roots "/" and "/home/USER", the path "/home/USER/docs/" matches both and the longer wins.
// The slash added to each root keeps "/home/USER2/" out, and also means a folder path must end in
// "/" to match its own root. Without a match the selection stays.
void DriveList::set_drive_of(const std::string& path) {
    int best = -1;
    std::size_t best_length = 0;
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        const std::string root = with_slash(roots_[i]);
        if (path.rfind(root, 0) == 0 && root.size() >= best_length) {
            best = static_cast<int>(i);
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

// Reading comes before clearing, so a failure leaves rows, targets_ and path_ untouched. on_change
// is left to enter_selected().
bool FolderList::set_path(const std::string& folder) {
    const std::string canonical = clean_folder(folder);
    if (canonical.empty()) return false;
    std::vector<std::string> entries;
    if (!read_folder(canonical, entries)) return false;
    std::vector<std::string> subfolders;
    for (std::string& name : entries)
        if (is_folder(canonical + name)) subfolders.push_back(std::move(name));
    sort_by_name(subfolders);

    clear();
    targets_.clear();
    // Ancestors from the root down, each indented one step more.
    std::string so_far = "/";
    addItem("/");
    targets_.push_back("/");
    int depth = 1;
    std::size_t start = 1;
    // For "/home/docs/" this adds "home" with 2 blanks and "docs" with 4, leaving so_far at
    // "/home/docs/" and depth at 3, so subfolders get 6. find() succeeds each time because the
    // path ends in "/".
    while (start < canonical.size()) {
        const std::size_t end = canonical.find('/', start);
        const std::string part = canonical.substr(start, end - start);
        so_far += part + "/";
        addItem(QString(depth * 2, ' ') + shown(part));
        targets_.push_back(so_far);
        ++depth;
        start = end + 1;
    }
    // Taken before the subfolders are added, when the last row is still the current folder.
    const int current = count() - 1;
    for (const std::string& sub : subfolders) {
        addItem(QString(depth * 2, ' ') + shown(sub));
        targets_.push_back(so_far + sub + "/");
    }
    setCurrentRow(current);
    path_ = so_far;
    return true;
}

void FolderList::enter_selected() {
    const int row = currentRow();
    if (row < 0 || row >= static_cast<int>(targets_.size())) return;
    // A copy, not a reference: set_path() clears targets_ while it still needs the path.
    const std::string target = targets_[static_cast<std::size_t>(row)];
    if (target == path_) return;
    if (set_path(target) && on_change) on_change();
}

void FolderList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // The key is used up here, so it does not travel on to the dialog, where it could press
        // the default button.
        enter_selected();
        return;
    }
    QListWidget::keyPressEvent(event);
}

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    // Arrow keys change the row too, so they count as a click. Row -1 means no selection and is
    // ignored.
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
    // Keeps on_click from running while rows and names_ are out of step; the signals come back
    // when the function returns.
    const QSignalBlocker quiet(this);
    clear();
    names_.clear();
    // An unreadable folder gives an empty list. The pattern is tried before the file tests, so
    // stat() runs for matching names alone.
    std::vector<std::string> entries;
    if (!folder.empty()) read_folder(path_, entries);
    // Only regular files: a named pipe or a device in the folder would make
    // the preview or the load wait on it.
    for (std::string& name : entries)
        if (matches(pattern_, name) && is_readable_file(path_ + name)) names_.push_back(std::move(name));
    sort_by_name(names_);
    for (const std::string& name : names_) addItem(shown(name));
    // With no current row, choosing any file next, even the first, is a change and reaches
    // on_click.
    setCurrentRow(-1);
}

// Any index outside the list, such as the -1 of list_index() with nothing selected, gives an empty
// name.
std::string FileList::name_at(int index) const {
    if (index < 0 || index >= static_cast<int>(names_.size())) return {};
    return names_[static_cast<std::size_t>(index)];
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        if (on_key_press) on_key_press(13);
        return;
    }
    QListWidget::keyPressEvent(event);
}

}  // namespace kaltis::platform
