/*
 * Puts the error codes of loading and saving into Serbian sentences for message boxes and the log.
 * Load messages come from one template that is given the spelling as a function, so the stored and
 * the UTF-8 text cannot drift apart. Save reasons are written in stored form, which the UTF-8
 * variant converts and the list of unsaved files puts in parentheses. The functions keep no state
 * and can be called in any order.
 */
#include "app/files/messages.h"

#include <string_view>

#include "core/solving/letters.h"

namespace kaltis {

namespace {

// A path without a slash comes back whole; one that ends in a slash gives an empty name.
std::string file_name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The message in the program's words, which `words` spells (stored YU-ASCII
// or UTF-8 letters); details are file names, kept as the file system's bytes.
template <typename Words>
std::string load_message_in(const Error<LoadError>& error, Words words) {
    // Only the fixed text goes through words; error.detail is appended as it is, since a "{" in a
    // file name is a real brace and not a stored letter.
    switch (error.code) {
        case LoadError::NoExtension:
            return words("Ime datoteke nema ekstenziju.");
        case LoadError::NoContinuation:
            return words("Nijedan nastavak ukr{tenice nije prona|en.");
        case LoadError::Unreadable:
            return words("Datoteka ukr{tenice ne mo`e da se pro~ita.");
        case LoadError::ContinuationUnreadable:
            return words("Nastavak ukr{tenice ne mo`e da se pro~ita: ") + error.detail;
        case LoadError::IncompleteHeader:
            return words("Zaglavlje datoteke ukr{tenice nije potpuno.");
        case LoadError::BadDimensions:
            return words("Dimenzije ukr{tenice u zaglavlju nisu ispravne.");
        case LoadError::TooLarge:
            return words("Ukr{tenica je prevelika: najvi{e 16383 polja.");
        case LoadError::TooManyWords:
            return words("Ukr{tenica ima previ{e re~i za svoju veli~inu.");
        case LoadError::NoWordInWindow:
            return words("U prozoru ukr{tenice nema nijedne re~i.");
        case LoadError::BlockFileMissing:
            return words("Nije prona|ena datoteka ") + error.detail +
                   words(": ime ukr{tenice se ~ita do prve ta~ke u imenu datoteke.");
        case LoadError::FileTooLarge:
            return words("Datoteka ") + error.detail + words(" nije ukr{tenica: ve}a je od najve}e mogu}e ukr{tenice.");
        case LoadError::LineTooLong: {
            // "name:line"; the name may hold a ":" itself, the number does not.
            const auto colon = error.detail.rfind(':');
            // "a:b.pzm:12" splits into "a:b.pzm" and "12". A detail without a colon is taken whole
            // as the name, and the line number stays empty.
            const std::string name = colon == std::string::npos ? error.detail : error.detail.substr(0, colon);
            const std::string line = colon == std::string::npos ? std::string() : error.detail.substr(colon + 1);
            return words("Datoteka ") + name + words(" nije ukr{tenica: red ") + line +
                   words(" je du`i nego {to ukr{tenica dopu{ta.");
        }
    }
    // Reached only by a code that has no case above, so that the function still returns a message.
    return words("Datoteka ukr{tenice ne mo`e da se pro~ita.");
}

// The spelling that changes nothing, the counterpart of words_in_utf8 for load_message_in.
std::string stored(std::string_view words) { return std::string(words); }

}  // namespace

std::string load_message(const Error<LoadError>& error) { return load_message_in(error, stored); }

std::string load_message_utf8(const Error<LoadError>& error) { return load_message_in(error, words_in_utf8); }

// What the user can do something about.
std::string save_reason(const SaveFailure& failure) {
    // The reasons are fragments without a capital or full stop, because not_saved_message sets
    // them in parentheses after a file name.
    switch (failure.code) {
        case SaveError::Busy:
            return "datoteku trenutno snima drugi program";
        case SaveError::Vanished:
            return "datoteka vi{e ne postoji";
        case SaveError::NotRegularFile:
            return "nije obi~na datoteka";
        case SaveError::TemporaryNameTaken:
            // failure.detail is the path of the file being saved; the temporary name is derived
            // from it and shown without its folder.
            return "ime privremene datoteke " + file_name_of(temporary_file_name(failure.detail)) + " je zauzeto";
        case SaveError::NoFilePermission:
            return "nema dozvole za pisanje u datoteku";
        case SaveError::NoFolderPermission:
            return "nema dozvole za pisanje u fasciklu";
        case SaveError::DiskFull:
            return "disk je pun";
        case SaveError::FileSizeLimit:
            return "prekora~ena je dozvoljena veli~ina datoteke";
        case SaveError::IncompleteHeader:
            return "zaglavlje datoteke je nepotpuno";
        case SaveError::Other:
            break;
    }
    // The general reason, for Other and for a code without a case.
    return "gre{ka pri pisanju na disk";
}

std::string save_reason_utf8(const SaveFailure& failure) { return words_in_utf8(save_reason(failure)); }

// A full disk on "/p/a.pzm" gives the heading and then "a.pzm (disk je pun)" on its own line. The
// line break goes before each entry, so the text has none at its end; an empty list gives the
// heading alone.
std::string not_saved_message(const std::vector<SaveFailure>& failed) {
    std::string text = "Nije snimljeno:";
    for (const SaveFailure& failure : failed) text += "\n" + file_name_of(failure.detail) + " (" + save_reason(failure) + ")";
    return text;
}

std::string not_printed_message() { return "Ukr{tenica nije od{tampana: {tampa~ nije primio strane."; }

}  // namespace kaltis
