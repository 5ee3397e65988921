#pragma once
// The drive, folder and file lists of the open dialog, on the desktop's file
// system. Paths use "/" and always end in "/" for folders.
//
// Names and paths are the bytes the file system holds, whatever their
// encoding: a name that is not UTF-8 (an old archive's Latin-2 names) is
// shown with a replacement character for the bytes that are not, and opened
// by its real bytes.

#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kaltis::platform {

// The folders the drive list offers, sorted: "/", the home folder, and the
// roots of the mounted file systems that hold user files and that the user
// can read (can_read). mounts_table is the text of /proc/self/mounts;
// removable_root the folder under which the desktop mounts the user's
// removable media ("/run/media/USER/"), the one place under /run included.
std::vector<std::string> drive_roots(std::string_view mounts_table, const std::string& home,
                                     const std::string& removable_root,
                                     const std::function<bool(const std::string&)>& can_read);

// The roots of the mounted file systems a user can browse, and the home folder.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent);
    // Reads the mounts again, keeping the drive shown when it is still there.
    void reread();
    // The drive shown; "" when none.
    std::string drive() const;
    // Selects the drive that holds the path (the longest root it starts with).
    void set_drive_of(const std::string& path);
    std::function<void()> on_change;

private:
    bool quiet_ = false;
    std::vector<std::string> roots_;
};

// The current folder's ancestors, then its subfolders; choosing an entry
// (double click or Enter) makes it the current folder.
class FolderList : public QListWidget {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent);
    const std::string& path() const { return path_; }
    // false when the folder cannot be read; the list then stays as it was.
    bool set_path(const std::string& folder);
    std::function<void()> on_change;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void enter_selected();
    std::string path_;
    std::vector<std::string> targets_;
};

// The regular files of a folder that match a pattern, sorted by name.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent);
    void set_pattern(const std::string& pattern);  // "*.pzm"; matched without regard to case
    void set_path(const std::string& folder);
    const std::string& path() const { return path_; }
    // The names as they are on disk, in list order.
    std::vector<std::string> names() const { return names_; }
    int list_index() const { return currentRow(); }
    std::string name_at(int index) const;

    std::function<void()> on_click;
    std::function<void()> on_double_click;
    std::function<void(int key_ascii)> on_key_press;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::string path_;
    std::string pattern_ = "*.*";
    std::vector<std::string> names_;
};

}  // namespace kaltis::platform
