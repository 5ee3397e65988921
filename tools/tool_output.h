#pragma once
// What kaltis-pack writes: its output files, all of one command or none, under
// one rule for every command, and its messages in a form a terminal shows as
// text. Messages are Serbian (UTF-8).
//
// The rule for an output file: it takes the place of nothing but a regular
// file. It is never written through a symbolic link nor does it replace one,
// a folder, a named pipe or a device; it is never a file the command reads;
// an existing file is replaced only when it already holds the same bytes,
// when it is one the command would write anyway (a PDF over a PDF), or when
// the author asks for it (--zameni).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kaltis::pack {

struct MadeFile {
    std::string name;   // a plain file name
    std::string bytes;
};

struct OutputRules {
    bool replace = false;  // --zameni: an existing regular file of other bytes may go
    // An existing file's bytes that this command replaces anyway.
    std::function<bool(const std::string& existing)> replaces_anyway;
    // What the message says of an existing file of other bytes.
    std::string differs = "datoteka ve\u0107 postoji i razlikuje se";
    std::vector<std::string> inputs;  // paths the command reads
};

// Every output's place in the folder checked against the rule: one message
// for each file that may not be written, naming it. A file that already holds
// its bytes is taken off `files`: there is nothing to write for it.
std::vector<std::string> check_outputs(const std::string& folder, std::vector<MadeFile>& files,
                                       const OutputRules& rules);

// Writes the files into the folder and takes `removed` (names in the folder)
// away with them, all or nothing: every file goes to a temporary file first;
// only when all are written do they take their places, each one at once, and
// should one fail the earlier ones are put back as they were. An existing
// target must be a regular file (check_outputs applies the rest of the rule).
// On failure `errors` gets "<path>: <what> ne mo\u017ee da se zapi\u0161e." and a
// line with the reason (no such folder, no permission, the disk full).
bool write_outputs(const std::string& folder, const std::vector<MadeFile>& files,
                   const std::vector<std::string>& removed, std::vector<std::string>& errors,
                   const std::string& what = "datoteka");

// The bytes of a message as a terminal should get them: control bytes and
// bytes that are not UTF-8 written out ("\0", "\r", "\n", "\t", "\x1b"), so
// that a NUL does not cut the message short and an escape sequence from a
// source never reaches the terminal.
std::string terminal_text(std::string_view text);

// Each line on standard error after the prefix, as terminal_text gives it.
void print_lines(const std::vector<std::string>& lines, const std::string& prefix);

}  // namespace kaltis::pack
