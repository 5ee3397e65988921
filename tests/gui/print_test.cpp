// The printed puzzle as a reader of the PDF sees it: pages counted by
// pdfinfo, text read back by pdftotext, page 1 rendered by pdftoppm and its
// pixels looked at. The PDFs come from the authoring tool's pdf command and
// from the player's Ctrl+P, with a PDF file in place of the printer.
#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPrinter>
#include <QProcess>
#include <QString>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/view/main_window.h"
#include "core/session.h"
#include "platform/print_dialog.h"

namespace kaltis {
namespace {

struct Finished {
    int exit_code = -1;
    std::string out;
    std::string err;
};

Finished run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    Finished r;
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not finish: " << p.errorString().toStdString();
        return r;
    }
    r.exit_code = p.exitCode();
    r.out = p.readAllStandardOutput().toStdString();
    r.err = p.readAllStandardError().toStdString();
    return r;
}

QStringList qargs(const std::vector<std::string>& args) {
    QStringList out;
    for (const std::string& a : args) out << QString::fromStdString(a);
    return out;
}

Finished pack(const std::vector<std::string>& args) { return run(KALTIS_PACK, qargs(args)); }

int pdf_pages(const std::string& pdf) {
    const Finished info = run("pdfinfo", {QString::fromStdString(pdf)});
    const std::size_t at = info.out.find("Pages:");
    if (info.exit_code != 0 || at == std::string::npos) {
        ADD_FAILURE() << "pdfinfo cannot read " << pdf << ": " << info.err;
        return 0;
    }
    return std::stoi(info.out.substr(at + 6));
}

// The PDF's text in drawing order, every run of blanks and line ends one
// blank, with a blank before and after: " 1: MORE 2: ... ".
std::string pdf_text(const std::string& pdf) {
    const Finished text = run("pdftotext", {"-raw", "-enc", "UTF-8", QString::fromStdString(pdf), "-"});
    EXPECT_EQ(text.exit_code, 0) << text.err;
    std::string flat = " ";
    for (char c : text.out) {
        const bool blank = c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f';
        if (!blank) flat += c;
        else if (flat.back() != ' ') flat += ' ';
    }
    if (flat.back() != ' ') flat += ' ';
    return flat;
}

// The rows of the largest grid the format holds, 127 x 129 fields: every
// other row words of three letters (2080 across words), every fourth column
// one down word the height of the grid (32).
std::vector<std::string> largest_rows() {
    std::vector<std::string> rows;
    for (int r = 0; r < 129; ++r) {
        std::string row;
        for (int c = 0; c < 127; ++c) row += (r % 2 == 0 ? c % 4 != 3 : c % 4 == 0) ? 'A' : '#';
        rows.push_back(row);
    }
    return rows;
}

void copy_sample(const testing::TempFolder& dir, const char* name) {
    ASSERT_TRUE(QFile::copy(QString(KALTIS_SAMPLES_DIR "/") + name, QString::fromStdString(dir.path(name))));
}

