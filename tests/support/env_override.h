#pragma once
// An environment variable set for one test, the old value put back after it,
// and the cache folder the media copies go to, moved the same way.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

#include "temp_folder.h"

namespace kaltis::testing {

// Sets an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    EnvOverride(const char* name, std::optional<QByteArray> value) : name_(name) {
        if (qEnvironmentVariableIsSet(name)) old_ = qgetenv(name);
        if (value) qputenv(name, *value);
        else qunsetenv(name);
    }
    ~EnvOverride() {
        if (old_) qputenv(name_, *old_);
        else qunsetenv(name_);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* name_;
    std::optional<QByteArray> old_;
};

// The per-user cache folder moved into a folder of the test's own, so that
// media copies never land in the real one; put back when it goes.
class PrivateCache {
public:
    PrivateCache() : home_("XDG_CACHE_HOME", QByteArray::fromStdString(dir_.root().string())) {}
    QString path() const { return QString::fromStdString(dir_.root().string()); }

private:
    TempFolder dir_;
    EnvOverride home_;
};

}  // namespace kaltis::testing
