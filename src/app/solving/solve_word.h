#pragma once
// Solve and erase of the selected word: the commands "&Re{i" and "&Bri{i".
// Fields shared with crossing words change for those words too; no field is
// protected. Both end by showing the grid again and reloading the entry
// boxes, so letters typed but not committed are dropped.

namespace kaltis {

// Writes the solution letter as the entered letter of every field of the word.
void solve_word();
// Removes the entered letter of every field of the word.
void erase_word();

}  // namespace kaltis
