/*
 * Checks how a media item packed in a puzzle's .pzd archive is located, copied out and deleted
 * again. An index string lists names and sizes, and an item's slot starts at the sum of the sizes
 * before it, rounded up to blocks of 1000 bytes. The MediaIndex and MediaRead tests feed plain
 * strings and streams to the lookup, name and scan functions. The fixture tests go through real
 * files: the highlighted word picks a continuation, the continuation picks its index and archive,
 * and extract_media writes the copy that delete_media_copy later removes. Payloads avoid "0"
 * unless a test adds it, so filler can be told from content.
 */
#include "../support/temp_folder.h"
#include "core/files/media_archive.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace kaltis {
namespace {

namespace fs = std::filesystem;

// size bytes that never contain "0": ring through the capitals.
std::string item_bytes(std::size_t size, char first = 'A') {
    std::string bytes(size, ' ');
    // The letters wrap after Z, so item_bytes(10, 'K') is "KLMNOPQRST". first must not lie below
    // 'A': the sum is unsigned and would wrap around.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>('A' + (first - 'A' + i) % 26);
    return bytes;
}

// The item followed by "0" filler up to `slot` bytes.
std::string in_slot(const std::string& item, std::size_t slot) {
    // The item must fit in the slot. A longer one makes the unsigned subtraction wrap, and the
    // string constructor throws.
    return item + std::string(slot - item.size(), '0');
}

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators keep whitespace and line ends as they are. A file that cannot be
    // opened reads as an empty string, so a test that must tell missing from empty has to check
    // existence itself.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the caller goes on. An existing file is truncated first.
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every path below `root` with the bytes of the regular files.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = fs::relative(entry.path(), root).string();
        // is_regular_file follows links, so the second test keeps a link from being read as its
        // target. Folders and links are recorded by name alone, which still shows when one appears
        // or vanishes.
        found[relative] = entry.is_regular_file() && !entry.is_symlink() ? read_bytes(entry.path()) : "<other>";
    }
    return found;
}

// A puzzle folder and a copy folder, side by side in a fresh sandbox.
class MediaArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        // gtest builds a new fixture for each test, so temp_ already exists here and no test sees
        // another's files.
        sandbox = temp_.root();
        puzzles = sandbox / "puzzles";
        copies = sandbox / "copies";
        fs::create_directories(puzzles);
        fs::create_directories(copies);
    }
    // A puzzle in one file, x.pzm, 10 x 10, with this index and archive; the
    // selected word starts at (1, 1).
    PuzzleModel one_file(const std::string& index, const std::string& archive) {
        // The archive sits beside the puzzle under the same stem, which is how it gets found.
        // x.pzm itself is never written, as its path is enough. A second call in the same test
        // overwrites the archive.
        write_bytes(puzzles / "x.pzd", archive);
        PuzzleModel model;
        model.continuation_count = 1;
        model.continuation_cols = 10;
        model.continuation_rows = 10;
        model.continuation_state = {1};
        model.continuation_media_index = {index};
        model.continuation_file = {(puzzles / "x.pzm").string()};
        model.highlight.col1 = 1;
        model.highlight.row1 = 1;
        return model;
    }

    // The bytes extract_media copies, or nothing with the error it gave.
    std::optional<std::string> extract(const PuzzleModel& model, const std::string& name,
                                       MediaError* error = nullptr) {
        // The name must be free in the copies folder, because the path check below expects the
        // copy directly there and not in a fresh subfolder.
        MediaResult result = extract_media(model, name, copies.string());
        if (error) *error = result.error;
        if (result.error != MediaError::none) {
            // EXPECT and not ASSERT, since gtest's fatal checks can be used only in functions
            // returning void.
            EXPECT_TRUE(result.copy.none());
            return std::nullopt;
        }
        EXPECT_EQ(result.copy.path, (copies / name).string());
        std::string bytes = read_bytes(result.copy.path);
        // Read first, then deleted, so a test can extract several items in a row and still find
        // the copies folder empty.
        delete_media_copy(result.copy);
        return bytes;
    }

    testing::TempFolder temp_{"media_archive"};
    fs::path sandbox;
    fs::path puzzles;
    fs::path copies;
};

