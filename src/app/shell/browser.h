#pragma once
// The manual: HTML pages in the folder "uputstvo" beside the program (or, installed,
// in the program's data folder: the program's places.manual_folder), shown in the
// user's default web browser.

#include <string>

class QWidget;

namespace kaltis {

// manual_folder + "uputstvo/pocetak.htm"; the folder keeps the case it has on disk.
std::string manual_address(const std::string& manual_folder);

// Tells the user once when the page cannot be shown: no browser, an opener
// that gives up on it, or the page is missing so there would be nothing for
// the browser to show. The message names the page's path on a second line.
void open_in_browser(QWidget* parent, const std::string& address);

}  // namespace kaltis
