#pragma once
// The shared file write and the test's own folder for paths as the window
// tests hold them, in QString; the bytes of a picture item.

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

#include <filesystem>
#include <string>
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

// The bytes of a Windows bitmap of one colour: a picture media item.
inline std::string bitmap(int width, int height, QRgb colour = qRgb(200, 30, 30)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes.toStdString();
}

}  // namespace kaltis::testing
