#pragma once
// kaltis-pack pdf: the puzzle drawn for print into a PDF file.

#include <string>
#include <vector>

namespace kaltis::pack {

inline constexpr const char* pdf_usage =
    "  kaltis-pack pdf UKRSTENICA.pzm [-o UKRSTENICA.pdf] [--resenje] [--cirilica]\n"
    "          [--polje MM] [--polozeno] [--resenje-na-kraju] [--opis] [--autor TEKST]\n"
    "          [--zameni]\n"
    "      crta celu mre\u017eu (svi nastavci) i pitanja vodoravno i uspravno na\n"
    "      stranama A4 u PDF datoteku; --resenje upisuje re\u0161enje umesto upisanih\n"
    "      slova, --cirilica pi\u0161e \u0107irilicom (podrazumeva se latinica);\n"
    "      --polje je veli\u010dina polja u milimetrima (od 4 do 15; bez nje 7, ili\n"
    "      manje kad tako cela mre\u017ea stane na prvu stranu), --polozeno okre\u0107e\n"
    "      stranu, --resenje-na-kraju dodaje malu mre\u017eu s re\u0161enjem posle pitanja,\n"
    "      --opis pi\u0161e opis ukr\u0161tenice ispod naslova, --autor red s autorom;\n"
    "      postoje\u0107i PDF se zamenjuje, druga datoteka samo uz --zameni\n";

// The arguments after "pdf". 0 when the PDF is written, 1 when the puzzle
// cannot be read or the file written, 2 for wrong arguments.
int pdf_command(const std::vector<std::string>& args);

}  // namespace kaltis::pack
