#pragma once
// The open dialog's share of the session.

#include <string>

namespace kaltis {

struct DialogState {
    int mode = 0;                // 0 until the dialog is first opened, then 1
    std::string previewed_path;  // the file the preview shows, the dialog's own
};

}  // namespace kaltis
