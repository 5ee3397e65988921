// What kaltis-pack writes, run as the author runs it: all files of one make or
// none, no continuation left over from an earlier make, no file replaced
// unless it is the same or the author asks, never through a link or into a
// pipe or over the command's own input, a reason when a folder cannot be
// written, and messages whose control bytes reach the terminal escaped. Also
// what make says of the media files a source names.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "media_pack.h"
#include "puzzle_make.h"

namespace kaltis {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

struct Finished {
    int code = -1;
    std::string out;
    std::string err;
};

std::string shell_quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The tool itself, with `env` ("NAME=value ...") and started by `runner`
// (another user) when given; a run that blocks is cut off after a minute and
// fails on its exit code.
Finished kaltis_pack(const std::vector<std::string>& args, const std::string& env = "", const std::string& runner = "") {
    const testing::TempFolder scratch{"pack_run"};
    std::string command = runner + " env " + env + " timeout 60 " + shell_quoted(KALTIS_PACK);
    for (const std::string& a : args) command += " " + shell_quoted(a);
    command += " >" + shell_quoted(scratch.path("out")) + " 2>" + shell_quoted(scratch.path("err")) + " </dev/null";
    Finished r;
    r.code = WEXITSTATUS(std::system(command.c_str()));
    r.out = testing::read_file(scratch.path("out"));
    r.err = testing::read_file(scratch.path("err"));
    return r;
}

// Every entry below root as folder_tree gives it, but a named pipe is not
// opened (it would block): it is "<pipe>".
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> found;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        const fs::path& p = it->path();
        const fs::file_status status = fs::symlink_status(p);
        std::string& entry = found[p.lexically_relative(root).string()];
        if (fs::is_symlink(status)) entry = "<link to " + fs::read_symlink(p).string() + ">";
        else if (fs::is_fifo(status)) entry = "<pipe>";
        else if (fs::is_directory(status)) entry = "<folder>";
        else entry = testing::read_file(p);
    }
    return found;
}

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// A bitmap and a text page that the player shows.
const std::string bitmap = "BM" + std::string(60, 'b');
const std::string text_page = "Tekst o reci\r\n";

// A puzzle in `parts` stacked continuations "veli3001.pzm" ..., each one
// across word; the first and the third name media, so "veli3001.pzd" and
// "veli3003.pzd" are made too. `sea` changes the second clue.
std::string parts_source(int parts, const std::string& sea = "More") {
    const char* words[] = {"KOS", "MAR", "SIR", "SOK"};
    const char* clues[] = {"/kos.bmp/Ptica", sea.c_str(), "/tara.txt/Mle\u010dni proizvod", "Napitak"};
    std::string s = "datoteka: veli3\nnastavci: " + std::to_string(parts) + " nani\u017ee\nmre\u017ea:\n";
    for (int p = 0; p < parts; ++p) s += std::string(words[p]) + "\n###\n";
    s += "vodoravno:\n";
    for (int p = 0; p < parts; ++p) s += std::string(words[p]) + ": " + clues[p] + "\n";
    return s;
}

// The source folder with the source and its media; the output folder "out".
class PackFolders : public ::testing::Test {
protected:
    void SetUp() override {
        temp_.put("izvor/kos.bmp", bitmap);
        temp_.put("izvor/tara.txt", text_page);
        temp_.subfolder("out");
    }
    std::string source(const std::string& text) const { return temp_.put("izvor/veli3.txt", text); }
    std::string out() const { return temp_.path("out"); }
    std::string out(const std::string& name) const { return temp_.path("out/" + name); }
    // Makes the source into "out"; the run.
    Finished make(const std::string& text, std::vector<std::string> options = {}, const std::string& env = "") const {
        std::vector<std::string> args = {"make", source(text), "-o", out()};
        args.insert(args.end(), options.begin(), options.end());
        return kaltis_pack(args, env);
    }
    testing::TempFolder temp_{"pack_outputs"};
};

// ---------------------------------------------------------------------------
// All or none
// ---------------------------------------------------------------------------

