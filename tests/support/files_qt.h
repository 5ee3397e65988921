#pragma once
// The shared file write and the test's own folder for paths as the window
// tests hold them, in QString.

#include <QByteArrayView>
#include <QString>

#include <filesystem>
#include <string_view>

#include "temp_folder.h"

namespace kaltis::testing {

inline void write_file(const QString& path, QByteArrayView bytes) {
    write_file(std::filesystem::path(path.toStdString()),
               std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())));
}

// The path of `name` inside `dir`, as the Qt calls take it.
inline QString qt_path(const TempFolder& dir, const QString& name) {
    return QString::fromStdString(dir.path(name.toStdString()));
}

}  // namespace kaltis::testing
