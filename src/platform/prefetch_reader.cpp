#include "platform/prefetch_reader.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

namespace quillfen {

namespace {

// One entry as kept until served: its facts packed field after field, then its name
// bytes, so that an entry costs those and nothing beside them.
struct Packed {
    char* at;
    template <class T> void put(const T& v) {
        std::memcpy(at, &v, sizeof v);
        at += sizeof v;
    }
};
struct Unpacked {
    const char* at;
    template <class T> T get() {
        T v;
        std::memcpy(&v, at, sizeof v);
        at += sizeof v;
        return v;
    }
};
constexpr std::size_t kFactsBytes = 4 * sizeof(std::uint64_t) + 3 * sizeof(std::uint32_t) + 1;
// A block is large enough to be a mapping of its own (see main.cpp's malloc set-up), so
// each one served goes back to the system at once: the prefetched entries shrink while
// the listing they fill grows.
constexpr std::size_t kBlockBytes = std::size_t(4) << 20;

struct Block {
    explicit Block(std::size_t size) : bytes(new char[size]), capacity(size) {}
    std::unique_ptr<char[]> bytes;
    std::size_t capacity;
    std::size_t used = 0;
};

} // namespace

struct PrefetchingReader::Pending {
    std::string directory;
    std::thread thread;
    bool served = false;
    std::vector<Block> blocks; // written by the reading thread, read once it has ended
    std::error_code error;
    std::optional<FileIdentity> identity;

    void wait() {
        if (thread.joinable())
            thread.join();
    }

    void keep(const DirectoryEntry& e) {
        const std::size_t n = kFactsBytes + e.name.size();
        if (blocks.empty() || blocks.back().capacity - blocks.back().used < n)
            blocks.emplace_back(std::max(n, kBlockBytes));
        Block& b = blocks.back();
        Packed out{b.bytes.get() + b.used};
        out.put(e.size);
        out.put(e.mtimeSeconds);
        out.put(e.mtimeNanoseconds);
        out.put(e.device);
        out.put(e.inode);
        out.put(e.mode);
        out.put(static_cast<std::uint32_t>(e.name.size()));
        out.put(static_cast<std::uint8_t>(std::uint8_t(e.kind) | (e.link ? 0x80 : 0)));
        std::memcpy(out.at, e.name.data(), e.name.size());
        b.used += n;
    }

    // Hands every entry to `found`, each block freed as soon as it has been walked.
    void serve(const std::function<bool(std::string_view)>& wanted,
               const std::function<void(const DirectoryEntry&)>& found) {
        std::vector<Block> taken = std::move(blocks);
        blocks.clear();
        for (Block& b : taken) {
            for (std::size_t at = 0; at < b.used;) {
                Unpacked in{b.bytes.get() + at};
                DirectoryEntry e;
                e.size = in.get<std::uint64_t>();
                e.mtimeSeconds = in.get<std::int64_t>();
                e.mtimeNanoseconds = in.get<std::uint32_t>();
                e.device = in.get<std::uint64_t>();
                e.inode = in.get<std::uint64_t>();
                e.mode = in.get<std::uint32_t>();
                const auto length = in.get<std::uint32_t>();
                const auto kind = in.get<std::uint8_t>();
                e.kind = static_cast<EntryKind>(kind & 0x7f);
                e.link = (kind & 0x80) != 0;
                e.name = std::string_view(in.at, length);
                at += kFactsBytes + length;
                if (wanted(e.name))
                    found(e);
            }
            b.bytes.reset();
        }
    }
};

PrefetchingReader::PrefetchingReader(DirectoryReader& inner,
                                     const std::vector<std::string>& directories)
    : inner_(inner) {
    for (const std::string& dir : directories) {
        auto p = std::make_unique<Pending>();
        p->directory = dir;
        Pending* raw = p.get();
        try {
            p->thread = std::thread([raw, this] {
                try {
                    raw->error = inner_.listIdentified(
                        raw->directory, [](std::string_view) { return true; },
                        [raw](const DirectoryEntry& e) { raw->keep(e); }, raw->identity);
                } catch (const std::bad_alloc&) {
                    raw->error = std::make_error_code(std::errc::not_enough_memory);
                }
            });
        } catch (const std::system_error&) {
            continue; // no thread to be had: that directory is read when asked for
        }
        pending_.push_back(std::move(p));
    }
}

PrefetchingReader::~PrefetchingReader() {
    for (auto& p : pending_)
        p->wait();
}

std::error_code PrefetchingReader::list(const std::string& directory,
                                        const std::function<bool(std::string_view)>& wanted,
                                        const std::function<void(const DirectoryEntry&)>& found) {
    std::optional<FileIdentity> read;
    return listIdentified(directory, wanted, found, read);
}

std::error_code PrefetchingReader::listIdentified(
    const std::string& directory, const std::function<bool(std::string_view)>& wanted,
    const std::function<void(const DirectoryEntry&)>& found, std::optional<FileIdentity>& read) {
    // Each listing is claimed by one request; only that one waits for it and reads it.
    Pending* p = nullptr;
    {
        const std::lock_guard<std::mutex> lock(claiming_);
        for (auto& candidate : pending_) {
            if (!candidate->served && candidate->directory == directory) {
                candidate->served = true;
                p = candidate.get();
                break;
            }
        }
    }
    if (p == nullptr)
        return inner_.listIdentified(directory, wanted, found, read);
    p->wait();
    if (p->error == std::errc::not_enough_memory) {
        p->blocks.clear();
        return inner_.listIdentified(directory, wanted, found, read); // as if not prefetched
    }
    p->serve(wanted, found);
    read = p->identity;
    return p->error;
}

std::error_code PrefetchingReader::identify(const std::string& directory, FileIdentity& out) {
    return inner_.identify(directory, out);
}

bool PrefetchingReader::readNamed(const std::string& directory, const FileIdentity& listed,
                                  const std::vector<std::string>& names,
                                  const std::function<void(const DirectoryEntry&)>& found,
                                  FileIdentity& now) {
    return inner_.readNamed(directory, listed, names, found, now); // always afresh
}

} // namespace quillfen
