/*
 * Compares whole message strings, so a single changed sign or a misplaced file name fails a test.
 * An error is built by hand as a reason plus an optional detail, and goes straight to the function
 * that words it; no file is opened or written. load_message and not_saved_message answer in
 * YU-ASCII, while the functions ending in _utf8 give the same kind of text with real letters.
 */
#include "app/files/messages.h"
#include "core/solving/letters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kaltis {
namespace {

struct LoadMessageCase {
    Error<LoadError> error;
    std::string message;
};

// The texts the user reads (YU-ASCII), one per reason.
TEST(Messages, EveryLoadErrorHasItsOwnText) {
    // LineTooLong carries a file name and a line number in one string. "a:b.pzm:2" must come out
    // as a:b.pzm and red 2, so the split belongs at the last colon, not the first.
    const std::vector<LoadMessageCase> cases = {
        {{LoadError::NoExtension}, "Ime datoteke nema ekstenziju."},
        {{LoadError::NoContinuation}, "Nijedan nastavak ukr{tenice nije prona|en."},
        {{LoadError::Unreadable}, "Datoteka ukr{tenice ne mo`e da se pro~ita."},
        {{LoadError::ContinuationUnreadable, "krsta002.pzm"}, "Nastavak ukr{tenice ne mo`e da se pro~ita: krsta002.pzm"},
        {{LoadError::IncompleteHeader}, "Zaglavlje datoteke ukr{tenice nije potpuno."},
        {{LoadError::BadDimensions}, "Dimenzije ukr{tenice u zaglavlju nisu ispravne."},
        {{LoadError::TooLarge}, "Ukr{tenica je prevelika: najvi{e 16383 polja."},
        {{LoadError::TooManyWords}, "Ukr{tenica ima previ{e re~i za svoju veli~inu."},
        {{LoadError::NoWordInWindow}, "U prozoru ukr{tenice nema nijedne re~i."},
        {{LoadError::BlockFileMissing, "moja.pzm"},
         "Nije prona|ena datoteka moja.pzm: ime ukr{tenice se ~ita do prve ta~ke u imenu datoteke."},
        {{LoadError::FileTooLarge, "golema.pzm"},
         "Datoteka golema.pzm nije ukr{tenica: ve}a je od najve}e mogu}e ukr{tenice."},
        {{LoadError::LineTooLong, "a:b.pzm:2"}, "Datoteka a:b.pzm nije ukr{tenica: red 2 je du`i nego {to ukr{tenica dopu{ta."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(load_message(c.error), c.message);
    }
}

// The log is read as UTF-8: the same words in letters, the file names as
// the file system has them.
TEST(Messages, TheLogsFormOfAMessageIsInLetters) {
    EXPECT_EQ(load_message_utf8({LoadError::Unreadable}), "Datoteka ukrštenice ne može da se pročita.");
    // The brace in the file name must survive while the words around it are converted. Converting
    // the finished sentence would turn đak{002.pzm into đakš002.pzm.
    EXPECT_EQ(load_message_utf8({LoadError::ContinuationUnreadable, "đak{002.pzm"}),
              "Nastavak ukrštenice ne može da se pročita: đak{002.pzm");
    EXPECT_EQ(load_message_utf8({LoadError::NoContinuation}), "Nijedan nastavak ukrštenice nije pronađen.");
    EXPECT_EQ(save_reason_utf8({SaveError::Vanished, "/u/a.pzm"}), "datoteka više ne postoji");
    // Ten signs become letters in this order, capitals first; Q, W and X have no counterpart here
    // and pass through.
    EXPECT_EQ(words_in_utf8("[\\]^@{|}~`QWX"), "ŠĐĆČŽšđćčžQWX");
}

TEST(Messages, NotSavedNamesEachFileWithoutItsFolderAndWhy) {
    // The third path has no folder, so cutting at the last slash must also cope with a path that
    // has none.
    const std::vector<SaveFailure> failed = {
        {SaveError::TemporaryNameTaken, "/u/kvarr001.pzm"},
        {SaveError::DiskFull, "/u/kvarr002.pzm"},
        {SaveError::Other, "kvarr003.pzm"},
    };
    EXPECT_EQ(not_saved_message(failed),
              "Nije snimljeno:\n"
              "kvarr001.pzm (ime privremene datoteke kvarr001.pzt je zauzeto)\n"
              "kvarr002.pzm (disk je pun)\n"
              "kvarr003.pzm (gre{ka pri pisanju na disk)");
}

}  // namespace
}  // namespace kaltis
