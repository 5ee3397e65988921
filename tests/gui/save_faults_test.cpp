// "&Snimi" when a file cannot be saved: the message says which file and why,
// and the file keeps its old content. Pressed as a user would, on a puzzle
// loaded through the real loader.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <map>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "../support/message_catcher.h"
#include "../support/puzzle_fixture.h"
#include "../support/temp_folder.h"
#include "../support/startup_state.h"
#include "app/files/load_puzzle.h"
#include "app/program.h"
#include "app/view/main_window.h"
#include "core/model/field_rules.h"
#include "core/model/puzzle_model.h"

namespace kaltis {
namespace {

// Two stacked continuations of 3 x 2; each row starts an across word.
std::string continuation(char first_letter) { return testing::stacked_continuation(first_letter, "rec, opis"); }

const char* const first_file = "kvarr001.pzm";
const char* const second_file = "kvarr002.pzm";

// The two files loaded, with letters entered in both, in a folder of their own.
class LoadedPuzzle {
public:
    LoadedPuzzle() {
        put(first_file, continuation('A'));
        put(second_file, continuation('K'));
        EXPECT_TRUE(load_puzzle(testing::program(), LoadRequest{dir_.folder(), first_file, {first_file, second_file}}));
        EXPECT_EQ(testing::program().game.model().grid_rows(), 4);
        testing::program().game.edit_model([&](PuzzleModel& model) { set_entered_letter(model.grid.field_code(2, 1), 'X'); });
        testing::program().game.edit_model([&](PuzzleModel& model) { set_entered_letter(model.grid.field_code(2, 3), 'X'); });
    }
    ~LoadedPuzzle() { ::chmod(folder().c_str(), 0700); }
    LoadedPuzzle(const LoadedPuzzle&) = delete;
    LoadedPuzzle& operator=(const LoadedPuzzle&) = delete;