// One lookup in an index string; an empty expected slot means the name must not be found.
struct SlotCase {
    const char* index;
    const char* name;
    std::optional<MediaSlot> expected;
};

TEST(MediaIndex, FindsEachNameAtTheSumOfTheSlotsBeforeIt) {
    // Offsets add up sizes rounded to whole blocks: 1500 takes 2000 bytes and 2500 takes 3000, so
    // c.txt starts at 5000. Blanks around a number are ignored, "kb" counts as 0, and "12ab"
    // counts as 12 and so fills one block. A number too large to hold gives an offset of 10^18 and
    // does not wrap.
    const SlotCase cases[] = {
        {"x/a.bmp/1500/b.wav/2500/c.txt/300", "a.bmp", MediaSlot{0, 1500}},
        {"x/a.bmp/1500/b.wav/2500/c.txt/300", "b.wav", MediaSlot{2000, 2500}},
        {"x/a.bmp/1500/b.wav/2500/c.txt/300", "c.txt", MediaSlot{5000, 300}},
        // A whole block is not rounded up again.
        {"x/a.bmp/1000/b.wav/7", "b.wav", MediaSlot{1000, 7}},
        // A name that is the end of another is found only at its own field.
        {"x/xa.bmp/1500/a.bmp/10", "a.bmp", MediaSlot{2000, 10}},
        {"x/a.bmp/10/xa.bmp/1500", "a.bmp", MediaSlot{0, 10}},
        {"x/a.bmp/10/xa.bmp/1500", "xa.bmp", MediaSlot{1000, 1500}},
        {"x/a.bmp/ 2500 /b.wav/1", "b.wav", MediaSlot{3000, 1}},
        {"x/a.bmp/ 2500 ", "a.bmp", MediaSlot{0, 2500}},
        {"x/a.bmp/kb/b.wav/1", "b.wav", MediaSlot{0, 1}},
        {"x/a.bmp/12ab/b.wav/1", "b.wav", MediaSlot{1000, 1}},
        {"x/a.bmp/1500/", "a.bmp", MediaSlot{0, 1500}},
        {"x/a.bmp", "a.bmp", MediaSlot{0, 0}},
        // The first equal name field counts.
        {"x/a.bmp/10/a.bmp/20", "a.bmp", MediaSlot{0, 10}},
        // Neither the first field nor a size field is a name.
        {"a.bmp/b.bmp/10", "a.bmp", std::nullopt},
        {"x/a.bmp/1500", "1500", std::nullopt},
        {"x/a.bmp/1500", "A.BMP", std::nullopt},
        {"", "a.bmp", std::nullopt},
        {"x/a.bmp/99999999999999999999999999/b.wav/1", "b.wav",
         MediaSlot{1'000'000'000'000'000'000ULL, 1}},
    };
    for (const SlotCase& c : cases) {
        SCOPED_TRACE(std::string(c.index) + " : " + c.name);
        const std::optional<MediaSlot> slot = find_media_slot(c.index, c.name);
        // Fatal on a mismatch, so that both slots are known to hold a value when they are
        // dereferenced below.
        ASSERT_EQ(slot.has_value(), c.expected.has_value());
        if (!slot) continue;
        EXPECT_EQ(slot->offset, c.expected->offset);
        EXPECT_EQ(slot->size, c.expected->size);
    }
}

TEST(MediaIndex, ContinuationOfTheFirstFieldFollowsTheLayout) {
    struct Case {
        ContinuationLayout layout;
        Integer col, row;
        std::optional<Integer> k;
    };
    // With 20 columns and 10 rows per continuation, side by side gives (col - 1) / 20 + 1: column
    // 40 is in 2, 41 in 3, and 61 would be in a fourth that does not exist. Stacked does the same
    // with rows, so row 11 is in 2 and row 30 in 3. Position (0, 0) stands for no word.
    const Case cases[] = {
        {ContinuationLayout::SideBySide, 41, 1, 3},
        {ContinuationLayout::SideBySide, 40, 7, 2},
        {ContinuationLayout::SideBySide, 1, 7, 1},
        {ContinuationLayout::SideBySide, 61, 1, std::nullopt},
        {ContinuationLayout::Stacked, 19, 11, 2},
        {ContinuationLayout::Stacked, 19, 30, 3},
        // Without flags the loader stacks the continuations: the row decides.
        {ContinuationLayout::None, 5, 21, 3},
        {ContinuationLayout::SideBySide, 0, 0, std::nullopt},
        {ContinuationLayout::Stacked, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.layout) << " " << c.col << "," << c.row);
        PuzzleModel model;
        model.continuation_count = 3;
        model.continuation_layout = c.layout;
        model.continuation_cols = 20;
        model.continuation_rows = 10;
        EXPECT_EQ(media_continuation(model, c.col, c.row), c.k);
    }
}