struct AllOrNoneCase {
    const char* name;
    bool earlier_build;         // "out" holds the files of an earlier make
    const char* folder_in_way;  // a folder where this output goes, or ""
    const char* env;            // a failing call (tests/support/failing_calls.cpp)
    const char* message;        // a line of the error output
};

class AllOrNone : public PackFolders, public ::testing::WithParamInterface<AllOrNoneCase> {};

// With --zameni every file of the earlier make may be replaced; one that
// cannot be written leaves the folder exactly as it was, the earlier files
// and their bytes included, and no temporary file behind.
TEST_P(AllOrNone, OneOutputThatCannotBeWrittenLeavesTheFolderAsItWas) {
    const AllOrNoneCase& c = GetParam();
    if (c.earlier_build) {
        // Every file of it differs from the new ones: each is replaced.
        temp_.put("izvor/kos.bmp", bitmap + "stara");
        temp_.put("izvor/tara.txt", "Stari " + text_page);
        ASSERT_EQ(make("naziv: Stara\n" + parts_source(3, "Pu\u010dina")).code, 0);
        temp_.put("izvor/kos.bmp", bitmap);
        temp_.put("izvor/tara.txt", text_page);
    }
    if (*c.folder_in_way) {
        fs::remove(out(c.folder_in_way));
        temp_.put("out/" + std::string(c.folder_in_way) + "/staro.txt", "ostaje");
    }
    const auto before = tree(out());
    const std::string env = *c.env ? std::string("LD_PRELOAD=") + KALTIS_FAILING_CALLS + " " + c.env +
                                         " ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0\""
                                   : "";
    const Finished r = make(parts_source(3), {"--zameni"}, env);
    EXPECT_EQ(r.code, 1) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(tree(out()), before);
}

// The commit renames five files in the order 001.pzm 002.pzm 003.pzm 001.pzd
// 003.pzd; the fourth rename failing leaves three done, which go back.
const AllOrNoneCase all_or_none_cases[] = {
    {"FolderInTheWayOfTheLastContinuation", true, "veli3003.pzm", "",
     "out/veli3003.pzm: na tom mestu je fascikla."},
    {"FolderInTheWayOfTheFirstArchive", true, "veli3001.pzd", "", "out/veli3001.pzd: na tom mestu je fascikla."},
    {"FolderInTheWayInAnEmptyFolder", false, "veli3003.pzm", "", "out/veli3003.pzm: na tom mestu je fascikla."},
    {"RenameFailingAfterThreeReplaced", true, "", "KALTIS_FAIL_RENAME=4",
     "out/veli3001.pzd: datoteka ne mo\u017ee da se zapi\u0161e."},
    {"RenameFailingAfterThreePlaced", false, "", "KALTIS_FAIL_RENAME=4",
     "out/veli3001.pzd: datoteka ne mo\u017ee da se zapi\u0161e."},
    {"DiskFullOnTheThirdFile", true, "", "KALTIS_FAIL_WRITE=3", "out: na disku nema mesta."},
};

INSTANTIATE_TEST_SUITE_P(KaltisPackMake, AllOrNone, ::testing::ValuesIn(all_or_none_cases),
                         [](const ::testing::TestParamInfo<AllOrNoneCase>& info) { return info.param.name; });

// ---------------------------------------------------------------------------
// Continuations left over from an earlier make
// ---------------------------------------------------------------------------

using KaltisPackMakeStray = PackFolders;

