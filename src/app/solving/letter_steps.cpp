/*
 * Holds one shared step and runs it only if one is connected.
 */
#include "app/solving/letter_steps.h"

namespace kaltis {

LetterSteps& letter_steps() {
    static LetterSteps steps;
    return steps;
}

void letters_changed() {
    if (letter_steps().letters_changed != nullptr) letter_steps().letters_changed();
}

}  // namespace kaltis
