#pragma once
// The step every change of entered letters ends with: a committed word, Reši,
// Briši and the whole-puzzle operations that change letters. The files
// subsystem connects it at start-up (the mark of unsaved letters in the
// title, the recovery file); not connected, it is skipped.

namespace kaltis {

struct LetterSteps {
    void (*letters_changed)() = nullptr;
};
LetterSteps& letter_steps();

// Runs the connected step.
void letters_changed();

}  // namespace kaltis
