#pragma once
// The open dialog's share of the session.

#include <string>

namespace kaltis {

// The dialog is only ever opened for loading; until its first opening the
// preview stays blank, whatever the lists' set-up at start-up clicks.
enum class DialogMode { NotYetOpened, Loading };

struct DialogState {
    DialogMode mode = DialogMode::NotYetOpened;
    // The folder and name of the file last previewed: what Dalje loads. The
    // dialog's own, so the open puzzle keeps its path until another loads.
    std::string previewed_path;
};

}  // namespace kaltis