    std::string folder() const { return dir_.root().string(); }
    std::string path(const std::string& name) const { return dir_.path(name); }
    void put(const std::string& name, const std::string& bytes) const { dir_.put(name, bytes); }
    // Every entry of the folder with what it holds.
    std::map<QString, QByteArray> entries() const {
        std::map<QString, QByteArray> all;
        const QDir dir(QString::fromStdString(folder()));
        for (const QString& name : dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            QFile file(dir.filePath(name));
            const QFileInfo info(file);
            all[name] = info.isFile() && !info.isSymLink() && file.open(QIODevice::ReadOnly) ? file.readAll()
                                                                                            : QByteArray("(no file)");
        }
        return all;
    }

private:
    testing::TempFolder dir_;
};

void press_snimi() { QTest::mouseClick(testing::program().main_window.command_button(Command::Save), Qt::LeftButton); }

struct FaultCase {
    const char* name;
    std::function<void(const LoadedPuzzle&)> fault;
    const char* message;  // as the user reads it
};

// Whatever the fault, the second file keeps its old content, nothing is left
// behind, and the message names the file with its reason.
TEST(SaveFaults, TheMessageSaysWhyAFileWasNotSaved) {
    const std::vector<FaultCase> cases = {
        {"deleted after loading", [](const LoadedPuzzle& t) { ::unlink(t.path(second_file).c_str()); },
         "Nije snimljeno:\nkvarr002.pzm (datoteka više ne postoji)"},
        {"made read-only", [](const LoadedPuzzle& t) { ::chmod(t.path(second_file).c_str(), 0444); },
         "Nije snimljeno:\nkvarr002.pzm (nema dozvole za pisanje u datoteku)"},
        {"replaced by a pipe",
         [](const LoadedPuzzle& t) {
             ::unlink(t.path(second_file).c_str());
             ::mkfifo(t.path(second_file).c_str(), 0644);
         },
         "Nije snimljeno:\nkvarr002.pzm (nije obična datoteka)"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        const LoadedPuzzle t;
        c.fault(t);
        std::map<QString, QByteArray> before = t.entries();
        testing::MessageCatcher catcher;
        press_snimi();
        EXPECT_EQ(catcher.text().toStdString(), c.message);
        std::map<QString, QByteArray> after = t.entries();
        EXPECT_NE(after[first_file], before[first_file]) << "the first file was not saved";
        before.erase(first_file);
        after.erase(first_file);
        EXPECT_TRUE(before == after) << "the failed save changed the folder";
    }
}

// What another program left under the temporary name of a file does not
// stop Snimi: both files are saved without a word, and the link, its target
// and the folder stay as they were.
TEST(SaveFaults, ALinkOrAFolderUnderTheTemporaryNameDoesNotStopSnimi) {
    const LoadedPuzzle t;
    t.put("cilj.txt", "tu");
    ASSERT_EQ(::symlink("cilj.txt", t.path("kvarr001.pzt").c_str()), 0);
    ASSERT_EQ(::mkdir(t.path("kvarr002.pzt").c_str(), 0755), 0);
    std::map<QString, QByteArray> before = t.entries();
    testing::MessageCatcher catcher;
    press_snimi();
    EXPECT_EQ(catcher.text().toStdString(), "");
    std::map<QString, QByteArray> after = t.entries();
    for (const char* name : {first_file, second_file}) {
        EXPECT_NE(after[name], before[name]) << name << " was not saved";
        EXPECT_TRUE(after[name].contains("X$0$0$000")) << name;
        before.erase(name);
        after.erase(name);
    }
    EXPECT_TRUE(before == after) << "the save changed something else in the folder";
    EXPECT_EQ(testing::read_file(t.path("cilj.txt")), "tu");
}

TEST(SaveFaults, AReadOnlyFolderIsNamedForEveryFile) {
    const LoadedPuzzle t;
    const std::map<QString, QByteArray> before = t.entries();
    ASSERT_EQ(::chmod(t.folder().c_str(), 0555), 0);
    testing::MessageCatcher catcher;
    press_snimi();
    EXPECT_EQ(catcher.text().toStdString(),
              "Nije snimljeno:\nkvarr001.pzm (nema dozvole za pisanje u fasciklu)\n"
              "kvarr002.pzm (nema dozvole za pisanje u fasciklu)");
    EXPECT_TRUE(t.entries() == before);
}

// Another program holds the lock a save takes (that of the puzzle's folder)
// for longer than a save waits.
TEST(SaveFaults, AFileAnotherProgramIsSavingIsLeftToIt) {
    const LoadedPuzzle t;
    const int other = ::open(t.folder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    const std::map<QString, QByteArray> before = t.entries();
    testing::MessageCatcher catcher;
    press_snimi();
    ::close(other);
    EXPECT_EQ(catcher.text().toStdString(),
              "Nije snimljeno:\nkvarr001.pzm (datoteku trenutno snima drugi program)\n"
              "kvarr002.pzm (datoteku trenutno snima drugi program)");
    EXPECT_TRUE(t.entries() == before);
}

// Under a file-size limit (`ulimit -f`) the kernel stops a write that grows a
// file too far with SIGXFSZ, which ends a process that has not set it aside.
// The program, as started, must instead see the failed write and report it.
TEST(SaveFaults, AFileSizeLimitFailsTheSaveWithAMessageInsteadOfEndingTheProgram) {
    const LoadedPuzzle t;
    const std::map<QString, QByteArray> before = t.entries();
    QProcess probe;
    probe.start(KALTIS_SAVE_PROBE, {QString::fromStdString(t.folder()), first_file, second_file, "64"});
    ASSERT_TRUE(probe.waitForFinished(30000));
    ASSERT_EQ(probe.exitStatus(), QProcess::NormalExit) << "the program was ended by a signal";
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_EQ(probe.readAllStandardOutput().toStdString(),
              "Nije snimljeno:\nkvarr001.pzm (prekoračena je dozvoljena veličina datoteke)\n"
              "kvarr002.pzm (prekoračena je dozvoljena veličina datoteke)");
    EXPECT_TRUE(t.entries() == before) << "a file changed or a temporary file was left";
}

}  // namespace
}  // namespace kaltis