TEST_F(KaltisPackMakeStray, AnEarlierFourthContinuationIsRefusedAndGoesOnlyWithZameni) {
    ASSERT_EQ(make(parts_source(4)).code, 0);
    ASSERT_TRUE(fs::exists(out("veli3004.pzm")));
    const auto before = tree(out());

    const Finished refused = make(parts_source(3));
    EXPECT_EQ(refused.code, 1);
    EXPECT_NE(refused.err.find("out/veli3004.pzm: nastavak 4 ranije napravljene ukr\u0161tenice; nova ima 3 nastavka"),
              std::string::npos)
        << refused.err;
    EXPECT_EQ(tree(out()), before);

    const Finished replaced = make(parts_source(3), {"--zameni"});
    ASSERT_EQ(replaced.code, 0) << replaced.err;
    EXPECT_NE(replaced.err.find("out/veli3004.pzm: uklonjen raniji nastavak."), std::string::npos) << replaced.err;
    EXPECT_EQ(names_in(out()),
              (std::vector<std::string>{"veli3001.pzd", "veli3001.pzm", "veli3002.pzm", "veli3003.pzd", "veli3003.pzm"}));
    pack::CheckReport report;
    const std::optional<LoadResult> loaded = pack::load_checked_puzzle(out("veli3002.pzm"), report);
    ASSERT_TRUE(loaded) << report.errors.front();
    EXPECT_EQ((*loaded)->model.continuation_count, 3);
}

