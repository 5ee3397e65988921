#pragma once
// kaltis-pack ipuz, and make of an .ipuz file: the puzzle in the ipuz
// exchange format and a puzzle's files made from one. The format logic is
// the core's (core/files/ipuz.h); this joins it with the files, the media
// beside them and the tool's make. Messages are Serbian (UTF-8).

#include <string>
#include <vector>

#include "core/files/ipuz.h"
#include "puzzle_make.h"

namespace kaltis::pack {

inline constexpr const char* ipuz_usage =
    "  kaltis-pack ipuz UKRSTENICA.pzm [-o UKRSTENICA.ipuz] [--zameni]\n"
    "      ispisuje ukr\u0161tenicu (sve nastavke) u formatu ipuz; sa -o je zapisuje\n"
    "      u datoteku i pored nje stavlja medije iz arhiva\n"
    "  kaltis-pack make UKRSTENICA.ipuz [-o FASCIKLA] [--zameni]\n"
    "      pravi ukr\u0161tenicu od datoteke ipuz; mediji se uzimaju pored nje\n";

// Each mistake of an ipuz file, naming its cell or clue.
std::string ipuz_message(const IpuzFault& fault);

// The files of the puzzle the ipuz text describes; the media it names come
// from `media`. `default_name` names them when the file does not.
MakeResult make_puzzle_from_ipuz(std::string_view text, const std::string& default_name, const MediaFiles& media);

// Reads X.ipuz and the media beside it.
MakeResult make_ipuz_file(const std::string& ipuz_path);

// The file name ends in ".ipuz" (in any case).
bool is_ipuz_name(const std::string& path);

struct IpuzResult {
    std::vector<std::string> errors;
    std::vector<std::string> notes;
    std::string text;             // the ipuz file (UTF-8 JSON)
    std::vector<PackItem> media;  // the items of the archives, to lie beside it

    bool ok() const { return errors.empty(); }
};

// The puzzle file (with its continuations and archives) as ipuz. The text is
// read back in memory; should it not give the same puzzle, a note says so.
IpuzResult puzzle_ipuz(const std::string& puzzle_file);

// The arguments after "ipuz". 0 when written, 1 when the puzzle cannot be
// read or a file written, 2 for wrong arguments.
int ipuz_command(const std::vector<std::string>& args);

}  // namespace kaltis::pack
