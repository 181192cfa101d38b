/*
 * Copies the first size bytes of one descriptor to the same offsets of another. copyFileData wraps
 * copyData, which tries a clone of the whole file, then has a Copier move either the full range or
 * just the data extents between holes. The CopyWorker passed in carries what failed on earlier
 * files, so a thread should hand the same one to each call. Nothing is written for a hole, so the
 * target must hold no old bytes there.
 */
#include "platform/posix_copy_data.h"

#include "platform/posix_write_behind.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace quillfen::posix {

namespace {

constexpr std::size_t kChunk = std::size_t(8) << 20;      // between two looks at Cancel
constexpr std::size_t kBufferSize = std::size_t(1) << 20; // the read/write fallback
// Negative, so it cannot be mistaken for an errno value, which is positive.
constexpr int kSourceShrunk = -2; // within this file only: copyFileData says it in its type

int writeAll(int fd, const char* data, std::size_t n, std::uint64_t at) {
    while (n > 0) {
        const ssize_t w = ::pwrite(fd, data, n, off_t(at));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write that makes no progress would otherwise repeat forever.
        if (w == 0)
            return EIO;
        data += w;
        n -= std::size_t(w);
        at += std::uint64_t(w);
    }
    return 0;
}

class Copier {
public:
    Copier(int in, int out, CopyWorker& w, const CopyHooks& hooks)
        : in_(in), out_(out), w_(w), hooks_(hooks) {}

    int copyRange(std::uint64_t from, std::uint64_t end) {
        while (from < end) {
            if (hooks_.cancelled())
                return ECANCELED;
            const std::size_t chunk = std::size_t(std::min<std::uint64_t>(end - from, kChunk));
            ssize_t n = -1;
            if (w_.useCopyFileRange) {
                // Explicit offsets leave both descriptors' own positions out of it, so the lseek
                // calls in copyData cannot disturb a copy.
                loff_t inOff = loff_t(from), outOff = loff_t(from);
                n = ::copy_file_range(in_, &inOff, out_, &outOff, chunk, 0);
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    if (errno != EXDEV && errno != EINVAL && errno != ENOSYS &&
                        errno != EOPNOTSUPP && errno != EBADF && errno != ETXTBSY)
                        return errno;
                    // Control falls into the read below for the same offset, so no byte is
                    // skipped, and later files of this worker start there.
                    w_.useCopyFileRange = false; // the file systems cannot do it: plain reads
                }
            }
            if (!w_.useCopyFileRange) {
                if (w_.buffer.empty())
                    w_.buffer.resize(kBufferSize);
                n = ::pread(in_, w_.buffer.data(), std::min(chunk, w_.buffer.size()), off_t(from));
                if (n < 0) {
                    if (errno == EINTR)
                        continue;
                    return errno;
                }
                if (n > 0)
                    if (const int err = writeAll(out_, w_.buffer.data(), std::size_t(n), from))
                        return err;
            }
            // Reached from both paths: zero bytes before end means the source is now shorter than
            // the size the caller gave.
            if (n == 0)
                return kSourceShrunk;
            wroteOut(from, std::uint64_t(n));
            // Advances by what was really moved: 20 MiB takes steps of 8, 8 and 4 when each call
            // moves its whole chunk, more when calls fall short.
            from += std::uint64_t(n);
            hooks_.copied(std::uint64_t(n));
        }
        return 0;
    }

private:
    void wroteOut(std::uint64_t from, std::uint64_t n) {
        if (hooks_.writeBehind)
            behind_.wrote(from, n);
    }

    const int in_, out_;
    CopyWorker& w_;
    const CopyHooks& hooks_;
    // Must stay declared after out_, which initialises it.
    WriteBehind behind_{out_};
};

} // namespace

static int copyData(int in, int out, std::uint64_t size, bool mayHaveHoles, CopyWorker& w,
                    const CopyHooks& hooks) {
    if (size == 0)
        return 0;
    if (hooks.cancelled())
        return ECANCELED;
    if (w.tryClone) {
        if (::ioctl(out, FICLONE, in) == 0) {
            hooks.copied(size);
            return 0;
        }
        // These say the file systems cannot share data; this thread stops asking.
        if (errno == EOPNOTSUPP || errno == ENOTTY || errno == EXDEV || errno == EINVAL ||
            errno == ENOSYS)
            w.tryClone = false;
    }
    Copier copier(in, out, w, hooks);
    if (!mayHaveHoles)
        return copier.copyRange(0, size);
    std::uint64_t pos = 0;
    while (pos < size) {
        if (hooks.cancelled())
            return ECANCELED;
        off_t data = ::lseek(in, off_t(pos), SEEK_DATA);
        if (data < 0) {
            if (errno == ENXIO)
                break; // only a hole is left
            // Holes cannot be asked about here, so everything from pos on is copied as data.
            data = off_t(pos);
        }
        if (std::uint64_t(data) >= size)
            break;
        off_t end = ::lseek(in, data, SEEK_HOLE);
        // Without a usable end the rest counts as data; the clamp also keeps a source that has
        // grown from being copied past size.
        if (end < 0 || std::uint64_t(end) > size || end <= data)
            end = off_t(size);
        // A skipped hole counts as progress, so the reported bytes still add up to size.
        hooks.copied(std::uint64_t(data) - pos);
        if (const int err = copier.copyRange(std::uint64_t(data), std::uint64_t(end)))
            return err;
        pos = std::uint64_t(end);
    }
    // Tells a loop that ran to the end from one left early at a final hole: with size 100 and data
    // only in 0 to 60, pos is 60 here.
    if (pos >= size)
        return 0;
    hooks.copied(size - pos); // a hole at the end: the size alone makes it
    return ::ftruncate(out, off_t(size)) == 0 ? 0 : errno;
}

CopyEnd copyFileData(int in, int out, std::uint64_t size, bool mayHaveHoles, CopyWorker& worker,
                     const CopyHooks& hooks) {
    const int err = copyData(in, out, size, mayHaveHoles, worker, hooks);
    if (err == kSourceShrunk)
        return {0, true};
    return {err, false};
}

} // namespace quillfen::posix
