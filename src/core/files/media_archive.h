#pragma once
// The media archive: the ".pzd" file beside each puzzle or continuation file
// holds its media items in whole 1000-byte slots padded with "0" bytes; the
// index (header line 1 of that file) names the items and gives their sizes:
//
//   first-field "/" name1 "/" size1 "/" name2 "/" size2 ...
//
// Extraction copies one item into a file of the item's own name in the folder
// the program keeps for these copies. A media name comes from the puzzle file,
// so it must be one plain file name (`is_safe_media_name`); a name already
// taken in that folder by a file the program did not write is never replaced
// or deleted: the copy then goes into a fresh subfolder, under the same name.
//
// A copy is held by an exclusive flock for as long as the program shows it,
// so a copy whose lock can be taken is one no running program shows: at
// start-up such copies, left by a run that was killed, are removed
// (`remove_stale_media_copies`), and those another running program shows
// stay.

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/file_descriptor.h"
#include "core/model/puzzle_model.h"

namespace kaltis {

inline constexpr std::uint64_t media_block_size = 1000;

// A plain file name: not empty, at most 255 bytes, not "." and without "..",
// "/", "\\", ":" or control bytes (0x00-0x1F, 0x7F).
bool is_safe_media_name(std::string_view name);

// A size field: the decimal digits at its start once blanks around it are
// removed; 0 when it does not start with a digit. Very large values saturate.
std::uint64_t media_size_value(std::string_view field);

// size rounded up to whole blocks (saturating).
std::uint64_t media_slot_size(std::uint64_t size);

struct MediaSlot {
    std::uint64_t offset = 0;  // where the item's slot begins
    std::uint64_t size = 0;    // the item's size from the index
};

struct MediaIndexItem {
    std::string name;
    MediaSlot slot;
};

// Every item of the index in order (the name fields 2, 4, 6 ... with the size
// field after each; a trailing "/" gives one last item with an empty name).
std::vector<MediaIndexItem> media_index_items(std::string_view index);

// The item named exactly `name`: the first equal name field counts. Nothing
// when no name field equals it.
std::optional<MediaSlot> find_media_slot(std::string_view index, std::string_view name);

// The continuation (1-based) whose block holds field (col, row); nothing when
// the field lies outside every block.
std::optional<Integer> media_continuation(const PuzzleModel& model, Integer col, Integer row);

// The archive of continuation k as it is spelled on disk: the continuation
// file's path with its extension replaced by ".pzd", matched in that folder
// without regard to case. Nothing when the continuation is missing or has no
// archive.
std::optional<std::string> media_archive_path(const PuzzleModel& model, Integer k);

// The kinds of media item a clue can name.
enum class MediaKind { None, Picture, Text, Wave, Midi, Video, Other };

// The kind of media a name stands for: its last three characters, blanks
// removed, without regard to case ("bmp", "txt", "wav", "mid", "avi"; Other
// for anything else).
MediaKind media_kind(std::string_view name);

// How an item was read out of an archive stream.
struct MediaRead {
    bool found = false;            // the data start lies inside the archive
    std::uint64_t data_start = 0;  // offset of the item's first byte
    std::uint64_t copied = 0;      // bytes written to the output
    bool truncated = false;        // the archive ended before `size` bytes
    bool write_failed = false;
};

// Finds the item's first byte by skipping "0" bytes from three bytes before
// its slot (from the first byte of the archive for the first slot), never
// past the end of the archive, then copies up to `slot.size` bytes to `out`
// through a 1000-byte buffer. Nothing is written when the scan reaches the
// end of the archive.
MediaRead read_media_item(std::istream& archive, const MediaSlot& slot, std::ostream& out);

// Which file an entry is, so that a file put in its place is told apart.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A copy the program wrote itself, so that exactly that can be deleted again.
// The folder it was written in stays open with it: the copy is found and
// deleted through that handle, so a folder renamed away and replaced (by a
// link or another folder) under the same name while the copy is shown does
// not redirect the deletion, and a file that is not the one written is never
// deleted.
struct MediaCopy {
    std::string path;    // the file written, by the name it had; "" when there is none
    std::string folder;  // the fresh subfolder made for it, else ""

