/*
 * Packs generated items with pack::pack_media and checks that the media reader gets the same bytes
 * back, either straight from the archive in memory or through puzzle files on disk. The index line
 * that packing returns ties the two halves together: it becomes the first line of the puzzle text,
 * and find_media_slot looks a name up in it to learn where to read. Tests on disk use the
 * MediaPackTest fixture and write a .pzm and its .pzd archive before loading or checking the
 * puzzle.
 */
#include "media_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "../support/temp_folder.h"
#include "core/files/media_archive.h"
#include "core/files/puzzle_loader.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;
using pack::PackItem;

// Cycles through the alphabet from the letter `first`, so 'Y' gives Y, Z, A, B and so on. Items
// with different first letters differ at every position, and none holds a '0', the filler
// character; cases that need trailing zeros append them.
std::string item_bytes(std::size_t size, char first = 'A') {
    std::string bytes(size, ' ');
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (first - 'A' + i) % 26);
    return bytes;
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The temporary stream closes at the end of the statement, so the file is complete before a caller
// reads it. An existing file is truncated, which lets a test swap in another version.
void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A 2 x 2 puzzle whose one word start (1, 1) has a media clue each way.
std::string puzzle_text(const std::string& index, const std::string& across_media, const std::string& down_media) {
    const std::vector<std::string> lines = {
        index, "Naziv:proba", "Dimenzije:  002x002", "Opis:", "Nastavak broj:1", "Horizontalno:0",
        "Vertikalno:0", "Horizontalno:0", "Vertikalno:0",
        "A$0$1$100", "$11$1$0$/" + across_media + "/Ko je ovo?$/" + down_media + "/Koji je ovo zvuk?$",
        "B$0$0$000", "", "C$0$0$000", "", "$1$", ""};
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// The item read back from the archive bytes at its index slot.
std::string read_back(const pack::PackResult& packed, const std::string& name) {
    // The markers returned on failure contain '<', which no test item does, so they can't pass for
    // item bytes in a comparison.
    const std::optional<MediaSlot> slot = find_media_slot(packed.index_line, name);
    if (!slot) return "<not in index>";
    std::istringstream archive(packed.archive);
    std::ostringstream copy;
    const MediaRead read = read_media_item(archive, *slot, copy);
    // Requiring data_start to equal the slot offset catches an item that is found, but not exactly
    // where the index places it.
    if (!read.found || read.data_start != slot->offset || read.truncated) return "<misplaced>";
    return copy.str();
}

class MediaPackTest : public ::testing::Test {
protected:
    void SetUp() override {
        sandbox = temp_.root();
        fs::create_directories(sandbox / "puzzle");
        fs::create_directories(sandbox / "items");
        fs::create_directories(sandbox / "copies");
    }

    // Returns the paths in the order of `items`, so files[1] is the file of the second item.
    std::vector<std::string> write_items(const std::vector<PackItem>& items) {
        std::vector<std::string> paths;
        for (const PackItem& item : items) {
            paths.push_back((sandbox / "items" / item.name).string());
            write_bytes(paths.back(), item.bytes);
        }
        return paths;
    }

    testing::TempFolder temp_{"media_pack"};
    fs::path sandbox;
};

TEST_F(MediaPackTest, PackedItemsExtractBackThroughTheLoadedPuzzle) {
    const std::vector<PackItem> items = {{"slika.bmp", item_bytes(1500, 'S')}, {"zvuk.wav", item_bytes(2500, 'Z')}};
    const pack::PackResult packed = pack::pack_media("x", items);
    ASSERT_TRUE(packed.ok());
    EXPECT_EQ(packed.index_line, "x/slika.bmp/1500/zvuk.wav/2500");
    // 1500 bytes fill up to 2000 and 2500 up to 3000, as items occupy whole blocks of 1000.
    EXPECT_EQ(packed.archive.size(), 5000u);
    EXPECT_TRUE(packed.notes.empty());

    const fs::path folder = sandbox / "puzzle";
    write_bytes(folder / "proba.pzm", puzzle_text(packed.index_line, "slika.bmp", "zvuk.wav"));
    write_bytes(folder / "proba.pzd", packed.archive);
    LoadResult loaded = read_puzzle(folder.string() + "/", "proba.pzm", {"proba.pzm"});
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    PuzzleModel& model = loaded->model;
    // Cell (1, 1) is where both media clues start, so one highlight serves both items.
    model.highlight.col1 = 1;
    model.highlight.row1 = 1;
    for (const PackItem& item : items) {
        MediaResult result = extract_media(model, item.name, (sandbox / "copies").string());
        ASSERT_EQ(result.error, MediaError::none) << item.name;
        EXPECT_EQ(read_bytes(result.copy.path), item.bytes) << item.name;
        delete_media_copy(result.copy);
    }

    const pack::CheckReport report = pack::check_puzzle_media((folder / "proba.pzm").string(), write_items(items));
    // GoogleTest evaluates the streamed message only on failure, so front() isn't called on an
    // empty error list.
    EXPECT_TRUE(report.ok()) << report.errors.front();
}

TEST(MediaPack, PadsAnItemThatWouldLeaveFewerThanThreeFillerBytes) {
    struct Case {
        std::string item;
        std::uint64_t padding;
    };
    // Zeros at the item's end count together with the block's filler. 997 bytes leave three, which
    // is enough; 998 leave two, so 3 are added to reach 1001 and open a new block. 997 plus "0"
    // has one of its own and two of filler, so nothing is added, while 998 plus "0" has only two
    // in all and gets 2.
    const Case cases[] = {
        {item_bytes(997), 0},          {item_bytes(998), 3},         {item_bytes(999), 2},
        {item_bytes(1000), 1},         {item_bytes(1998), 3},        {item_bytes(1), 0},
        {item_bytes(997) + "000", 0},  {item_bytes(997) + "0", 0},   {item_bytes(998) + "0", 2},
    };
    const std::string next = item_bytes(10, 'N');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item.size());
        const pack::PackResult packed = pack::pack_media("x", {{"a.bmp", c.item}, {"b.bmp", next}});
        ASSERT_TRUE(packed.ok());
        EXPECT_EQ(packed.items[0].padding, c.padding);
        EXPECT_EQ(packed.notes.size(), c.padding > 0 ? 1u : 0u);
        // Padding is counted in the indexed size, so the reader returns it as part of the item.
        EXPECT_EQ(read_back(packed, "a.bmp"), c.item + std::string(c.padding, '0'));
        EXPECT_EQ(read_back(packed, "b.bmp"), next);
        EXPECT_EQ(packed.archive.size() % 1000, 0u);

        // Nothing follows the last item: it is never padded.
        const pack::PackResult last = pack::pack_media("x", {{"b.bmp", next}, {"a.bmp", c.item}});
        ASSERT_TRUE(last.ok());
        EXPECT_EQ(last.items[1].padding, 0u);
        EXPECT_EQ(read_back(last, "a.bmp"), c.item);
    }
}

