#pragma once
// Undo and redo of every change of entered letters: one step per operation
// (a committed word, Reši, Briši, a revealed letter, a letter typed into the
// grid, each whole-puzzle operation), each step holding only the fields that
// changed. The history also knows which letters came from help (Reši, a
// revealed letter, "Reši sve reči"), so a solved puzzle can say so, and
// undo and redo restore that too.
//
// The game starts the history at each load; a save leaves it as it is.
//
// A step keeps, per changed field, its index and the bytes in which the
// field's old and new codes differ (an entered letter differs in one byte,
// or in its presence), so "Reši sve reči" over the largest grid (16,383
// fields) costs about 7 bytes a field. The history keeps at most
// history_step_limit steps and history_byte_limit bytes; the oldest go first.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/model/puzzle_model.h"
#include "core/solving/solving_rules.h"

namespace kaltis {

inline constexpr std::size_t history_step_limit = 1000;
inline constexpr std::size_t history_byte_limit = 8 * 1024 * 1024;

// Where the letters of a step came from.
enum class LetterOrigin { Player, Help };

// One undoable operation: the fields it changed, old and new.
class LetterStep {
public:
    bool empty() const { return changes_.empty(); }
    std::size_t field_count() const { return changes_.size(); }
    // The changed fields, row by row, for the grid width `cols` it was made on.
    std::vector<FieldRef> fields(Integer cols) const;
    // What the step holds in memory, near enough for the history's bound.
    std::size_t memory_bytes() const;

private:
    friend class LetterSnapshot;
    friend class LetterHistory;
    struct Change {
        std::uint16_t index;    // row by row, from 0
        std::uint8_t keep;      // bytes both codes begin with
        std::uint8_t old_size;  // then these bytes of `bytes_` ...
        std::uint8_t new_size;  // ... and these, then the tail both end with
        std::uint8_t helped;    // bit 0: the old letter came from help, bit 1: the new one
    };
    // Writes old (undo) or new (redo) codes; a field that no longer holds
    // the code the step left there is skipped rather than garbled.
    void apply(Grid& grid, bool undo) const;

    std::vector<Change> changes_;
    std::string bytes_;  // each change's old then new bytes, in order
    bool recordable_ = true;
};

// The codes of the fields an operation is about to change, taken before it
// runs; step_to compares them with the grid after it.
class LetterSnapshot {
public:
    static LetterSnapshot of_fields(const Grid& grid, const std::vector<FieldRef>& fields);
    static LetterSnapshot of_grid(const Grid& grid);
    // The fields whose code changed since the snapshot. A grid of another
    // size gives an empty step.
    LetterStep step_to(const Grid& after) const;

private:
    Integer cols_ = 0;
    Integer rows_ = 0;
    bool whole_ = false;
    std::vector<std::uint32_t> indices_;  // when not whole
    std::vector<std::string> codes_;
};

class LetterHistory {
public:
    // A new history for a grid just loaded: nothing to undo, no letter from help.
    void start(const Grid& grid);

    // Records a step just made (an empty one is ignored), dropping whatever
    // could be redone. A step that cannot be recorded (a field code longer
    // than any puzzle file holds) clears the history, so an undo never
    // crosses it.
    void record(LetterStep step, LetterOrigin origin);

    bool can_undo() const { return done_ > 0; }
    bool can_redo() const { return done_ < steps_.size(); }
    // Puts the grid back as before the last step done, or again as after the
    // next one undone; the step applied (its fields changed), or nothing.
    const LetterStep* undo(Grid& grid);
    const LetterStep* redo(Grid& grid);

    // Whether the field's letter came from help; and how many do.
    bool helped(Integer col, Integer row) const;
    Long helped_count() const { return helped_count_; }
    // Any help since the history started, even if undone since.
    bool help_used() const { return help_used_; }

    std::size_t step_count() const { return steps_.size(); }
    std::size_t memory_bytes() const { return bytes_; }

private:
    void set_helped(std::size_t index, bool helped);
    void apply_help(const LetterStep& step, bool undo);

    Integer cols_ = 0;
    std::deque<LetterStep> steps_;
    std::size_t done_ = 0;  // steps_[0 .. done_) are done, the rest undone
    std::size_t bytes_ = 0;
    std::vector<bool> helped_;
    Long helped_count_ = 0;
    bool help_used_ = false;
};

}  // namespace kaltis
