#include "app/comparison_reads.h"

#include <atomic>
#include <thread>
#include <utility>

namespace quillfen {

namespace {

// The reader a read goes through: once it is told to stop, it takes no more names, so that
// an overtaken read ends after the directory entries themselves, without a look at each
// file, and reports that it was stopped.
class StoppableReader final : public DirectoryReader {
public:
    StoppableReader(DirectoryReader& inner, const std::atomic<bool>& stop)
        : inner_(inner), stop_(stop) {}

    std::error_code list(const std::string& directory,
                         const std::function<bool(std::string_view)>& wanted,
                         const std::function<void(const DirectoryEntry&)>& found) override {
        return ended(inner_.list(directory, unlessStopped(wanted), found));
    }
    std::error_code identify(const std::string& directory, FileIdentity& out) override {
        return inner_.identify(directory, out);
    }
    std::error_code listIdentified(const std::string& directory,
                                   const std::function<bool(std::string_view)>& wanted,
                                   const std::function<void(const DirectoryEntry&)>& found,
                                   std::optional<FileIdentity>& read) override {
        return ended(inner_.listIdentified(directory, unlessStopped(wanted), found, read));
    }
    // A refresh's few names; once stopped it says they cannot tell, and the whole read
    // that follows ends at once.
    bool readNamed(const std::string& directory, const FileIdentity& listed,
                   const std::vector<std::string>& names,
                   const std::function<void(const DirectoryEntry&)>& found,
                   FileIdentity& now) override {
        return !stop_.load() && inner_.readNamed(directory, listed, names, found, now);
    }

private:
    std::function<bool(std::string_view)>
    unlessStopped(const std::function<bool(std::string_view)>& wanted) const {
        return [this, &wanted](std::string_view name) {
            return !stop_.load(std::memory_order_relaxed) && wanted(name);
        };
    }
    std::error_code ended(std::error_code err) const {
        return stop_.load() ? std::make_error_code(std::errc::operation_canceled) : err;
    }

    DirectoryReader& inner_;
    const std::atomic<bool>& stop_;
};

} // namespace

struct ComparisonReads::Job {
    explicit Job(std::uint64_t n) : number(n) {}
    const std::uint64_t number;
    std::atomic<bool> stop{false};
    bool finished = false; // under the owner's mutex
    std::thread thread;    // the owner's alone
};

ComparisonReads::ComparisonReads(DirectoryReader& reader, Done done, QObject* parent)
    : QObject(parent), reader_(reader), done_(std::move(done)) {}

ComparisonReads::~ComparisonReads() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        ++latest_;
        for (const std::shared_ptr<Job>& job : jobs_)
            job->stop = true;
    }
    for (const std::shared_ptr<Job>& job : jobs_)
        job->thread.join();
}

std::uint64_t ComparisonReads::start(Read read, std::vector<Comparison> released) {
    joinFinished();
    std::optional<Arrived> overtaken; // arrived, and not yet handed on
    std::uint64_t number = 0;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        number = ++latest_;
        overtaken.swap(arrived_);
        for (const std::shared_ptr<Job>& job : jobs_)
            job->stop = true;
    }
    auto job = std::make_shared<Job>(number);
    job->thread = std::thread([this, job, read = std::move(read), released = std::move(released),
                               overtaken = std::move(overtaken)]() mutable {
        // Freed here: a million rows take a while to give back.
        released.clear();
        overtaken.reset();
        run(job, read);
    });
    jobs_.push_back(std::move(job));
    current_ = number;
    return number;
}

void ComparisonReads::cancel() {
    const std::lock_guard<std::mutex> lock(mutex_);
    ++latest_;
    for (const std::shared_ptr<Job>& job : jobs_)
        job->stop = true;
    current_ = 0;
}

void ComparisonReads::run(const std::shared_ptr<Job>& job, const Read& read) {
    Arrived arrived{job->number, std::nullopt, nullptr};
    if (!job->stop) {
        StoppableReader reader(reader_, job->stop);
        try {
            arrived.rows.emplace(read(reader));
        } catch (...) {
            arrived.failure = std::current_exception();
        }
    }
    std::optional<Arrived> kept(std::move(arrived));
    bool handOn = false;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        handOn = !job->stop && job->number == latest_;
        if (handOn)
            arrived_.swap(kept);
    }
    kept.reset(); // an overtaken read's rows go on this thread
    // The call carries nothing: what it hands over is ordered by the lock above.
    if (handOn)
        QMetaObject::invokeMethod(this, "deliver", Qt::QueuedConnection);
    const std::lock_guard<std::mutex> lock(mutex_);
    job->finished = true;
}

void ComparisonReads::deliver() {
    std::optional<Arrived> arrived;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        arrived.swap(arrived_);
    }
    joinFinished();
    if (!arrived || arrived->read != current_)
        return;
    current_ = 0;
    done_(std::move(*arrived));
}

void ComparisonReads::joinFinished() {
    std::vector<std::shared_ptr<Job>> finished;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if ((*it)->finished) {
                finished.push_back(std::move(*it));
                it = jobs_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (const std::shared_ptr<Job>& job : finished)
        job->thread.join();
}

} // namespace quillfen
