/*
 * Hands every caller a reference to one shared, writable number.
 */
#include "clues/clue_selection.h"

namespace kaltis {

Long& selected_number() {
    static Long number = 0;
    return number;
}

}  // namespace kaltis
