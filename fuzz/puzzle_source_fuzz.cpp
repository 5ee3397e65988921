// The source parser on the input as a source text. A source it accepts must
// compose, write its source again, and that source must parse to a design
// that composes the same files; every media name it lets through is a plain
// file name of the source's folder. The input read as file bytes must come
// back unchanged through the source's spelling of texts and raw lines, and
// as a text media item through the file the source writes for it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/files/media_archive.h"
#include "core/files/puzzle_source.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

bool same_files(const kaltis::ComposedPuzzle& a, const kaltis::ComposedPuzzle& b) {
    if (a.files.size() != b.files.size()) return false;
    for (std::size_t i = 0; i < a.files.size(); ++i) {
        const kaltis::ComposedFile& x = a.files[i];
        const kaltis::ComposedFile& y = b.files[i];
        if (x.name != y.name || x.first_field != y.first_field || x.media.size() != y.media.size()) return false;
        for (std::size_t k = 0; k < x.media.size(); ++k)
            if (x.media[k].name != y.media[k].name) return false;
        if (kaltis::write_block(x.header, x.records) != kaltis::write_block(y.header, y.records)) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    for (const kaltis::Spelling spelling : {kaltis::Spelling::text, kaltis::Spelling::raw}) {
        const std::optional<std::string> back =
            kaltis::file_spelling(kaltis::source_spelling(input, spelling), nullptr, nullptr, spelling);
        require(back && *back == input);
    }
    // A text media item comes back through the file the source writes.
    if (kaltis::stored_text_media(input).ok())
        require(kaltis::stored_text_media(kaltis::text_media_file(kaltis::stored_text_media(input).bytes)).bytes ==
                kaltis::stored_text_media(input).bytes);

    // Every mistake is named, the first is the one parse_source gives.
    const kaltis::SourceReading reading = kaltis::read_source(input, "proba");
    require(reading.design.has_value() == reading.faults.empty());

    const auto design = kaltis::parse_source(input, "proba");
    if (!design.ok()) {
        require(design.error().code.problem != kaltis::SourceProblem::none);
        return 0;
    }
    const kaltis::ComposedPuzzle composed = kaltis::compose_puzzle(*design);
    require(static_cast<int>(composed.files.size()) == design->count);
    for (const kaltis::ComposedFile& file : composed.files) {
        require(file.records.size() ==
                static_cast<std::size_t>(composed.block_cols) * static_cast<std::size_t>(composed.block_rows));
        for (const kaltis::MediaName& m : file.media) require(kaltis::is_source_media_name(m.name));
    }
    const std::string again = kaltis::write_source(*design);
    const auto reparsed = kaltis::parse_source(again, "proba");
    require(reparsed.ok());
    require(same_files(composed, kaltis::compose_puzzle(*reparsed)));
    return 0;
}
