#pragma once
// The shared file write for paths as the window tests hold them, in QString.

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

}  // namespace kaltis::testing
