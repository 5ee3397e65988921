#pragma once
// The drive, folder and file lists of the open dialog, on the desktop's file
// system. Paths use "/" and always end in "/" for folders.

#include <QComboBox>
#include <QListWidget>
#include <functional>
#include <string>
#include <vector>

namespace kaltis::platform {

// The roots of the mounted file systems a user can browse, and the home folder.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent);
    // The drive shown; "" when none.
    std::string drive() const;
    // Selects the drive that holds the path (the longest root it starts with).
    void set_drive_of(const std::string& path);
    std::function<void()> on_change;

private:
    bool quiet_ = false;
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

// The files of a folder that match a pattern, sorted by name.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent);
    void set_pattern(const std::string& pattern);  // "*.pzm"; matched without regard to case
    void set_path(const std::string& folder);
    const std::string& path() const { return path_; }
    // The names as they are on disk, in list order.
    std::vector<std::string> names() const;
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
};

}  // namespace kaltis::platform
