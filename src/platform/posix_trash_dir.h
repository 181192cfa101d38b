// One volume's freedesktop.org trash, opened for the files of one directory: the home
// trash when the directory is on its volume, else the volume's own $topdir/.Trash/$uid or
// $topdir/.Trash-$uid. A file goes in by a rename within its volume.
#pragma once

#include "platform/operation_record.h"
#include "platform/posix_descriptor.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>

namespace quillfen::posix {

class TrashDir {
public:
    // For the files of the directory open as `dirFd`; `dirPath` names it where /proc
    // cannot.
    TrashDir(int dirFd, const std::string& dirPath);

    // Why this volume's files cannot go to a trash; empty when they can.
    const std::string& unusable() const { return unusable_; }

    // Writes the info (naming `originalPath`, whose last part names the entry in the
    // trash) first, then renames the entry `name` of `dirFd` into files/. 0, or the error;
    // nothing is left behind on an error.
    int put(int dirFd, const std::string& name, const std::string& originalPath, TrashEntry& entry);

    // The same in two steps, so that the info can be written while the file is not yet
    // ready to go. Reserved with `flushLater`, the info is only on its way to the disk
    // (its descriptor kept) until flush(), so that its flush joins those the caller waits
    // for anyway; fill() flushes it first where nobody did.
    struct Reservation {
        std::string name; // the entry's name in files/, its info written; empty: none
        int attempt = 0;
        std::string originalPath;
        Fd info; // open while the info still needs its flush
    };
    int reserve(const std::string& originalPath, Reservation& out, bool flushLater = false);
    int flush(Reservation& r); // 0, or the error (the reservation is then released)
    int fill(Reservation& r, int dirFd, const std::string& name, TrashEntry& entry);
    void release(const Reservation& r); // forgets an unfilled reservation's info
    // Renames an entry that `put` made back to `name` of `dirFd`, never over another file,
    // and forgets its info. 0, or the error (EEXIST: the name is taken; it stays in the
    // trash).
    int giveBack(const TrashEntry& entry, int dirFd, const std::string& name);
    // The bytes the trash's files hold, counted over at most `limit` entries (a directory
    // in it counts by its own size only).
    std::uint64_t bytesHeld(std::size_t limit = 100000) const;

private:
    bool openHome(const struct stat& dir);
    void openTopDirectory(const std::string& topdir);
    bool openIn(int parentFd, const std::string& name, bool create);
    int writeInfo(const std::string& trashName, const std::string& originalPath, Fd* unflushed);

    std::string unusable_;
    std::string root_;   // the trash directory, holding files/ and info/
    std::string topdir_; // the Path of an info is relative to it; empty for the home trash
    Fd files_, info_;
};

// The percent-encoded path of a trash info: bytes other than letters, digits and "/-_.~"
// as %XX.
std::string trashInfoPath(const std::string& path);

} // namespace quillfen::posix
