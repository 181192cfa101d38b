// The files of one side as read from its directory, kept compact: the names live in one
// byte arena, each entry holds only what the cells and the file operations need.
#pragma once

#include "compare/dostime.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace quillfen {

namespace detail {

// A growing array of plain values kept with realloc, which moves a large block by
// remapping its pages rather than copying them: a listing of a million files never needs
// room for two copies of itself while it grows.
template <class T> class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    PlainArray(const PlainArray& other) { append(other.data_, other.size_); }
    PlainArray(PlainArray&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0)) {}
    PlainArray& operator=(PlainArray other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
        return *this;
    }
    ~PlainArray() { std::free(data_); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T* data() const { return data_; }
    const T& operator[](std::size_t i) const { return data_[i]; }

    void append(const T* values, std::size_t n) {
        if (n == 0)
            return;
        if (size_ + n > capacity_)
            grow(size_ + n);
        std::memcpy(static_cast<void*>(data_ + size_), values, n * sizeof(T));
        size_ += n;
    }
    void reserve(std::size_t n) {
        if (n > capacity_)
            resize(n);
    }
    // n more values, left for the caller to write.
    T* extend(std::size_t n) {
        if (size_ + n > capacity_)
            grow(size_ + n);
        T* at = data_ + size_;
        size_ += n;
        return at;
    }
    // n values whose bytes the caller writes before it reads them.
    void resizeForOverwrite(std::size_t n) {
        reserve(n);
        size_ = n;
    }
    T* data() { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    void release() {
        std::free(data_);
        data_ = nullptr;
        size_ = capacity_ = 0;
    }

private:
    void grow(std::size_t needed) {
        std::size_t c = capacity_ < 64 ? 64 : capacity_ * 2;
        while (c < needed)
            c *= 2;
        resize(c);
    }
    void resize(std::size_t c) {
        if (c > SIZE_MAX / sizeof(T))
            throw std::bad_alloc();
        void* p = std::realloc(static_cast<void*>(data_), c * sizeof(T));
        if (p == nullptr)
            throw std::bad_alloc();
        data_ = static_cast<T*>(p);
        capacity_ = c;
    }

    T* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace detail

struct FileEntry {
    std::uint64_t size = 0;
    std::uint64_t device = 0; // identity of the file that was listed
    std::uint64_t inode = 0;
    std::int64_t mtimeSeconds = 0; // orders a date outside the DOS range; a file saved anew
                                   // since the listing differs in it or in its nanoseconds
    std::uint32_t nameOffset = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t mode = 0; // st_mode bits of the file (of the target for a link)
    DosDateTime dosTime = kNoDosDate;
    // Below 10^9, so the top bit is free: it says the name was a symbolic link.
    std::uint32_t mtimeNanoseconds : 31 = 0;
    std::uint32_t link : 1 = 0;
};

struct FileFacts {
    std::string_view name;
    std::uint64_t size = 0;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint32_t mode = 0;
    DosDateTime dosTime = kNoDosDate;
    std::int64_t mtimeSeconds = 0; // the true modification time (st_mtime's tv_sec)
    std::uint32_t mtimeNanoseconds = 0;
    bool link = false; // a symbolic link, whose target's facts these are
};

// Copies share their entries and names until one of them changes: a refresh keeps the shown
// listing for its read, and a side without changes goes over to the new rows, without
// copying a million entries.
class SideListing {
public:
    void add(const FileFacts& facts);
    void clear();
    void reserve(std::size_t files, std::size_t nameBytes);
    // Entry i becomes the entry that was at order[i], its name moved along, so that a walk
    // in that order reads memory front to back; on up to `threads` threads for a large
    // listing. `order` must be a permutation. Copies sharing the old entries keep them.
    void reorder(const std::vector<std::uint32_t>& order, unsigned threads = 1);
    // Each entry's DOS date-time from its modification time in `zone`; on up to `threads`
    // threads for a large listing.
    void fillDosTimes(const TimeZone& zone, unsigned threads = 1);
    // A few entries changed in place of reading all again: those at `removed` (ascending)
    // left out, and each of `added` put in before the entry at its index (ascending, the
    // same index in the order given; size() for the end). The names stay shared with the
    // listing it was copied from, the added ones kept apart, until those and the names left
    // unused outweigh the rest. The entries are copied on up to `threads` threads.
    void splice(const std::vector<std::size_t>& removed,
                const std::vector<std::pair<std::size_t, FileFacts>>& added, unsigned threads = 1);

    std::size_t size() const { return entries_ ? entries_->size() : 0; }
    bool empty() const { return size() == 0; }
    const FileEntry& entry(std::size_t i) const { return (*entries_)[i]; }
    std::string_view name(std::size_t i) const {
        const FileEntry& e = (*entries_)[i];
        const char* arena = (e.nameLength & kSplicedName) != 0 ? spliced_.data() : names_->data();
        return {arena + e.nameOffset, std::size_t(e.nameLength & ~kSplicedName)};
    }

private:
    using Entries = detail::PlainArray<FileEntry>;
    using Names = detail::PlainArray<char>;
    // In nameLength: the name is in spliced_. Linux names are at most 255 bytes.
    static constexpr std::uint16_t kSplicedName = 0x8000;

    Entries& ownEntries(); // not shared with another copy any more
    Names& ownNames();
    FileEntry entryWithName(const FileFacts& facts, Names& arena, std::uint16_t flag);

    std::shared_ptr<Entries> entries_;
    std::shared_ptr<Names> names_;
    Names spliced_;                   // names of the entries spliced in
    std::size_t unusedNameBytes_ = 0; // of entries spliced out
};

} // namespace quillfen