    bool none() const { return path.empty(); }

    // The path to open the copy by (the media player needs one): through the
    // open folder handle itself (/proc/self/fd), so it leads to the folder
    // the copy was written in however its name has been reused since. Where
    // that is not available, `path`, but only while it still leads to the
    // copy. "" when neither reaches the file that was written.
    std::string open_path() const;

    // Where the copy lies: the folder handle, the name in it and which file it is.
    FileDescriptor holder;
    std::string name;
    FileIdentity file;
    // The copy folder itself, with the name and identity of the fresh
    // subfolder in it, when the copy went one level down.
    FileDescriptor copy_folder;
    std::string subfolder_name;
    FileIdentity subfolder;
    // Open on the copy with an exclusive flock on it while the copy lives:
    // that marks it as shown by a running program.
    FileDescriptor lock;
};

enum class MediaError {
    none,
    unsafe_name,      // the media name is not a plain file name
    no_word,          // the selected word's first field is in no continuation
    not_in_index,     // the continuation's index does not name the item
    no_archive,       // the continuation is missing or has no readable archive
    beyond_end,       // the index points at or past the end of the archive
    cannot_write,     // the copy could not be created or written
    unsafe_folder,    // the copy folder is a link, not a folder, or not the user's
};

// What went wrong, in a few words for the log.
std::string_view media_error_text(MediaError error);

struct MediaResult {
    MediaError error = MediaError::none;
    MediaCopy copy;          // set only when error is none
    bool truncated = false;  // the archive ended inside the item: the copy is short
};

// Copies the item of an archive into copy_folder under media_name (see the
// rule at the top of this file). The name is checked here as well. The copy
// folder is made with mode 0700 when it is missing; it is used only when it
// is a real folder (not a link) owned by the user, and its mode is brought
// back to 0700 when it was found open to others.
MediaResult copy_media_item(const std::string& archive_path, const MediaSlot& slot,
                            const std::string& media_name, const std::string& copy_folder);

// The media item `media_name` of the selected word: the archive and index of
// the continuation holding the word's first field (highlight.col1,
// highlight.row1), copied into copy_folder. Nothing is written on an error.
// Delete the previous copy first: while it is there its name counts as taken.
MediaResult extract_media(const PuzzleModel& model, const std::string& media_name,
                          const std::string& copy_folder);

// What a start-up sweep of the copy folder did.
struct StaleCopies {
    int removed = 0;         // copies and empty copy subfolders removed
    int in_use = 0;          // copies another running program holds
    bool refused = false;    // the folder is a link, not the user's or open to others: left alone
};

// Removes what runs of the program that were killed left in copy_folder:
// each regular file of the user's with a plain media name, mode 0600 (every
// copy is made so) and one link, whose flock can be taken, at its top and in the "kaltis_kopija_N"
// subfolders the program makes, and those subfolders once empty. Only
// inside a real folder of the user's own with mode 0700, never following a
// link, all through the folder's handle; a copy another program is just
// creating is never seen (creating holds a shared flock on the folder, the
// sweep an exclusive one, waits up to sweep_lock_wait for it and skips the
// sweep when it still cannot have it). A missing folder is nothing to do.
StaleCopies remove_stale_media_copies(const std::string& copy_folder);
inline constexpr std::chrono::milliseconds sweep_lock_wait{2000};

// Deletes the copy and the subfolder made for it (when that is empty), a
// failure being ignored, and clears the record. Only the very file and
// subfolder that were made are deleted, from the folder they were made in.
// An empty record does nothing.
void delete_media_copy(MediaCopy& copy);

}  // namespace kaltis
