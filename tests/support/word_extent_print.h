#pragma once
// How a failed expectation shows a word's fields.

#include <ostream>

#include "core/view/selection_rules.h"

namespace kaltis {

inline std::ostream& operator<<(std::ostream& os, const WordSpan& w) {
    return os << "(" << w.col1 << "," << w.row1 << ")-(" << w.col2 << "," << w.row2 << ")";
}

}  // namespace kaltis
