/*
 * Records letter changes as small byte differences and replays them in either direction. A
 * LetterSnapshot is taken before an operation, step_to compares it with the grid afterwards, and
 * the resulting LetterStep goes to LetterHistory::record. The history keeps its steps in one deque
 * split by done_: undo moves the split back, redo moves it forward, and record cuts off what lies
 * beyond it. Flags for letters that came from help are kept per field beside the grid and change
 * together with each step.
 */
#include "core/solving/letter_history.h"

#include <algorithm>
#include <limits>

namespace kaltis {

namespace {

// The largest value, 255, that the one-byte keep, old_size and new_size of a Change can hold.
constexpr std::size_t small_limit = std::numeric_limits<std::uint8_t>::max();

// Turns 1-based column and row into a 0-based index counted row by row: in a grid 10 wide, column
// 3 of row 2 is 1 * 10 + 2 = 12.
std::size_t field_index(const Grid& grid, Integer col, Integer row) {
    return static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(grid.cols()) +
           static_cast<std::size_t>(col - 1);
}

// The inverse of field_index: with 10 columns, index 12 gives column 12 % 10 + 1 = 3 and row 12 /
// 10 + 1 = 2.
std::string& code_at(Grid& grid, std::size_t index) {
    const auto cols = static_cast<std::size_t>(grid.cols());
    return grid.field_code(static_cast<Integer>(index % cols + 1), static_cast<Integer>(index / cols + 1));
}

const std::string& code_at(const Grid& grid, std::size_t index) {
    const auto cols = static_cast<std::size_t>(grid.cols());
    return grid.field_code(static_cast<Integer>(index % cols + 1), static_cast<Integer>(index / cols + 1));
}

}  // namespace

std::vector<FieldRef> LetterStep::fields(Integer cols) const {
    std::vector<FieldRef> fields;
    // The width is a divisor below, so zero must not get through.
    if (cols <= 0) return fields;
    fields.reserve(changes_.size());
    for (const Change& c : changes_)
        fields.push_back({static_cast<Integer>(c.index % cols + 1), static_cast<Integer>(c.index / cols + 1)});
    return fields;
}

std::size_t LetterStep::memory_bytes() const {
    return sizeof(LetterStep) + changes_.capacity() * sizeof(Change) + bytes_.capacity();
}

void LetterStep::apply(Grid& grid, bool undo) const {
    const std::size_t count = static_cast<std::size_t>(grid.cols()) * static_cast<std::size_t>(grid.rows());
    std::size_t at = 0;
    for (const Change& c : changes_) {
        const std::string_view old_bytes(bytes_.data() + at, c.old_size);
        const std::string_view new_bytes(bytes_.data() + at + c.old_size, c.new_size);
        // The offset moves on before either skip below, so a field left alone does not shift the
        // bytes read for the fields after it.
        at += c.old_size + c.new_size;
        if (c.index >= count) continue;
        const std::string_view now = undo ? new_bytes : old_bytes;
        const std::string_view then = undo ? old_bytes : new_bytes;
        std::string& code = code_at(grid, c.index);
        // The length test comes first because compare throws when its start lies beyond the end of
        // the string.
        if (code.size() < c.keep + now.size() || code.compare(c.keep, now.size(), now) != 0) continue;
        code.replace(c.keep, now.size(), then);
    }
}

LetterSnapshot LetterSnapshot::of_fields(const Grid& grid, const std::vector<FieldRef>& fields) {
    LetterSnapshot s;
    s.cols_ = grid.cols();
    s.rows_ = grid.rows();
    for (const FieldRef& f : fields) {
        if (!grid.contains(f.col, f.row)) continue;
        s.indices_.push_back(static_cast<std::uint32_t>(field_index(grid, f.col, f.row)));
        s.codes_.push_back(grid.field_code(f.col, f.row));
    }
    return s;
}

// In a whole-grid snapshot the position in codes_ is itself the field index, so indices_ stays
// empty.
LetterSnapshot LetterSnapshot::of_grid(const Grid& grid) {
    LetterSnapshot s;
    s.cols_ = grid.cols();
    s.rows_ = grid.rows();
    s.whole_ = true;
    const std::size_t count = static_cast<std::size_t>(grid.cols()) * static_cast<std::size_t>(grid.rows());
    s.codes_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) s.codes_.push_back(code_at(grid, i));
    return s;
}

