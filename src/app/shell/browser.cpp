#include "app/shell/browser.h"

#include <filesystem>

#include "platform/browser_launch.h"
#include "platform/desktop.h"

namespace kaltis {

std::string manual_address(const std::string& manual_folder) {
    std::string folder = manual_folder;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder + "uputstvo/pocetak.htm";
}

void open_in_browser(QWidget* parent, const std::string& address) {
    std::error_code ec;
    // The opener would fail on a missing page in the background, unseen.
    const bool page_there = std::filesystem::is_regular_file(address, ec);
    if (page_there && platform::open_in_default_browser(address)) return;
    // The manual's path below the message: the user can still open it by hand.
    platform::show_message(parent, "Nije ostvarena veza sa Browser-om", address);
}

}  // namespace kaltis
