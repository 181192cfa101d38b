// Reads a comparison's two directories on a thread of their own, so that the window
// answers while a large pair is read. Only the newest read counts: starting one overtakes
// the read before it, which stops looking at files at once and is dropped on its own
// thread, as are the rows it replaces. What a read gives is handed over on the window's
// thread, from its event loop.
#pragma once

#include "compare/compare.h"
#include "platform/directory_reader.h"

#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace quillfen {

class ComparisonReads final : public QObject {
    Q_OBJECT
public:
    using Read = std::function<ComparisonRead(DirectoryReader&)>;
    // What a read gave: its rows, or what it threw.
    struct Arrived {
        std::uint64_t read = 0;
        std::optional<ComparisonRead> rows;
        std::exception_ptr failure;
    };
    using Done = std::function<void(Arrived)>;

    // `done` is called on the owner's thread, for the newest read only.
    ComparisonReads(DirectoryReader& reader, Done done, QObject* parent = nullptr);
    // Stops every read and waits for its thread: nothing is read or handed on afterwards.
    ~ComparisonReads() override;
    ComparisonReads(const ComparisonReads&) = delete;
    ComparisonReads& operator=(const ComparisonReads&) = delete;

    // Starts `read` and returns its number. `released` (rows let go by the window) is freed
    // on the reading thread before the read, so that two comparisons never share the memory.
    std::uint64_t start(Read read, std::vector<Comparison> released = {});
    // The read under way is dropped: it hands nothing on.
    void cancel();
    bool reading() const { return current_ != 0; }

private:
    Q_INVOKABLE void deliver();
    struct Job;
    void run(const std::shared_ptr<Job>& job, const Read& read);
    void joinFinished();

    DirectoryReader& reader_;
    Done done_;
    std::uint64_t current_ = 0; // the read whose rows are awaited; 0: none
    std::vector<std::shared_ptr<Job>> jobs_;
    // Guards what the threads hand over.
    std::mutex mutex_;
    std::uint64_t latest_ = 0;
    std::optional<Arrived> arrived_;
};

} // namespace quillfen