LetterStep LetterSnapshot::step_to(const Grid& after) const {
    LetterStep step;
    if (after.cols() != cols_ || after.rows() != rows_) return step;
    std::vector<std::uint32_t> order;
    if (!whole_) {
        // Row by row, each field once, whatever order the operation listed them in.
        order.resize(indices_.size());
        for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](std::uint32_t a, std::uint32_t b) { return indices_[a] < indices_[b]; });
    }
    const std::size_t n = codes_.size();
    // No field has this index, so the first one is never taken for a repeat.
    std::size_t last = std::numeric_limits<std::size_t>::max();
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t slot = whole_ ? k : order[k];
        const std::size_t index = whole_ ? k : indices_[slot];
        if (index == last) continue;
        last = index;
        const std::string& before = codes_[slot];
        const std::string& now = code_at(after, index);
        if (before == now) continue;
        // A Change stores its index in 16 bits, so a changed field beyond 65,535 makes the step
        // unrecordable, and record then clears the history.
        if (index > std::numeric_limits<std::uint16_t>::max()) {
            step.recordable_ = false;
            continue;
        }
        const std::size_t shorter = std::min(before.size(), now.size());
        std::size_t keep = 0;
        while (keep < shorter && keep < small_limit && before[keep] == now[keep]) ++keep;
        // The common tail may not reach into the common start. For "AA" becoming "A", keep is 1
        // and tail stays 0, which leaves one old byte and no new one; "AB" becoming "AC" stores
        // just "B" and "C".
        std::size_t tail = 0;
        while (tail < shorter - keep && before[before.size() - 1 - tail] == now[now.size() - 1 - tail]) ++tail;
        const std::size_t old_size = before.size() - keep - tail;
        const std::size_t new_size = now.size() - keep - tail;
        if (old_size > small_limit || new_size > small_limit) {
            step.recordable_ = false;
            continue;
        }
        // The helped bits start at 0; record fills them in, since only the history knows where the
        // letters came from.
        step.changes_.push_back({static_cast<std::uint16_t>(index), static_cast<std::uint8_t>(keep),
                                 static_cast<std::uint8_t>(old_size), static_cast<std::uint8_t>(new_size), 0});
        step.bytes_.append(before, keep, old_size);
        step.bytes_.append(now, keep, new_size);
    }
    // memory_bytes counts capacity, so spare room would be charged against the history's byte
    // limit.
    step.changes_.shrink_to_fit();
    step.bytes_.shrink_to_fit();
    return step;
}

void LetterHistory::start(const Grid& grid) {
    cols_ = grid.cols();
    steps_.clear();
    done_ = 0;
    bytes_ = 0;
    helped_.assign(static_cast<std::size_t>(grid.cols()) * static_cast<std::size_t>(grid.rows()), false);
    helped_count_ = 0;
    help_used_ = false;
}

void LetterHistory::set_helped(std::size_t index, bool helped) {
    // Leaving early when the flag already has this value keeps helped_count_ equal to the number
    // of flags set.
    if (index >= helped_.size() || helped_[index] == helped) return;
    helped_[index] = helped;
    helped_count_ += helped ? 1 : -1;
}

void LetterHistory::apply_help(const LetterStep& step, bool undo) {
    // Undo takes bit 0, the old letter's origin, and redo takes bit 1, the new letter's.
    for (const LetterStep::Change& c : step.changes_) set_helped(c.index, (c.helped & (undo ? 1 : 2)) != 0);
}

void LetterHistory::record(LetterStep step, LetterOrigin origin) {
    const bool help = origin == LetterOrigin::Help;
    for (LetterStep::Change& c : step.changes_) {
        // The old flag must be read before apply_help overwrites it. When the player types over a
        // helped letter, the bits become 1: the flag is cleared now, and undo sets it again.
        const bool was = c.index < helped_.size() && helped_[c.index];
        c.helped = static_cast<std::uint8_t>((was ? 1 : 0) | (help ? 2 : 0));
    }
    if (!step.empty() && help) help_used_ = true;
    apply_help(step, false);
    if (!step.recordable_) {
        steps_.clear();
        done_ = 0;
        bytes_ = 0;
        return;
    }
    if (step.empty()) return;
    // Steps beyond done_ were undone and start from a grid state that the new step replaces.
    while (steps_.size() > done_) {
        bytes_ -= steps_.back().memory_bytes();
        steps_.pop_back();
    }
    bytes_ += step.memory_bytes();
    steps_.push_back(std::move(step));
    ++done_;
    // The newest step always stays; the oldest go first.
    while (steps_.size() > 1 && (steps_.size() > history_step_limit || bytes_ > history_byte_limit)) {
        bytes_ -= steps_.front().memory_bytes();
        steps_.pop_front();
        // All steps left at this point are done, so removing the oldest lowers done_ with the
        // size.
        --done_;
    }
}

// The returned pointer refers to a step inside the deque, so it holds only until record or start
// removes that step.
const LetterStep* LetterHistory::undo(Grid& grid) {
    if (!can_undo()) return nullptr;
    const LetterStep& step = steps_[--done_];
    step.apply(grid, true);
    apply_help(step, true);
    return &step;
}

const LetterStep* LetterHistory::redo(Grid& grid) {
    if (!can_redo()) return nullptr;
    const LetterStep& step = steps_[done_++];
    step.apply(grid, false);
    apply_help(step, false);
    return &step;
}

bool LetterHistory::helped(Integer col, Integer row) const {
    // A column past the width would otherwise land on a field of the next row. A row that is too
    // large is caught by the index test below.
    if (col < 1 || row < 1 || col > cols_) return false;
    const std::size_t index = static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(cols_) +
                              static_cast<std::size_t>(col - 1);
    return index < helped_.size() && helped_[index];
}

}  // namespace kaltis
