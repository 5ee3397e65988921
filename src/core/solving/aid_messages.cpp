/*
 * Turns finished check results and the solved notice into the player's message texts, reading
 * neither grid nor clock.
 */
#include "core/solving/aid_messages.h"

#include "core/solving/play_clock.h"

namespace kaltis {

std::string word_check_message(const WordCheck& check) {
    // Wrong letters win over empty fields: 1 wrong and 2 empty reports only the wrong one.
    if (!check.no_wrong_letter())
        return "Pogre{nih slova u re~i: " + std::to_string(check.wrong.size()) + ".\nPrecrtana su u ukr{tenici.";
    if (check.empty == 0) return "Re~ je ta~no re{ena.";
    return "U re~i nema pogre{nih slova.\nPraznih polja: " + std::to_string(check.empty) + ".";
}

std::string puzzle_check_message(Long wrong) {
    if (wrong == 0) return "U ukr{tenici nema pogre{nih slova.";
    return "Pogre{nih slova u ukr{tenici: " + std::to_string(wrong) + ".\nPrecrtana su u ukr{tenici.";
}

std::string solved_message(const SolvedNotice& notice, std::optional<std::int64_t> seconds) {
    std::string text = notice.with_help ? "Ukr{tenica je re{ena uz pomo}." : "^estitamo! Ukr{tenica je re{ena.";
    // Help since undone still changes the heading, but 0 letters add no line.
    if (notice.with_help && notice.helped_letters > 0)
        text += "\nSlova dobijena pomo}u: " + std::to_string(notice.helped_letters) + ".";
    // A negative time is dropped; play_time_text would show 0:00.
    if (seconds && *seconds >= 0) text += "\nVreme igre: " + play_time_text(*seconds) + ".";
    return text;
}

}  // namespace kaltis
