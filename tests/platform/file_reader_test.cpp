// The reading service on the real file system: what it opens, what it refuses without
// blocking, and that reads come from the file that was opened.
#include "platform/file_reader.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace quillfen {
namespace {

using test::TempDir;

std::string readWhole(const ReadableFile& f, std::uint64_t offset, std::size_t count) {
    std::string out(count, '\0');
    std::size_t got = 99;
    EXPECT_FALSE(f.readAt(offset, out.data(), count, got));
    out.resize(got);
    return out;
}

TEST(FileReader, OpensRegularFilesAndTheirLinksOnly) {
    TempDir d;
    d.file("plain", "12345");
    d.file("\xff\xfe name", "ab"); // not UTF-8
    d.link("to-plain", d / "plain");
    d.link("dangling", d / "missing");
    d.dir("sub");
    d.link("to-sub", d / "sub");
    d.fifo("pipe"); // refused without blocking: nobody writes to it
    const struct {
        std::string path;
        std::errc error; // errc{} for none
        std::uint64_t size;
    } cases[] = {
        {d / "plain", std::errc{}, 5},
        {d / "\xff\xfe name", std::errc{}, 2},
        {d / "to-plain", std::errc{}, 5},
        {d / "dangling", std::errc::no_such_file_or_directory, 0},
        {d / "missing", std::errc::no_such_file_or_directory, 0},
        {d / "plain/under", std::errc::not_a_directory, 0},
        {d / "sub", std::errc::is_a_directory, 0},
        {d / "to-sub", std::errc::is_a_directory, 0},
        {d.path() + "/", std::errc::is_a_directory, 0},
        {d / "pipe", std::errc::invalid_argument, 0},
    };
    FileReader& reader = systemFileReader();
    for (const auto& c : cases) {
        for (ReadPattern pattern : {ReadPattern::Sequential, ReadPattern::Scattered}) {
            std::unique_ptr<ReadableFile> file;
            const std::error_code e = reader.open(c.path, pattern, file);
            if (c.error == std::errc{}) {
                EXPECT_FALSE(e) << c.path << ": " << e.message();
                ASSERT_NE(file, nullptr) << c.path;
                EXPECT_EQ(file->sizeWhenOpened(), c.size) << c.path;
            } else {
                EXPECT_EQ(e, c.error) << c.path;
                EXPECT_EQ(file, nullptr) << c.path;
            }
        }
        EXPECT_EQ(reader.isRegularFile(c.path), c.error == std::errc{}) << c.path;
    }
}

TEST(FileReader, ReadsAtAnyOffsetAndStopsAtTheEnd) {
    TempDir d;
    const std::string path = d.file("f", "0123456789");
    std::unique_ptr<ReadableFile> f;
    ASSERT_FALSE(systemFileReader().open(path, ReadPattern::Scattered, f));
    EXPECT_EQ(readWhole(*f, 0, 4), "0123");
    EXPECT_EQ(readWhole(*f, 6, 4), "6789");
    EXPECT_EQ(readWhole(*f, 8, 10), "89"); // short where the file ends
    EXPECT_EQ(readWhole(*f, 10, 5), "");
    EXPECT_EQ(readWhole(*f, 1000, 5), "");
    EXPECT_EQ(readWhole(*f, 2, 0), "");
}

TEST(FileReader, ReadsTheFileThatWasOpenedWhateverTheNameHoldsNow) {
    TempDir d;
    const std::string path = d.file("f", "original");
    std::unique_ptr<ReadableFile> f;
    ASSERT_FALSE(systemFileReader().open(path, ReadPattern::Sequential, f));
    ASSERT_EQ(std::rename(d.file("other", "replaced!").c_str(), path.c_str()), 0);
    EXPECT_EQ(readWhole(*f, 0, 64), "original");

    // A file that grows while it is read is read as far as it now goes; its size stays the
    // one it was opened with.
    std::unique_ptr<ReadableFile> g;
    ASSERT_FALSE(systemFileReader().open(path, ReadPattern::Sequential, g));
    std::FILE* out = std::fopen(path.c_str(), "a");
    ASSERT_NE(out, nullptr);
    std::fputs(" and more", out);
    std::fclose(out);
    EXPECT_EQ(g->sizeWhenOpened(), 9u);
    EXPECT_EQ(readWhole(*g, 0, 64), "replaced! and more");
}

} // namespace
} // namespace quillfen