TEST(MediaIndex, SafeNamesAreOnePlainFileName) {
    // Bytes above 127 are accepted as they are, so a name need not be valid UTF-8. A leading dot
    // and several single dots are fine too.
    for (const char* name : {"a.bmp", "slika 1.bmp", "A.BMP", "\xe8ovek.txt", ".skriveno.wav", "a.b.c"})
        EXPECT_TRUE(is_safe_media_name(name)) << name;
    // Held as std::string, with an explicit length for the name containing a NUL; a plain C string
    // would end at "a" and test a harmless name. Two dots in a row are refused even without a
    // separator, as in "a..bmp".
    const std::string refused[] = {"", ".", "..", "../a.bmp", "a/../b.bmp", "a..bmp", "/etc/passwd",
                                   "a/b.bmp", "a\\b.bmp", "..\\a.bmp", "C:a.bmp", "c:\\a.bmp",
                                   "a\nb.bmp", "a\rb.bmp", std::string("a\0b.bmp", 7), "a\x7f.bmp",
                                   "a\tb.bmp", std::string(256, 'a')};
    for (const std::string& name : refused) EXPECT_FALSE(is_safe_media_name(name)) << name;
    // The longest accepted length; 256 bytes are refused above.
    EXPECT_TRUE(is_safe_media_name(std::string(255, 'a')));
}