// A file the player would count as a further continuation but that is not
// this puzzle's own earlier one stays, and the make is refused, also with
// --zameni.
TEST_F(KaltisPackMakeStray, AFileThatIsNotProvablyAnEarlierContinuationIsNeverRemoved) {
    ASSERT_EQ(make(parts_source(3)).code, 0);
    struct Case {
        const char* name;
        std::function<void()> put;
    };
    const std::vector<Case> cases = {
        {"veli34.pzm", [&] { temp_.put("out/veli34.pzm", "moja bele\u0161ka"); }},
        {"veli3005.pzm", [&] { fs::copy_file(out("veli3003.pzm"), out("veli3005.pzm")); }},  // says continuation 3
        {"veli3004.pzm", [&] { fs::create_directory(out("veli3004.pzm")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.put();
        const auto before = tree(out());
        const Finished r = make(parts_source(3), {"--zameni"});
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("out/" + std::string(c.name) + ": program bi ovu datoteku \u010ditao kao nastavak"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("nije njen raniji nastavak"), std::string::npos) << r.err;
        EXPECT_EQ(tree(out()), before);
        fs::remove(out(c.name));
    }
}

// ---------------------------------------------------------------------------
// Replacing files
// ---------------------------------------------------------------------------

// Each command's output over an existing file: refused when its bytes
// differ, replaced with --zameni, left as it is when they are the same.
TEST_F(PackFolders, AnExistingFileIsReplacedOnlyWhenItIsTheSameOrWithZameni) {
    const std::string small = "mre\u017ea:\nMAR\nvodoravno:\nMAR: /kos.bmp/More\n";
    const std::string source_path = temp_.put("izvor/proba.txt", small);
    ASSERT_EQ(kaltis_pack({"make", source_path}).code, 0);
    const std::string made_puzzle = testing::read_file(temp_.path("izvor/proba.pzm"));
    const std::string made_archive = testing::read_file(temp_.path("izvor/proba.pzd"));
    ASSERT_FALSE(made_puzzle.empty());
    // A solver's letters saved into the puzzle file.
    std::string solved = made_puzzle;
    solved.replace(solved.find("M$0$"), 4, "MM$0$");

    struct Case {
        const char* what;
        std::string target;    // the file in the way
        std::string existing;  // its bytes
        std::string made;      // the bytes the command writes ("" when other tests check them)
        std::vector<std::string> args;
    };
    const std::vector<Case> cases = {
        {"make over a solved puzzle", out("proba.pzm"), solved, made_puzzle, {"make", source_path, "-o", out()}},
        {"source over another text", out("izvor.txt"), "moj tekst\n", "",
         {"source", temp_.path("izvor/proba.pzm"), "-o", out("izvor.txt")}},
        {"archive over another archive", out("a.pzd"), "stara arhiva", made_archive,
         {"-o", out("a.pzd"), "--first", "proba", temp_.path("izvor/kos.bmp")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(out());
        temp_.subfolder("out");
        testing::write_file(c.target, c.existing);
        const auto before = tree(out());
        const Finished refused = kaltis_pack(c.args);
        EXPECT_EQ(refused.code, 1);
        EXPECT_NE(refused.err.find(c.target + ": datoteka ve\u0107 postoji i razlikuje se; zamenjuje se samo uz --zameni."),
                  std::string::npos)
            << refused.err;
        EXPECT_EQ(tree(out()), before);

        std::vector<std::string> replace = c.args;
        replace.push_back("--zameni");
        ASSERT_EQ(kaltis_pack(replace).code, 0);
        const std::string written = testing::read_file(c.target);
        if (!c.made.empty()) {
            EXPECT_TRUE(written == c.made);
        }
        EXPECT_NE(written, c.existing);

        // The same bytes again: nothing to refuse.
        const Finished again = kaltis_pack(c.args);
        EXPECT_EQ(again.code, 0) << again.err;
        EXPECT_TRUE(testing::read_file(c.target) == written);
    }
}

// ---------------------------------------------------------------------------
// Unsafe places
// ---------------------------------------------------------------------------

// An output is never written through a link (nor does it replace one),
// never into a pipe or anything else but a regular file, and never over a
// file the command reads; nothing in the folder changes.
TEST_F(PackFolders, NoOutputGoesThroughALinkIntoAPipeOrOverTheCommandsInput) {
    const std::string small = "mre\u017ea:\nMAR\nvodoravno:\nMAR: /kos.bmp/More\n";
    const std::string source_path = temp_.put("izvor/proba.txt", small);
    ASSERT_EQ(kaltis_pack({"make", source_path}).code, 0);
    const std::string puzzle = temp_.path("izvor/proba.pzm");
    temp_.put("out/cilj.txt", "ne dirati");
    fs::create_symlink("cilj.txt", out("veza"));
    ASSERT_EQ(::mkfifo(out("cev").c_str(), 0644), 0);
    // The source named like the puzzle it makes.
    const std::string named_like_it = temp_.put("out/mala.pzm", "mre\u017ea:\nMAR\nvodoravno:\nMAR: More\n");

    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;
    };
    const std::string link = ": to je simboli\u010dka veza; kaltis-pack ne pi\u0161e kroz vezu i ne zamenjuje je.";
    const std::string pipe = ": nije obi\u010dna datoteka (cev, ure\u0111aj ili priklju\u010dak); zamenjuje se samo obi\u010dna datoteka.";
    const std::string input = ": to je datoteka koju ova naredba \u010dita; izlaz se ne zapisuje preko ulaza.";
    const std::vector<Case> cases = {
        {"make over a link", {"make", source_path, "-o", out(), "--zameni"}, out("proba.pzm") + link},
        {"make into a pipe", {"make", source_path, "-o", out(), "--zameni"}, out("proba.pzm") + pipe},
        {"make over its source", {"make", named_like_it, "--zameni"}, out("mala.pzm") + input},
        {"source through a link", {"source", puzzle, "-o", out("veza"), "--zameni"}, out("veza") + link},
        {"source into a pipe", {"source", puzzle, "-o", out("cev"), "--zameni"}, out("cev") + pipe},
        {"ipuz through a link", {"ipuz", puzzle, "-o", out("veza"), "--zameni"}, out("veza") + link},
        {"ipuz into a pipe", {"ipuz", puzzle, "-o", out("cev"), "--zameni"}, out("cev") + pipe},
        {"archive through a link", {"-o", out("veza"), "--zameni", temp_.path("izvor/kos.bmp")}, out("veza") + link},
        {"archive into a pipe", {"-o", out("cev"), "--zameni", temp_.path("izvor/kos.bmp")}, out("cev") + pipe},
        {"archive over its item", {"-o", out("cilj.txt"), "--zameni", out("cilj.txt")}, out("cilj.txt") + input},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // make writes proba.pzm: the link or the pipe takes that name.
        fs::remove(out("proba.pzm"));
        if (std::string(c.what) == "make over a link") fs::create_symlink("cilj.txt", out("proba.pzm"));
        if (std::string(c.what) == "make into a pipe") {
            ASSERT_EQ(::mkfifo(out("proba.pzm").c_str(), 0644), 0);
        }
        const auto before = tree(out());
        const Finished r = kaltis_pack(c.args);
        EXPECT_EQ(r.code, 1);
        EXPECT_NE(r.err.find("Gre\u0161ka: " + c.message), std::string::npos) << r.err;
        EXPECT_EQ(tree(out()), before);
    }
}

// ---------------------------------------------------------------------------
// Why a folder cannot be written
// ---------------------------------------------------------------------------

TEST_F(PackFolders, AnOutputFolderThatCannotBeWrittenIsSaidWhy) {
    const std::string source_path = temp_.put("izvor/proba.txt", "mre\u017ea:\nMAR\nvodoravno:\nMAR: More\n");
    temp_.put("obicna", "datoteka");
    temp_.subfolder("zakljucana");
    fs::permissions(temp_.path("zakljucana"), fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
    // Root may write anywhere: the read-only folder is tried as nobody.
    std::string as_user;
    if (::geteuid() == 0) {
        for (const fs::path& p : {temp_.root(), temp_.root() / "izvor"})
            fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
        fs::permissions(source_path, fs::perms::others_read, fs::perm_options::add);
        as_user = "setpriv --reuid=65534 --regid=65534 --clear-groups";
    }
    struct Case {
        const char* folder;
        std::string reason;
    };
    const std::vector<Case> cases = {
        {"nema", temp_.path("nema") + ": fascikla ne postoji."},
        {"obicna", temp_.path("obicna") + ": nije fascikla."},
        {"zakljucana", temp_.path("zakljucana") + ": nema dozvole za pisanje u fascikli."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const auto before = tree(temp_.root());
        const Finished r = kaltis_pack({"make", source_path, "-o", temp_.path(c.folder)}, "", as_user);
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, "Gre\u0161ka: " + temp_.path(c.folder) + "/proba.pzm: datoteka ne mo\u017ee da se zapi\u0161e.\n"
                         "Gre\u0161ka: " + c.reason + "\n");
        EXPECT_EQ(tree(temp_.root()), before);
    }
}

// ---------------------------------------------------------------------------
// Messages
// ---------------------------------------------------------------------------

// Bytes of the source and of the command line in a message: a NUL does not
// cut it short, and control bytes and bytes outside UTF-8 (a C1 CSI
// included) reach the terminal written out.
TEST(KaltisPackMessages, ShowControlBytesOfTheSourceAndTheCommandLineEscaped) {
    const testing::TempFolder temp{"pack_messages"};
    const std::string source_path = temp.put("kljuc.txt", "mre\u017ea:\nMAR\nvodoravno:\nM\x1b[31mA\rR\0X: tekst\n"s);
    const Finished key = kaltis_pack({"make", source_path});
    EXPECT_EQ(key.code, 1);
    EXPECT_EQ(key.err, "Gre\u0161ka: " + source_path + ": red 4: \u201eM\\x1b[31mA\\rR\\0X\u201c nije broj re\u010di ni odgovor.\n");

    const std::string odd_name = temp.path("a\xc2\x9b" "2J\xff\t.txt");
    const Finished name = kaltis_pack({"make", odd_name});
    EXPECT_EQ(name.code, 1);
    EXPECT_EQ(name.err, "Gre\u0161ka: " + temp.path("a\\xc2\\x9b2J\\xff\\t.txt") + ": " + temp.path("a\\xc2\\x9b2J\\xff\\t.txt") +
                            ": datoteka ne mo\u017ee da se pro\u010dita.\n");
}

// ---------------------------------------------------------------------------
// Media files of a source
// ---------------------------------------------------------------------------

struct MediaCase {
    const char* name;
    std::string file;   // the file the clue names, "" for none
    std::string bytes;
    std::string clue;   // the clue of MAR, line 4
    std::string error;  // the first error, "" when it makes
    std::string note;   // the note, "" for none
};

class MediaOfASource : public ::testing::TestWithParam<MediaCase> {};

// What make says of a media file: the line with every refusal, and a note
// when the player would not show the item although it is packed.
TEST_P(MediaOfASource, IsJudgedByItsContentAndNamedWithItsLine) {
    const MediaCase& c = GetParam();
    const testing::TempFolder temp{"source_media"};
    if (!c.file.empty()) temp.put(c.file, c.bytes);
    temp.put("sub/slika.bmp", bitmap);
    const std::string path = temp.put("proba.txt", "mre\u017ea:\nMAR\nvodoravno:\nMAR: " + c.clue + "\n");
    const pack::MakeResult made = pack::make_puzzle_file(path);
    if (c.error.empty()) {
        ASSERT_TRUE(made.ok()) << made.errors.front();
        EXPECT_EQ(made.notes, c.note.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.note});
    } else {
        ASSERT_FALSE(made.ok());
        EXPECT_EQ(made.errors.front(), c.error);
    }
}

const std::string unshown = "; program ga ne\u0107e prikazati.";
const MediaCase media_cases[] = {
    {"ABitmap", "kos.bmp", bitmap, "/kos.bmp/Ptica", "", ""},
    {"AWave", "la.wav", "RIFF\x24\0\0\0WAVEfmt "s, "/la.wav/Ton", "", ""},
    {"AMidiFile", "ton.mid", "MThd\0\0\0\x06"s, "/ton.mid/Ton", "", ""},
    {"AnAviVideo", "vetar.avi", "RIFF\x24\0\0\0AVI LIST"s, "/vetar.avi/Vetar", "", ""},
    {"ATextPage", "tara.txt", text_page, "/tara.txt/Reka", "", ""},
    {"APngPicture", "kos.png", "\x89PNG\r\n\x1a\n...."s, "/kos.png/Ptica", "",
     "red 4: \u201ekos.png\u201c: program prikazuje samo slike .bmp, tekstove .txt, zvuke .wav i .mid i video .avi; "
     "ovaj medij ne\u0107e prikazati."},
    {"AGifNamedBmp", "kos.bmp", "GIF89a.........................", "/kos.bmp/Ptica", "",
     "red 4: \u201ekos.bmp\u201c nije slika BMP (ne po\u010dinje sa \u201eBM\u201c)" + unshown},
    {"AnAviNamedWav", "la.wav", "RIFF\x24\0\0\0AVI LIST"s, "/la.wav/Ton", "",
     "red 4: \u201ela.wav\u201c nije zvuk WAV (RIFF WAVE)" + unshown},
    {"AWaveNamedMid", "ton.mid", "RIFF\x24\0\0\0WAVEfmt "s, "/ton.mid/Ton", "",
     "red 4: \u201eton.mid\u201c nije MIDI datoteka (ne po\u010dinje sa \u201eMThd\u201c)" + unshown},
    {"AWaveNamedAvi", "vetar.avi", "RIFF\x24\0\0\0WAVEfmt "s, "/vetar.avi/Vetar", "",
     "red 4: \u201evetar.avi\u201c nije video AVI (RIFF AVI)" + unshown},
    {"ABitmapNamedTxt", "tara.txt", bitmap + std::string(1, '\0'), "/tara.txt/Reka", "",
     "red 4: \u201etara.txt\u201c nije tekst (ima bajt NUL ili druge kontrolne znake)" + unshown},
    {"AnEmptyFile", "la.wav", "", "/la.wav/Ton", "red 4: medij \u201ela.wav\u201c je prazna datoteka.", ""},
    {"AFileBeginningWithZero", "tara.txt", "0 do 9", "/tara.txt/Reka",
     "red 4: medij \u201etara.txt\u201c po\u010dinje bajtom \u201e0\u201c; \u010dita\u010d bi ga presko\u010dio kao punjenje.", ""},
    {"APathForAName", "", "", "/sub/slika.bmp/Ptica",
     "red 4: \u201e/sub/slika.bmp/\u201c je putanja, a ime medija je obi\u010dno ime datoteke iz fascikle izvora, "
     "bez \u201e/\u201c.",
     ""},
};

INSTANTIATE_TEST_SUITE_P(Media, MediaOfASource, ::testing::ValuesIn(media_cases),
                         [](const ::testing::TestParamInfo<MediaCase>& info) { return info.param.name; });

}  // namespace
}  // namespace kaltis