TEST(PrintPdf, TheBigSampleIn39By15FieldsTakesThreePagesAndHoldsEveryClue) {
    const testing::TempFolder dir("kaltis_print");
    for (const char* name : {"velik001.pzm", "velik002.pzm", "velik003.pzm"}) copy_sample(dir, name);
    const std::string pdf = dir.path("velik.pdf");
    const Finished made = pack({"pdf", dir.path("velik002.pzm"), "-o", pdf});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    EXPECT_EQ(made.out, pdf + ": 3 strane\n");
    // Page 1: the title, the grid's two halves of 20 and 19 columns one below
    // the other, and the first 8 across clues in two columns; page 2: 118
    // clue lines; page 3 the rest of the down clues.
    EXPECT_EQ(pdf_pages(pdf), 3);
    const std::string text = pdf_text(pdf);
    // The title from the header, the headings, clues of all three
    // continuations with their Serbian letters, "," for the file's ";".
    for (const char* expected :
         {" Velika ukrštenica ", " Vodoravno 1: OBRADIVO POLJE ", " 3: ZAMENICA, PRVO LICE MNOŽINE ",
          " 26: ORUĐE ", " 31: JEDINICA ELEKTRIČNOG OTPORA ", " 157: UKRAS IZVEDEN IGLOM ", " Uspravno 2: ODREČNA REČCA ",
          " 56: PREDLOG (___ KRAJA) "})
        EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST(PrintPdf, TheLargestGridTakes24PagesOfPiecesAndItsCluesFollow) {
    const testing::TempFolder dir("kaltis_print");
    const std::string puzzle = dir.put("najveca.pzm", testing::puzzle_file(largest_rows(), {.title = "Najveca"}));
    const std::string pdf = dir.path("najveca.pdf");
    const Finished made = pack({"pdf", puzzle, "-o", pdf});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    // 6 x 4 pieces (columns 22, 21, 21, 21, 21, 21; rows 33, 32, 32, 32), one
    // a page. Below the last piece 12 across clues; then 17 pages of 2 x 59;
    // on page 42 the last 62 across clues, a blank line, "Uspravno" and the 32
    // down clues.
    EXPECT_EQ(pdf_pages(pdf), 42);
    const std::string text = pdf_text(pdf);
    int missing = 0;
    for (int n = 1; n <= 2080; ++n) {
        const std::string clue = " " + std::to_string(n) + ": VODORAVNO " + std::to_string(n) + " ";
        if (text.find(clue) == std::string::npos && ++missing <= 5) ADD_FAILURE() << "missing" << clue;
    }
    for (int k = 0; k < 32; ++k) {
        const std::string n = std::to_string(1 + k);  // the down words start in row 1, numbered first
        const std::string clue = " " + n + ": USPRAVNO " + n + " ";
        if (text.find(clue) == std::string::npos && ++missing <= 5) ADD_FAILURE() << "missing" << clue;
    }
    EXPECT_EQ(missing, 0);
    // The pieces carry their grid's whole column and row numbers.
    EXPECT_NE(text.find(" 106 107 108 109 110 111 112 113 114 115 116 117 118 119 120 121 122 123 124 125 126 127 "),
              std::string::npos);
}

// A 3 x 2 puzzle whose clues carry a picture name and the letters stored as
// single codes: "qwx" is Lj, Nj, Dž and "~`{" Č, Ž, Š.
std::string lettered_puzzle() {
    std::string bytes = testing::puzzle_file({"AB#", "CDE"}, {.title = "Slova ~`{"});
    const auto replace = [&bytes](const std::string& from, const std::string& to) {
        const std::size_t at = bytes.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        bytes.replace(at, from.size(), to);
    };
    replace("$vodoravno 1$", "$/slika.bmp/qwx ~`{; kraj$");
    replace("$uspravno 2$", "$dugo qwx$");
    return bytes;
}

TEST(PrintPdf, LettersAndCluesInLatinOrCyrillicAsThePanesShowThem) {
    const testing::TempFolder dir("kaltis_print");
    const std::string puzzle = dir.put("slova.pzm", lettered_puzzle());
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"latin", {}, {" Slova čžš ", " Vodoravno 1: LJNJDŽ ČŽŠ, KRAJ ", " Uspravno 1: USPRAVNO 1 2: DUGO LJNJDŽ "}},
        {"cyrillic", {"--cirilica"}, {" Слова чжш ", " Водоравно 1: ЉЊЏ ЧЖШ, КРАЈ ", " Усправно 1: УСПРАВНО 1 2: ДУГО ЉЊЏ "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf = dir.path(std::string(c.what) + ".pdf");
        std::vector<std::string> args = {"pdf", puzzle, "-o", pdf};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Finished made = pack(args);
        ASSERT_EQ(made.exit_code, 0) << made.err;
        EXPECT_EQ(pdf_pages(pdf), 1);
        const std::string text = pdf_text(pdf);
        for (const std::string& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << e << " in" << text;
        EXPECT_EQ(text.find("slika"), std::string::npos) << "the media name is not printed";
    }
}

// A puzzle made by the tool from a source typed in Latin: on paper its Lj,
// Nj and Dž are the one letter in Cyrillic and capitals among capitals in
// Latin, as the panes show them, while a grid field keeps "Lj".
TEST(PrintPdf, DigraphsOfCluesTypedInLatinAreRightInBothScripts) {
    const testing::TempFolder dir("kaltis_print_digraphs");
    const std::string source = dir.put("zivot.txt",
                                       "naziv: Životinje\nmreža:\n(Lj)AMA\nU#A#\nT#N#\n"
                                       "vodoravno:\n1: Životinja iz Anda, donji deo\n"
                                       "uspravno:\n1: Ljut; DŽAK\n2: IN\\|JEKCIJA i nad\\|živeti\n");
    const Finished made = pack({"make", source});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    struct Case {
        const char* what;
        std::vector<std::string> options;
        std::vector<std::string> expected;
    };
    const std::vector<Case> cases = {
        {"latin", {"--resenje"},
         {" Vodoravno 1: ŽIVOTINJA IZ ANDA, DONJI DEO ", " Uspravno 1: LJUT, DŽAK ",
          " 2: INJEKCIJA I NADŽIVETI "}},
        {"cyrillic", {"--resenje", "--cirilica"},
         {" Водоравно 1: ЖИВОТИЊА ИЗ АНДА, ДОЊИ ДЕО ", " Усправно 1: ЉУТ, ЏАК ",
          " 2: ИНЈЕКЦИЈА И НАДЖИВЕТИ "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf = dir.path(std::string(c.what) + ".pdf");
        std::vector<std::string> args = {"pdf", dir.path("zivot.pzm"), "-o", pdf};
        args.insert(args.end(), c.options.begin(), c.options.end());
        const Finished printed = pack(args);
        ASSERT_EQ(printed.exit_code, 0) << printed.err;
        const std::string text = pdf_text(pdf);
        for (const std::string& e : c.expected) EXPECT_NE(text.find(e), std::string::npos) << e << " in" << text;
    }
}

// Page 1 at 254 dots an inch: one pixel for each tenth of a millimetre of the
// layout. The 3 x 2 grid stands centred below the title: its band and fields
// are 80 + 210 wide, so its first field's corner is at (985, 310).
constexpr int grid_x = 150 + (1800 - 290) / 2 + 80;
constexpr int grid_y = 150 + 110 + 50;
constexpr int field = 70;

QImage page_one(const std::string& pdf, const std::string& prefix) {
    const Finished r = run("pdftoppm", {"-r", "254", "-f", "1", "-l", "1", "-singlefile", "-png",
                                   QString::fromStdString(pdf), QString::fromStdString(prefix)});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    return QImage(QString::fromStdString(prefix + ".png"));
}

bool dark(QRgb p) { return qGray(p) < 100; }

// Dark pixels in the middle of field (c, r), where its letter goes.
int letter_ink(const QImage& page, int c, int r) {
    int ink = 0;
    for (int y = grid_y + (r - 1) * field + 30; y < grid_y + (r - 1) * field + 60; ++y)
        for (int x = grid_x + (c - 1) * field + 15; x < grid_x + (c - 1) * field + 55; ++x) ink += dark(page.pixel(x, y));
    return ink;
}

TEST(PrintPdf, PageOneShowsTheGridWithItsLinesBlockedFieldsAndLetters) {
    const testing::TempFolder dir("kaltis_print");
    const std::string puzzle = dir.put("slova.pzm", lettered_puzzle());
    for (bool solution : {false, true}) {
        SCOPED_TRACE(solution ? "--resenje" : "entered letters");
        const std::string pdf = dir.path(solution ? "resenje.pdf" : "prazna.pdf");
        std::vector<std::string> args = {"pdf", puzzle, "-o", pdf};
        if (solution) args.push_back("--resenje");
        ASSERT_EQ(pack(args).exit_code, 0);
        const QImage page = page_one(pdf, dir.path(solution ? "resenje" : "prazna"));
        ASSERT_EQ(page.width(), 2100);
        ASSERT_GE(page.height(), 2970);
        // The frame and the grid lines (2.5 tenths wide) run the grid's whole
        // length; the fields between them are white, the blocked one grey.
        for (int r = 0; r < 2; ++r)
            for (int y = grid_y + r * field + 5; y < grid_y + r * field + 65; y += 5) {
                for (int k = 0; k <= 3; ++k) EXPECT_TRUE(dark(page.pixel(grid_x + k * field - 2, y))) << k << ", " << y;
                // Between a field's letter and its right line.
                EXPECT_EQ(page.pixel(grid_x + 62, y), qRgb(255, 255, 255)) << y;
            }
        for (int x = grid_x + 5; x < grid_x + 3 * field - 5; x += 7)
            for (int k = 0; k <= 2; ++k) EXPECT_TRUE(dark(page.pixel(x, grid_y + k * field - 2))) << x << ", " << k;
        EXPECT_EQ(page.pixel(grid_x + 2 * field + 35, grid_y + 35), qRgb(0xC0, 0xC0, 0xC0));
        // Outside the grid: white paper.
        EXPECT_EQ(page.pixel(grid_x + 3 * field + 20, grid_y + 35), qRgb(255, 255, 255));
        // Letters only with the solution: none is entered in the file.
        for (auto [c, r] : {std::pair{1, 1}, {2, 1}, {1, 2}, {2, 2}, {3, 2}}) {
            if (solution) EXPECT_GT(letter_ink(page, c, r), 40) << c << ", " << r;
            else EXPECT_EQ(letter_ink(page, c, r), 0) << c << ", " << r;
        }
    }
}

std::string page_size(const std::string& pdf) {
    const Finished info = run("pdfinfo", {QString::fromStdString(pdf)});
    const std::size_t at = info.out.find("Page size:");
    return at == std::string::npos ? "" : info.out.substr(at, info.out.find('\n', at) - at);
}

// What a newspaper asks of the page: the field's size, landscape, the
// description and the author under the title, the solution as a small grid
// after the clues; pieces of a cut grid that say where it goes on; and long
// words hyphenated instead of set a letter a line.
TEST(PrintPdf, TheOptionsANewspaperNeedsAndPiecesThatSayWhereTheGridGoesOn) {
    const testing::TempFolder dir("kaltis_print");
    std::string long_word = lettered_puzzle();
    long_word.replace(long_word.find("$dugo qwx$"), 10, "$" + std::string(70, 'A') + "$");
    const std::string puzzle = dir.put("slova.pzm", long_word);
    for (const char* name : {"velik001.pzm", "velik002.pzm", "velik003.pzm"}) copy_sample(dir, name);
    const std::string velik = dir.path("velik002.pzm");
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int pages;
        std::vector<std::string> in_order;  // texts, one after the other
        std::string size;                     // of the page, by pdfinfo
    };
    const std::vector<Case> cases = {
        {"description and author", {puzzle, "--opis", "--autor", "Petar Peri\u0107"}, 1,
         {" Slova \u010d\u017e\u0161 za probu Petar Peri\u0107 "}, "595 x 842"},
        {"landscape", {puzzle, "--polozeno"}, 1, {" Slova "}, "842 x 595"},
        {"the solution after the clues", {puzzle, "--resenje-na-kraju"}, 1, {" Uspravno ", " Re\u0161enje "}, ""},
        // 70 letters in a column of 87 mm: hyphenated, two lines.
        {"a long word", {puzzle}, 1, {" 2: " + std::string(30, 'A'), "- " + std::string(25, 'A')}, ""},
        {"pieces of a cut grid",
         {velik},
         3,
         {" Deo 1 od 2: kolone 1-20, redovi 1-15. Desno: deo 2 (str. 1). ", " Deo 2 od 2: kolone 21-39, redovi 1-15. "},
         ""},
        {"a field of 4 mm puts the big sample in one piece", {velik, "--polje", "4"}, 2, {" Vodoravno "}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string pdf = dir.path("izlaz.pdf");
        std::filesystem::remove(pdf);
        std::vector<std::string> args = {"pdf"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.insert(args.end(), {"-o", pdf});
        const Finished made = pack(args);
        ASSERT_EQ(made.exit_code, 0) << made.err;
        EXPECT_EQ(pdf_pages(pdf), c.pages);
        const std::string text = pdf_text(pdf);
        std::size_t at = 0;
        for (const std::string& e : c.in_order) {
            const std::size_t found = text.find(e, at);
            EXPECT_NE(found, std::string::npos) << e << " in" << text.substr(0, 3000);
            if (found != std::string::npos) at = found + e.size() - 1;
        }
        if (!c.size.empty()) {
            EXPECT_NE(page_size(pdf).find(c.size), std::string::npos) << page_size(pdf);
        }
        if (std::string(c.what).starts_with("a field")) {
            EXPECT_EQ(text.find(" Deo "), std::string::npos);
        }
    }
    for (const char* size : {"3", "16", "sedam", "5mm"}) {
        const Finished wrong = pack({"pdf", puzzle, "--polje", size, "-o", dir.path("ne.pdf")});
        EXPECT_EQ(wrong.exit_code, 2) << size;
        EXPECT_NE(wrong.err.find("veli\u010dina polja"), std::string::npos) << wrong.err;
        EXPECT_FALSE(std::filesystem::exists(dir.path("ne.pdf")));
    }
}

TEST(PrintPdf, WrongArgumentsAndUnreadablePuzzlesWriteNothing) {
    const testing::TempFolder dir("kaltis_print");
    const std::string puzzle = dir.put("slova.pzm", lettered_puzzle());
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int exit_code;
        std::string message;
    };
    std::filesystem::create_symlink(puzzle, dir.path("veza.pdf"));
    const std::vector<Case> cases = {
        {"no puzzle", {"pdf"}, 2, "Greška: nije zadata ukrštenica"},
        {"an unknown option", {"pdf", puzzle, "--boja"}, 2, "Greška: nepoznata opcija --boja"},
        {"a missing puzzle", {"pdf", dir.path("nema.pzm"), "-o", dir.path("x.pdf")}, 1,
         "Greška: " + dir.path("nema.pzm") + ": Datoteka ukrštenice ne može da se pročita."},
        {"over a puzzle", {"pdf", puzzle, "-o", dir.path("druga.PZM")}, 1,
         "Greška: " + dir.path("druga.PZM") + ": PDF se ne upisuje preko ukrštenice ni arhive."},
        {"over the puzzle through a link", {"pdf", puzzle, "-o", dir.path("veza.pdf")}, 1,
         "Greška: " + dir.path("veza.pdf") + ": PDF se ne upisuje preko ukrštenice ni arhive."},
        {"into a missing folder", {"pdf", puzzle, "-o", dir.path("nema/x.pdf")}, 1,
         "Greška: " + dir.path("nema/x.pdf") + ": PDF ne može da se zapiše."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = testing::folder_tree(dir.root());
        const Finished r = pack(c.args);
        EXPECT_EQ(r.exit_code, c.exit_code);
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
        EXPECT_EQ(testing::folder_tree(dir.root()), before);
    }
    // Without -o the PDF goes beside the puzzle, under its name.
    ASSERT_EQ(pack({"pdf", puzzle}).exit_code, 0);
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"slova.pdf", "slova.pzm", "veza.pdf"}));
}

// The PDF takes the place only of a PDF, or of another regular file when the
// author asks with --zameni; never of a link or a pipe, and the author's
// text is never turned into a PDF without asking.
TEST(PrintPdf, ReplacesOnlyAPdfUnlessAskedAndNeverALinkOrAPipe) {
    const testing::TempFolder dir("kaltis_print");
    const std::string puzzle = dir.put("sedam.pzm", lettered_puzzle());
    const std::string source = dir.put("sedam.txt", "mre\u017ea:\nMAR\n");
    const std::string old_pdf = dir.put("stari.pdf", "%PDF-1.4\nstari\n");
    std::filesystem::create_symlink("stari.pdf", dir.path("veza.pdf"));
    const std::string is_no_pdf = ": datoteka ve\u0107 postoji i nije PDF; zamenjuje se samo uz --zameni.";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        std::string message;  // "" when it writes
    };
    const std::vector<Case> cases = {
        {"over the source", {"pdf", puzzle, "-o", source}, source + is_no_pdf},
        {"beside the puzzle over a text named like it", {"pdf", puzzle}, dir.path("sedam.pdf") + is_no_pdf},
        {"through a link, even when asked", {"pdf", puzzle, "-o", dir.path("veza.pdf"), "--zameni"},
         dir.path("veza.pdf") + ": to je simboli\u010dka veza; kaltis-pack ne pi\u0161e kroz vezu i ne zamenjuje je."},
        {"over an old PDF", {"pdf", puzzle, "-o", old_pdf}, ""},
        {"over the source when asked", {"pdf", puzzle, "-o", source, "--zameni"}, ""},
    };
    dir.put("sedam.pdf", "beleska\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = testing::folder_tree(dir.root());
        const Finished r = pack(c.args);
        if (c.message.empty()) {
            EXPECT_EQ(r.exit_code, 0) << r.err;
            EXPECT_EQ(pdf_pages(c.args[3]), 1);
            EXPECT_EQ(dir.names(), (std::vector<std::string>{"sedam.pdf", "sedam.pzm", "sedam.txt", "stari.pdf", "veza.pdf"}));
        } else {
            EXPECT_EQ(r.exit_code, 1);
            EXPECT_EQ(r.err, "Gre\u0161ka: " + c.message + "\n");
            EXPECT_EQ(testing::folder_tree(dir.root()), before);
        }
    }
    // A named pipe in the PDF's place: refused at once, not opened.
    ASSERT_EQ(::mkfifo(dir.path("cev.pdf").c_str(), 0644), 0);
    const Finished pipe = pack({"pdf", puzzle, "-o", dir.path("cev.pdf"), "--zameni"});
    EXPECT_EQ(pipe.exit_code, 1);
    EXPECT_EQ(pipe.err, "Gre\u0161ka: " + dir.path("cev.pdf") +
                            ": nije obi\u010dna datoteka (cev, ure\u0111aj ili priklju\u010dak); zamenjuje se samo "
                            "obi\u010dna datoteka.\n");
    EXPECT_TRUE(std::filesystem::is_fifo(dir.path("cev.pdf")));
}

void settle() {
    for (int i = 0; i < 5; ++i) QCoreApplication::processEvents();
}

// Ctrl+P as the user types it, into the window that has the keyboard.
void press_ctrl_p() {
    QWindow* target = QGuiApplication::focusWindow();
    ASSERT_NE(target, nullptr) << "no window has the keyboard";
    QTest::sendKeyEvent(QTest::Press, target, Qt::Key_P, QString(QChar(16)), Qt::ControlModifier);
    QTest::sendKeyEvent(QTest::Release, target, Qt::Key_P, QString(QChar(16)), Qt::ControlModifier);
    settle();
}

// The print dialog's place taken by a PDF file, or by a cancel.
class PrintCommand : public ::testing::Test {
protected:
    void SetUp() override {
        platform::set_print_dialog_stand_in([this](QPrinter& printer) {
            ++asked_;
            if (cancel_) return false;
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(QString::fromStdString(pdf_));
            return true;
        });
        testing::program().main_window.activateWindow();
        settle();
    }
    void TearDown() override { platform::set_print_dialog_stand_in({}); }

    void load_velik() {
        for (const char* name : {"velik001.pzm", "velik002.pzm", "velik003.pzm"}) copy_sample(dir_, name);
        ASSERT_TRUE(load_puzzle(testing::program(), LoadRequest{dir_.folder(), "velik001.pzm", {"velik001.pzm", "velik002.pzm", "velik003.pzm"}}));
        focus_entry_box_at_cursor(testing::program());
        settle();
    }

    testing::TempFolder dir_{"kaltis_print"};
    std::string pdf_ = dir_.path("ctrl_p.pdf");
    int asked_ = 0;
    bool cancel_ = false;
};

TEST_F(PrintCommand, BeforeAPuzzleIsLoadedCtrlPDoesNothing) {
    const testing::MessageCatcher catcher;
    press_ctrl_p();
    EXPECT_EQ(asked_, 0);
    EXPECT_TRUE(dir_.names().empty());
    EXPECT_EQ(catcher.count(), 0);
}

TEST_F(PrintCommand, CtrlPPrintsTheLoadedPuzzleAsThePdfCommandDrawsIt) {
    load_velik();
    const testing::MessageCatcher catcher;
    press_ctrl_p();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(catcher.count(), 0) << catcher.text().toStdString();
    ASSERT_EQ(pdf_pages(pdf_), 3);
    const std::string tool_pdf = dir_.path("tool.pdf");
    ASSERT_EQ(pack({"pdf", dir_.path("velik001.pzm"), "-o", tool_pdf}).exit_code, 0);
    EXPECT_EQ(pdf_text(pdf_), pdf_text(tool_pdf));
}

TEST_F(PrintCommand, CtrlPPrintsInTheScriptThePlayerShows) {
    { LetterChoices chosen = testing::program().game.choices(); chosen.script = Script::Cyrillic; testing::program().game.set_choices(chosen); }
    load_velik();
    press_ctrl_p();
    const std::string text = pdf_text(pdf_);
    // The sample's Lj is one letter, in the pane and on paper.
    EXPECT_NE(text.find(" Водоравно 1: ОБРАДИВО ПОЉЕ "), std::string::npos) << text.substr(0, 400);
}

TEST_F(PrintCommand, ACancelledDialogPrintsNothing) {
    load_velik();
    cancel_ = true;
    const auto before = testing::folder_tree(dir_.root());
    press_ctrl_p();
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(testing::folder_tree(dir_.root()), before);
}

}  // namespace
}  // namespace kaltis
