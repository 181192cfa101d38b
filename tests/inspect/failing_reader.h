// The file reader with a disk fault: reads of one file fail where they reach a given offset.
#pragma once

#include "platform/file_reader.h"

#include <algorithm>
#include <atomic>
#include <string>

namespace quillfen::test {

class FailingReader : public FileReader {
public:
    FailingReader(std::string path, std::uint64_t failFrom)
        : path_(std::move(path)), failFrom_(failFrom) {}

    std::error_code open(const std::string& path, ReadPattern pattern,
                         std::unique_ptr<ReadableFile>& file) override {
        const std::error_code e = systemFileReader().open(path, pattern, file);
        if (!e && path == path_)
            file = std::make_unique<Failing>(std::move(file), *this);
        return e;
    }
    bool isRegularFile(const std::string& path) override {
        return systemFileReader().isRegularFile(path);
    }
    std::error_code stamp(const std::string& path, FileStamp& out) override {
        return systemFileReader().stamp(path, out);
    }

    std::atomic<int> failedReads{0};

private:
    class Failing : public ReadableFile {
    public:
        Failing(std::unique_ptr<ReadableFile> inner, FailingReader& owner)
            : inner_(std::move(inner)), owner_(owner) {}
        std::uint64_t sizeWhenOpened() const override { return inner_->sizeWhenOpened(); }
        std::error_code stamp(FileStamp& out) const override { return inner_->stamp(out); }
        std::error_code readAt(std::uint64_t offset, void* out, std::size_t count,
                               std::size_t& got) const override {
            // A bad spot on the disk: the bytes before it come back, then the error.
            if (const std::error_code e = inner_->readAt(offset, out, count, got))
                return e;
            // Only a read that reaches the spot fails: one wholly before it, or one that
            // starts past it (a worker looking beyond the end), reads as the disk does.
            if (offset > owner_.failFrom_ || offset + got <= owner_.failFrom_)
                return {};
            got = std::size_t(owner_.failFrom_ - offset);
            ++owner_.failedReads;
            return std::make_error_code(std::errc::io_error);
        }

    private:
        std::unique_ptr<ReadableFile> inner_;
        FailingReader& owner_;
    };

    std::string path_;
    std::uint64_t failFrom_;
};

} // namespace quillfen::test
