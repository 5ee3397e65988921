#pragma once
// How a failed expectation prints a grid field.

#include <ostream>

#include "core/solving/solving_rules.h"

namespace kaltis {

inline std::ostream& operator<<(std::ostream& os, const FieldRef& f) {
    return os << "(" << f.col << "," << f.row << ")";
}

}  // namespace kaltis
