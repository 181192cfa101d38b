/*
 * Lists directories ahead of need, each on a thread of its own started by the constructor, and
 * replays the result when that directory is asked for. A thread writes only to its own Pending
 * record, and the caller reads the results only after joining it. Requests that match no unserved
 * record go straight to the inner reader, as identify does, so that reader must outlive this
 * object and bear calls from several threads at once.
 */
#include "app/prefetch_reader.h"

#include <mutex>
#include <thread>

namespace quillfen {

struct PrefetchingReader::Pending {
    std::string directory;
    std::thread thread;
    bool served = false;
    // What the reading found, names in one arena.
    std::mutex mutex;
    std::vector<DirectoryEntry> entries;
    // Offsets rather than views, since the arena can move as it grows: "ab" then "cde" give (0, 2)
    // and (2, 3) in "abcde".
    std::vector<std::pair<std::size_t, std::size_t>> names; // offset, length
    std::string arena;
    std::error_code error;
    std::optional<FileIdentity> identity;

    void wait() {
        if (thread.joinable())
            thread.join();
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
                // Every name is accepted here, because the caller's filter is known only when the
                // listing is asked for.
                raw->error = inner_.listIdentified(
                    raw->directory, [](std::string_view) { return true; },
                    [raw](const DirectoryEntry& e) {
                        const std::lock_guard<std::mutex> lock(raw->mutex);
                        raw->names.emplace_back(raw->arena.size(), e.name.size());
                        raw->arena.append(e.name);
                        raw->entries.push_back(e);
                    },
                    raw->identity);
            });
        } catch (const std::system_error&) {
            continue; // no thread to be had: that directory is read when asked for
        }
        pending_.push_back(std::move(p));
    }
}

// Destroying a joinable std::thread ends the program, and a running one still uses inner_ and its
// Pending.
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
    for (auto& p : pending_) {
        if (p->served || p->directory != directory)
            continue;
        p->wait();
        p->served = true;
        for (std::size_t i = 0; i < p->entries.size(); ++i) {
            DirectoryEntry e = p->entries[i];
            // The view stored with the entry may not outlive the reader's callback, so the name is
            // taken from the arena again; it holds only until the arena is released below.
            e.name = std::string_view(p->arena).substr(p->names[i].first, p->names[i].second);
            if (wanted(e.name))
                found(e);
        }
        const std::error_code error = p->error;
        read = p->identity;
        // Served once: the memory goes now, later requests read afresh.
        p->entries = {};
        p->names = {};
        p->arena = {};
        return error;
    }
    return inner_.listIdentified(directory, wanted, found, read);
}

std::error_code PrefetchingReader::identify(const std::string& directory, FileIdentity& out) {
    return inner_.identify(directory, out);
}

} // namespace quillfen