TEST(MediaIndex, KindIsTheLastThreeCharactersWithoutBlanksInAnyCase) {
    // No dot is required, so "bmp" alone is a picture, while "a.bmpx" ends in "mpx" and matches
    // nothing. A name shorter than three characters is Other.
    const std::vector<std::pair<std::string, MediaKind>> cases = {
        {"a.bmp", MediaKind::Picture}, {"a.BMP", MediaKind::Picture}, {"a.Bmp", MediaKind::Picture},
        {"a.txt", MediaKind::Text},    {"a.wav", MediaKind::Wave},    {"a.MID", MediaKind::Midi},
        {"a.AVI", MediaKind::Video},   {"a. av", MediaKind::Other},   {"a.wa ", MediaKind::Other},
        {"ab", MediaKind::Other},      {"bmp", MediaKind::Picture},   {"a.bmpx", MediaKind::Other},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(media_kind(name), kind) << name;
}

TEST(MediaRead, ScanSkipsFillerFromThreeBytesBeforeTheSlot) {
    struct Case {
        const char* what;
        std::string archive;
        MediaSlot slot;
        std::string copy;
        bool found;
        bool truncated;
    };
    // The last three letters of a are "JKL", which is what a scan starting at byte 997 meets
    // first.
    const std::string a = item_bytes(1000);
    const std::string b = item_bytes(10, 'K');
    // For a slot at 1000 the scan starts at 997 and stops at the first byte that is not "0". After
    // an item ending in "000" it reaches b. After one ending in "JKL" it stops at once, and the
    // ten bytes copied are "JKL" and the first seven of b. Running out of bytes after a start was
    // found means truncated; finding no start means not found, with nothing copied.
    const Case cases[] = {
        {"leading zeros of the archive", "00" + b, {0, 10}, b, true, false},
        {"a full item ending in 000", a.substr(0, 997) + "000" + b, {1000, 10}, b, true, false},
        {"a full item not ending in 0", a + b, {1000, 10}, a.substr(997) + b.substr(0, 7), true, false},
        {"item cut short by the end", in_slot(item_bytes(500), 1000) + b.substr(0, 4), {1000, 10}, b.substr(0, 4),
         true, true},
        // The scan starts inside the full item before and finds its last bytes.
        {"slot at the end", a, {1000, 10}, a.substr(997), true, true},
        {"slot beyond the end", b, {5000, 10}, "", false, false},
        {"only filler after the slot", b + std::string(1500, '0'), {1000, 10}, "", false, false},
        {"empty archive", "", {0, 10}, "", false, false},
        {"huge offset", b, {1'000'000'000'000'000'000ULL, 10}, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::istringstream archive(c.archive);
        std::ostringstream out;
        const MediaRead read = read_media_item(archive, c.slot, out);
        EXPECT_EQ(read.found, c.found);
        EXPECT_EQ(out.str(), c.copy);
        // The count is compared with the expected text, so a case cannot state a length that
        // disagrees with its bytes.
        EXPECT_EQ(read.copied, c.copy.size());
        EXPECT_EQ(read.truncated, c.truncated);
    }
}

TEST_F(MediaArchiveTest, ExtractsEveryItemOfTheIndexExample) {
    // Different first letters and lengths, so an item read from a wrong offset cannot compare
    // equal. The slots start at 0, 2000 and 5000.
    const std::string a = item_bytes(1500, 'A');
    const std::string b = item_bytes(2500, 'B');
    const std::string c = item_bytes(300, 'C');
    const PuzzleModel model =
        one_file("x/a.bmp/1500/b.wav/ 2500 /c.txt/300", in_slot(a, 2000) + in_slot(b, 3000) + in_slot(c, 1000));
    EXPECT_EQ(extract(model, "a.bmp"), a);
    EXPECT_EQ(extract(model, "b.wav"), b);
    EXPECT_EQ(extract(model, "c.txt"), c);
    EXPECT_TRUE(fs::is_empty(copies));
}

TEST_F(MediaArchiveTest, ItemOfExactlyOneBlockIsFollowedByTheNextAtItsSlot) {
    // Exactly 1000 bytes, ending in three zeros that belong to the item. They must come back with
    // it, since the length comes from the index and not from where filler seems to begin, and the
    // scan for the next item must step over them.
    const std::string full = item_bytes(997) + "000";
    const std::string next = item_bytes(20, 'Q');
    const PuzzleModel model = one_file("x/a.bmp/1000/b.bmp/20", full + in_slot(next, 1000));
    EXPECT_EQ(extract(model, "a.bmp"), full);
    EXPECT_EQ(extract(model, "b.bmp"), next);
}

TEST_F(MediaArchiveTest, ContinuationThreeOfASideBySidePuzzleUsesItsOwnArchive) {
    PuzzleModel model;
    model.continuation_digits = 3;
    model.continuation_count = 3;
    model.continuation_layout = ContinuationLayout::SideBySide;
    model.continuation_cols = 20;
    model.continuation_rows = 10;
    model.continuation_state = {1, 2, 3};
    for (int p = 1; p <= 3; ++p) {
        model.continuation_file.push_back((puzzles / ("Zagon00" + std::to_string(p) + ".PZM")).string());
        // Sizes 10, 20 and 30 differ per continuation, so the length of a copy shows which index
        // was used and its first letter which archive.
        model.continuation_media_index.push_back("x/a.bmp/" + std::to_string(p * 10));
    }
    // Named on disk in another case than the puzzle files.
    write_bytes(puzzles / "Zagon002.pzd", item_bytes(20, 'B'));
    write_bytes(puzzles / "zaGON003.pZd", item_bytes(30, 'C'));
    // Column 41 with 20 columns per continuation falls in the third; 40 and 20 below are the last
    // columns of the second and the first.
    model.highlight.col1 = 41;
    model.highlight.row1 = 4;

    // The path comes back as spelled on disk, not as derived from the puzzle's name.
    EXPECT_EQ(media_archive_path(model, 3), (puzzles / "zaGON003.pZd").string());
    EXPECT_EQ(extract(model, "a.bmp"), item_bytes(30, 'C'));
    model.highlight.col1 = 40;
    EXPECT_EQ(extract(model, "a.bmp"), item_bytes(20, 'B'));
    MediaError error{};
    model.highlight.col1 = 20;  // continuation 1 has no archive
    EXPECT_EQ(extract(model, "a.bmp", &error), std::nullopt);
    EXPECT_EQ(error, MediaError::no_archive);
}

TEST_F(MediaArchiveTest, TheExactSpellingWinsOverOtherCases) {
    PuzzleModel model = one_file("x/a.bmp/3", "XYZ");
    // Needs a file system that tells case apart; elsewhere this would overwrite x.pzd.
    write_bytes(puzzles / "X.PZD", "UVW");
    EXPECT_EQ(media_archive_path(model, 1), (puzzles / "x.pzd").string());
    EXPECT_EQ(extract(model, "a.bmp"), "XYZ");
}

TEST_F(MediaArchiveTest, NothingIsWrittenWhenTheItemCannotBeFound) {
    struct Case {
        const char* what;
        std::string index;
        std::string archive;
        std::string name;
        MediaError error;
    };
    // In the first two cases b.bmp's slot starts at 1000. The first archive ends at 900, before
    // the scan can begin; the second goes on to 1800 but holds nothing except filler there.
    const Case cases[] = {
        {"index beyond the end", "x/a.bmp/900/b.bmp/50", item_bytes(900), "b.bmp", MediaError::beyond_end},
        {"only filler to the end", "x/a.bmp/9/b.bmp/50", in_slot(item_bytes(9), 1800), "b.bmp",
         MediaError::beyond_end},
        {"not in the index", "x/a.bmp/900", item_bytes(900), "c.bmp", MediaError::not_in_index},
        {"empty index", "", item_bytes(900), "a.bmp", MediaError::not_in_index},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MediaError error{};
        EXPECT_EQ(extract(one_file(c.index, c.archive), c.name, &error), std::nullopt);
        EXPECT_EQ(error, c.error);
        // Not even an empty file may stay behind after a failed extraction.
        EXPECT_TRUE(fs::is_empty(copies));
    }
}

TEST_F(MediaArchiveTest, AnItemCutShortIsCopiedAsFarAsTheArchiveGoes) {
    const PuzzleModel model = one_file("x/a.bmp/1500", item_bytes(1200));
    // Called directly because the extract helper does not pass on the truncated flag. A short item
    // is still a success, with 1200 of its 1500 bytes copied.
    MediaResult result = extract_media(model, "a.bmp", copies.string());
    ASSERT_EQ(result.error, MediaError::none);
    EXPECT_TRUE(result.truncated);
    EXPECT_EQ(read_bytes(result.copy.path), item_bytes(1200));
    delete_media_copy(result.copy);
}

TEST_F(MediaArchiveTest, MissingContinuationOrNoSelectedWordFindsNothing) {
    PuzzleModel model = one_file("x/a.bmp/3", "XYZ");
    MediaError error{};
    // Position (0, 0) means no word is selected, which is reported before any archive is looked
    // for.
    model.highlight.col1 = 0;
    model.highlight.row1 = 0;
    EXPECT_EQ(extract(model, "a.bmp", &error), std::nullopt);
    EXPECT_EQ(error, MediaError::no_word);

    model.highlight.col1 = 1;
    model.highlight.row1 = 1;
    model.continuation_state = {-1};
    model.continuation_file = {""};
    EXPECT_EQ(extract(model, "a.bmp", &error), std::nullopt);
    EXPECT_EQ(error, MediaError::no_archive);

    // Builds the model afresh, undoing the state and file changes above, so that the removed
    // archive is the sole cause of the next error.
    model = one_file("x/a.bmp/3", "XYZ");
    fs::remove(puzzles / "x.pzd");
    EXPECT_EQ(extract(model, "a.bmp", &error), std::nullopt);
    EXPECT_EQ(error, MediaError::no_archive);
}

TEST_F(MediaArchiveTest, HostileNamesAreRefusedAndNothingIsWritten) {
    const std::vector<std::string> names = {"../a.bmp", "..", ".", "a/b.bmp", "/tmp/a.bmp", "..\\a.bmp",
                                            "c:a.bmp", "a\nb.bmp", std::string("a\0b", 3), ""};
    std::string index = "x";
    // A name with a slash splits into several index fields and could never match one. The expected
    // error is still unsafe_name, so the name has to be judged before the index is searched.
    for (const std::string& name : names) index += "/" + name + "/3";
    const PuzzleModel model = one_file(index, in_slot("XYZ", 1000 * names.size()));
    fs::create_directories(copies / "a");  // so that "a/b.bmp" would land
    // Taken of the whole sandbox and not just the copies folder, so that a file landing one level
    // up would show as well.
    const auto before = tree(sandbox);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        MediaError error{};
        EXPECT_EQ(extract(model, name, &error), std::nullopt);
        EXPECT_EQ(error, MediaError::unsafe_name);
        // This call takes a slot directly and skips the index, so it must refuse the name on its
        // own.
        EXPECT_EQ(copy_media_item((puzzles / "x.pzd").string(), MediaSlot{0, 3}, name, copies.string()).error,
                  MediaError::unsafe_name);
    }
    EXPECT_EQ(tree(sandbox), before);
}

TEST_F(MediaArchiveTest, AFileFoundInTheCopyFolderIsNeverReplacedOrDeleted) {
    const PuzzleModel model = one_file("x/a.bmp/3/b.bmp/3", in_slot("XYZ", 1000) + "UVW");
    write_bytes(copies / "a.bmp", "theirs");
    fs::create_directory(copies / "kaltis_kopija_1");  // taken as well
    // A link by the same name must not be followed out of the folder.
    fs::create_symlink(sandbox / "outside.bmp", copies / "b.bmp");

    // The plain name and the first numbered subfolder are both taken, so the copy goes to
    // kaltis_kopija_2. The extract helper would not do here, as it expects the copy directly in
    // the folder.
    MediaResult first = extract_media(model, "a.bmp", copies.string());
    ASSERT_EQ(first.error, MediaError::none);
    EXPECT_EQ(fs::path(first.copy.path).filename(), "a.bmp");
    EXPECT_EQ(fs::path(first.copy.path).parent_path(), copies / "kaltis_kopija_2");
    EXPECT_EQ(first.copy.folder, (copies / "kaltis_kopija_2").string());
    EXPECT_EQ(read_bytes(first.copy.path), "XYZ");

    MediaResult second = extract_media(model, "b.bmp", copies.string());
    ASSERT_EQ(second.error, MediaError::none);
    EXPECT_EQ(read_bytes(second.copy.path), "UVW");
    // The link's target does not exist, so opening b.bmp through it for writing would have created
    // this file.
    EXPECT_FALSE(fs::exists(sandbox / "outside.bmp"));

    delete_media_copy(first.copy);
    delete_media_copy(second.copy);
    // The first delete cleared the record, so a repeated call has nothing left to act on.
    delete_media_copy(first.copy);  // already gone: harmless
    EXPECT_TRUE(first.copy.none());
    EXPECT_EQ(read_bytes(copies / "a.bmp"), "theirs");
    EXPECT_TRUE(fs::is_symlink(copies / "b.bmp"));
    EXPECT_TRUE(fs::is_directory(copies / "kaltis_kopija_1"));
    // The subfolders made for the copies go with them, while kaltis_kopija_1, which was there
    // before, stays.
    EXPECT_FALSE(fs::exists(copies / "kaltis_kopija_2"));
    EXPECT_FALSE(fs::exists(copies / "kaltis_kopija_3"));
}

TEST_F(MediaArchiveTest, DeletingACopyLeavesWhatWasPutBesideIt) {
    const PuzzleModel model = one_file("x/a.bmp/3", "XYZ");
    write_bytes(copies / "a.bmp", "theirs");
    MediaResult result = extract_media(model, "a.bmp", copies.string());
    ASSERT_EQ(result.error, MediaError::none);
    // With this file in it the subfolder is no longer empty, so deleting the copy must leave the
    // folder and the note in place.
    write_bytes(fs::path(result.copy.folder) / "note.txt", "someone else's");
    delete_media_copy(result.copy);
    EXPECT_FALSE(fs::exists(copies / "kaltis_kopija_1" / "a.bmp"));
    EXPECT_EQ(read_bytes(copies / "kaltis_kopija_1" / "note.txt"), "someone else's");
}

TEST_F(MediaArchiveTest, CreatesAMissingCopyFolder) {
    const PuzzleModel model = one_file("x/a.bmp/3", "XYZ");
    // Two levels are missing, so the parent has to be created as well as the folder itself.
    MediaResult result = extract_media(model, "a.bmp", (copies / "new" / "deeper").string());
    ASSERT_EQ(result.error, MediaError::none);
    EXPECT_EQ(read_bytes(copies / "new" / "deeper" / "a.bmp"), "XYZ");
    delete_media_copy(result.copy);
}

}  // namespace
}  // namespace kaltis