TEST(MediaPack, RefusesWhatTheReaderCouldNotFind) {
    struct Case {
        const char* what;
        std::string first_field;
        std::vector<PackItem> items;
    };
    // The index line separates its fields with '/', so a slash inside the first field would shift
    // the names and sizes after it.
    const Case cases[] = {
        {"first byte 0", "x", {{"a.bmp", "0ABC"}}},
        {"empty item", "x", {{"a.bmp", ""}}},
        {"same name twice", "x", {{"a.bmp", "A"}, {"a.bmp", "B"}}},
        {"dollar in the name", "x", {{"a$.bmp", "A"}}},
        {"semicolon in the name", "x", {{"a;b.bmp", "A"}}},
        {"not a plain name", "x", {{"../a.bmp", "A"}}},
        {"slash in the first field", "x/y", {{"a.bmp", "A"}}},
        {"no items", "x", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const pack::PackResult packed = pack::pack_media(c.first_field, c.items);
        EXPECT_FALSE(packed.ok());
        EXPECT_TRUE(packed.archive.empty());
        EXPECT_TRUE(packed.index_line.empty());
    }
}

TEST_F(MediaPackTest, CheckReportsClueNamesMissingFromTheIndexAndItemsThatDiffer) {
    const std::vector<PackItem> items = {{"slika.bmp", item_bytes(1500, 'S')}, {"zvuk.wav", item_bytes(20, 'Z')}};
    const pack::PackResult packed = pack::pack_media("x", items);
    ASSERT_TRUE(packed.ok());
    const fs::path folder = sandbox / "puzzle";
    const std::string puzzle = (folder / "proba.pzm").string();
    write_bytes(folder / "proba.pzm", puzzle_text(packed.index_line, "slika.bmp", "nema.wav"));
    // The archive's name differs from the puzzle's in letter case, and the check still has to pair
    // them.
    write_bytes(folder / "PROBA.PZD", packed.archive);

    pack::CheckReport report = pack::check_puzzle_media(puzzle, {});
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("nema.wav"), std::string::npos);

    write_bytes(folder / "proba.pzm", puzzle_text(packed.index_line, "slika.bmp", "zvuk.wav"));
    std::vector<std::string> files = write_items(items);
    EXPECT_TRUE(pack::check_puzzle_media(puzzle, files).ok());
    // Same length, other letters: only comparing contents can reveal the difference.
    write_bytes(files[1], item_bytes(20, 'Y'));
    report = pack::check_puzzle_media(puzzle, files);
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("zvuk.wav"), std::string::npos);

    // An index longer than its archive.
    write_bytes(folder / "PROBA.PZD", packed.archive.substr(0, 1700));
    // The first item ends at byte 1500 and survives the cut at 1700; the second starts at 2000, so
    // only it is reported.
    report = pack::check_puzzle_media(puzzle, {});
    ASSERT_EQ(report.errors.size(), 1u);
    EXPECT_NE(report.errors[0].find("zvuk.wav"), std::string::npos);

    fs::remove(folder / "PROBA.PZD");
    EXPECT_FALSE(pack::check_puzzle_media(puzzle, {}).ok());
}

}  // namespace
}  // namespace kaltis
