#include "app/solving/puzzle_operations.h"

#include <string>

#include "core/model/field_rules.h"
#include "platform/desktop.h"
#include "app/solving/options_window.h"
#include "app/view/grid_view.h"
#include "app/view/selection.h"

namespace kaltis {

namespace {

// The code from its first "$" on: the marks, kept whole. A code without any
// "$" has no marks to keep.
std::string_view from_first_dollar(std::string_view code) {
    const auto dollar = code.find('$');
    return dollar == std::string_view::npos ? std::string_view{} : code.substr(dollar);
}

void without_entry(std::string& code) {
    std::string rebuilt(1, code[0]);
    rebuilt += from_first_dollar(code);
    code = std::move(rebuilt);
}

void solved(std::string& code) {
    std::string rebuilt(2, code[0]);
    rebuilt += from_first_dollar(code);
    code = std::move(rebuilt);
}

}  // namespace

bool is_wrong_letter(std::string_view field_code) {
    // The third character is "$" only after an entered letter; the second
    // must not be "$" itself, or a malformed "A$$..." would count as wrong.
    return is_letter_field(field_code) && field_code.size() >= 3 && field_code[2] == '$' &&
           field_code[1] != '$' && field_code[1] != field_code[0];
}

Long apply_puzzle_operation(Grid& grid, int mode) {
    if (mode < operation_erase_all || mode > operation_erase_wrong) return 0;
    Long wrong = 0;
    for (Integer x = 1; x <= grid.cols(); ++x) {
        for (Integer y = 1; y <= grid.rows(); ++y) {
            std::string& code = grid.field_code(x, y);
            if (!is_letter_field(code)) continue;
            switch (mode) {
                case operation_erase_all:
                    without_entry(code);
                    break;
                case operation_solve_all:
                    solved(code);
                    break;
                case operation_count_wrong:
                    if (is_wrong_letter(code)) ++wrong;
                    break;
                case operation_erase_wrong:
                    if (is_wrong_letter(code)) {
                        ++wrong;
                        without_entry(code);
                    }
                    break;
                default:
                    break;
            }
        }
    }
    return wrong;
}

void puzzle_operation(int mode) {
    if (mode < operation_erase_all || mode > operation_erase_wrong) return;
    const platform::BusyPointer busy;
    const Long wrong = apply_puzzle_operation(puzzle().grid, mode);
    if (mode == operation_count_wrong) {
        frm_opcije().Label2->set_caption(std::to_string(wrong));
        return;
    }
    // Before the first puzzle the grid still shows the title image.
    if (app_state().no_puzzle_yet == 1) return;
    toggle_highlight();
    redraw_grid();
    select_word(0);
}

}  // namespace kaltis
