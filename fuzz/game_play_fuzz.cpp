// The game played by the input: the first part (up to a 0x1E byte) lays out
// a small grid of letters and blocked fields, which is written as a puzzle
// file and read by the loader; every later byte is one operation of the game
// (presses, the entry row's keys, typing into the grid, the field cursor,
// checks, reveals, undo and redo, whole-puzzle operations, scrolling), with
// the bytes after it as its arguments.
//
// Beyond not crashing, the game must keep what the windows rely on after
// every operation: the selection, the highlight, the grid cursor and the
// window inside the grid, the cursor on a letter field, and the entry row as
// long as the selected word.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "../tests/support/puzzle_fixture.h"
#include "core/files/puzzle_loader.h"
#include "core/game/game.h"
#include "core/model/field_rules.h"

namespace {

using namespace kaltis;

void require(bool condition) {
    if (!condition) std::abort();
}

// The bytes the operations read their arguments from; past the end, zeros.
class Bytes {
public:
    explicit Bytes(std::string_view bytes) : bytes_(bytes) {}
    bool done() const { return at_ >= bytes_.size(); }
    unsigned next() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0u; }

private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

// Up to 16 x 16 fields; each field blocked or one of a few letters (Lj
// among them, a letter of two in Latin), so that words cross and repeat.
std::vector<std::string> grid_rows(Bytes& in) {
    const unsigned cols = 2 + in.next() % 15;
    const unsigned rows = 2 + in.next() % 15;
    constexpr std::string_view letters = "AKOQS";
    std::vector<std::string> grid(rows, std::string(cols, '#'));
    for (std::string& row : grid)
        for (char& field : row) {
            const unsigned b = in.next();
            if (b % 4 != 0) field = letters[b / 4 % letters.size()];
        }
    return grid;
}

std::optional<LoadedPuzzle> load(const std::vector<std::string>& rows) {
    const std::string bytes = testing::puzzle_file(rows);
    const LoadResult result = read_puzzle(
        "/f/", "p.pzm", {"p.pzm"},
        [&bytes](const std::string& path) -> std::optional<std::string> {
            if (path == "/f/p.pzm") return bytes;
            return std::nullopt;
        },
        [](const LoadProgress&) {});
    if (!result.ok()) return std::nullopt;
    return *result;
}

bool inside(const Grid& g, Integer c, Integer r) { return c >= 1 && r >= 1 && c <= g.cols() && r <= g.rows(); }

void check(const Game& game) {
    const PuzzleModel& m = game.model();
    const Grid& g = m.grid;
    require(m.view_col >= 1 && m.view_col <= std::max(1, m.grid_cols() - 14));
    require(m.view_row >= 1 && m.view_row <= std::max(1, m.grid_rows() - 14));
    const WordSpan s = m.selection;
    const bool selected = inside(g, s.col1, s.row1);
    if (selected) {
        require(inside(g, s.col2, s.row2) && s.col1 <= s.col2 && s.row1 <= s.row2);
        require(s.col1 == s.col2 || s.row1 == s.row2);
        const Integer length = s.col2 - s.col1 + s.row2 - s.row1 + 1;
        require(static_cast<Integer>(game.entry().buffer.size()) == length);
    }
    const WordSpan h = m.highlight;
    if (inside(g, h.col1, h.row1)) require(inside(g, h.col2, h.row2) && h.col1 <= h.col2 && h.row1 <= h.row2);
    if (const std::optional<view::GridCursor>& cursor = game.grid_cursor()) {
        require(inside(g, cursor->col, cursor->row));
        require(is_letter_field(g.field_code(cursor->col, cursor->row)));
    }
}

view::Arrow arrow(unsigned b) {
    constexpr view::Arrow arrows[] = {view::Arrow::Left, view::Arrow::Right, view::Arrow::Up, view::Arrow::Down};
    return arrows[b % 4];
}

// What a player types: letters of both keyboards, the YU-ASCII keys of the
// Serbian letters, and a few that are no letter.
char32_t typed(unsigned b) {
    constexpr char32_t keys[] = {U'a', U'k', U'o', U'q', U's', U'x', U'{', U'~', U'1', U' ', U'ш', U'љ', U'Ž', U'\x7f'};
    return keys[b % (sizeof keys / sizeof keys[0])];
}

void play_one(Game& game, unsigned op, Bytes& in) {
    constexpr int keys[] = {8, 9, 13, 32, 33, 34, 35, 36, 37, 38, 39, 40, 46};
    switch (op % 26) {
        case 0: game.press_window_field(static_cast<Integer>(in.next() % 17), static_cast<Integer>(in.next() % 17)); break;
        case 1: game.press_grid_field(static_cast<Integer>(in.next() % 18), static_cast<Integer>(in.next() % 18)); break;
        case 2: game.press_clue(in.next() % 2 ? Direction::Down : Direction::Across, static_cast<Long>(in.next() % 64)); break;
        case 3: game.press_beside_clues(); break;
        case 4: game.key_down(keys[in.next() % (sizeof keys / sizeof keys[0])]); break;
        case 5: game.key_press(static_cast<int>(in.next() % 17), typed(in.next())); break;
        case 6: game.commit(); break;
        case 7: game.solve_word(); break;
        case 8: game.erase_word(); break;
        case 9: {
            constexpr PuzzleOperation ops[] = {PuzzleOperation::EraseAll, PuzzleOperation::SolveAll,
                                               PuzzleOperation::CountWrong, PuzzleOperation::EraseWrong};
            game.puzzle_operation(ops[in.next() % 4]);
            break;
        }
        case 10: game.check_word(); break;
        case 11: game.check_puzzle(); break;
        case 12: game.reveal_letter(); break;
        case 13: game.undo(); break;
        case 14: game.redo(); break;
        case 15: game.set_check_as_you_type(in.next() % 2 != 0); break;
        case 16: game.scroll(in.next() % 2 ? Axis::Rows : Axis::Columns, static_cast<int>(in.next() % 20) - 2); break;
        case 17: game.move_grid_cursor(arrow(in.next())); break;
        case 18: game.press_grid_cursor(); break;
        case 19: game.page_grid_word(in.next() % 2 != 0, in.next() % 2 ? 1 : -1); break;
        case 20: game.type_in_grid(typed(in.next())); break;
        case 21: game.backspace_in_grid(); break;
        case 22: game.delete_in_grid(); break;
        case 23: game.arrow_in_grid(arrow(in.next())); break;
        case 24: game.switch_grid_direction(); break;
        case 25: {
            const unsigned b = in.next();
            if (b % 3 == 0) game.set_skip_filled(b % 2 != 0);
            else game.tab_in_grid(b % 3 == 1 ? 1 : -1);
            break;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\x1e');
    Bytes layout(input.substr(0, cut));
    std::optional<LoadedPuzzle> loaded = load(grid_rows(layout));
    if (!loaded) return 0;
    Game game;
    game.open(std::move(*loaded));
    check(game);
    if (cut == std::string_view::npos) return 0;
    Bytes ops(input.substr(cut + 1));
    // A long input is many operations, not one long one.
    for (int n = 0; n < 2000 && !ops.done(); ++n) {
        play_one(game, ops.next(), ops);
        check(game);
    }
    return 0;
}
