#include "app/files/messages.h"

namespace kaltis {

namespace {

std::string file_name_of(const std::string& path) {
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

std::string load_message(const Error<LoadError>& error) {
    switch (error.code) {
        case LoadError::NoExtension:
            return "Ime datoteke nema ekstenziju.";
        case LoadError::NoContinuation:
            return "Nijedan nastavak ukr{tenice nije prona|en.";
        case LoadError::Unreadable:
            return "Datoteka ukr{tenice ne mo`e da se pro~ita.";
        case LoadError::ContinuationUnreadable:
            return "Nastavak ukr{tenice ne mo`e da se pro~ita: " + error.detail;
        case LoadError::IncompleteHeader:
            return "Zaglavlje datoteke ukr{tenice nije potpuno.";
        case LoadError::BadDimensions:
            return "Dimenzije ukr{tenice u zaglavlju nisu ispravne.";
        case LoadError::TooLarge:
            return "Ukr{tenica je prevelika: najvi{e 16383 polja.";
        case LoadError::TooManyWords:
            return "Ukr{tenica ima previ{e re~i za svoju veli~inu.";
        case LoadError::NoWordInWindow:
            return "U prozoru ukr{tenice nema nijedne re~i.";
        case LoadError::BlockFileMissing:
            return "Nije prona|ena datoteka " + error.detail +
                   ": ime ukr{tenice se ~ita do prve ta~ke u imenu datoteke.";
    }
    return "Datoteka ukr{tenice ne mo`e da se pro~ita.";
}

// What the user can do something about.
std::string save_reason(const SaveFailure& failure) {
    switch (failure.code) {
        case SaveError::Busy:
            return "datoteku trenutno snima drugi program";
        case SaveError::Vanished:
            return "datoteka vi{e ne postoji";
        case SaveError::NotRegularFile:
            return "nije obi~na datoteka";
        case SaveError::TemporaryNameTaken:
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
    return "gre{ka pri pisanju na disk";
}

std::string not_saved_message(const std::vector<SaveFailure>& failed) {
    std::string text = "Nije snimljeno:";
    for (const SaveFailure& failure : failed) text += "\n" + file_name_of(failure.detail) + " (" + save_reason(failure) + ")";
    return text;
}

std::string not_printed_message() { return "Ukr{tenica nije od{tampana: {tampa~ nije primio strane."; }

}  // namespace kaltis
