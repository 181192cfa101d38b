#include "platform/open_file.h"

#include "fault_injection.h"
#include "isolated_desktop.h"
#include "support/temp_dir.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace quillfen {
namespace {

using test::configHome;
using test::dataHome;
using test::readAll;
using test::TempDir;

// A desktop file whose program writes the path it was given beside itself, registered as
// the default for plain text and for directories.
class RegisteredOpener {
public:
    RegisteredOpener() {
        marker_ = scripts_ / "opened";
        const std::string script =
            scripts_.file("opener.sh",
                          "#!/bin/sh\nprintf '%s' \"$1\" > " + marker_ + ".part && mv " + marker_ +
                              ".part " + marker_ + "\n",
                          946684800, 0755);
        ::mkdir((dataHome() + "/applications").c_str(), 0755);
        write(dataHome() + "/applications/quillfen-test-opener.desktop",
              "[Desktop Entry]\nType=Application\nName=Test opener\nExec=" + script +
                  " %f\nMimeType=text/plain;inode/directory;\nNoDisplay=true\n");
        write(configHome() + "/mimeapps.list",
              "[Default Applications]\ntext/plain=quillfen-test-opener.desktop\n"
              "inode/directory=quillfen-test-opener.desktop\n");
    }

    // The path the program received, once it has run.
    std::string opened() const {
        for (int i = 0; i < 1000; ++i) {
            struct stat st;
            if (::stat(marker_.c_str(), &st) == 0)
                return readAll(marker_);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return "(not opened)";
    }

private:
    static void write(const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary) << text;
    }
    TempDir scripts_;
    std::string marker_;
};

TEST(OpenFile, AFileOpensWithTheDefaultApplicationOfItsType) {
    RegisteredOpener opener;
    TempDir dir;
    const std::string notes = dir.file("notes.txt", "plain words\n");
    EXPECT_EQ(systemFileOpener().open(notes), OpenResult::Opened);
    EXPECT_EQ(opener.opened(), notes);
}

TEST(OpenFile, ADirectoryOpensInTheFileManager) {
    RegisteredOpener opener;
    TempDir dir;
    EXPECT_EQ(systemFileOpener().open(dir.path() + "/"), OpenResult::Opened);
    const std::string got = opener.opened();
    EXPECT_TRUE(got == dir.path() || got == dir.path() + "/") << got;
}

TEST(OpenFile, ATypeWithoutApplicationIsReportedAndAMissingFileFails) {
    RegisteredOpener opener;
    TempDir dir;
    const std::string binary = dir.file("data.qfbin", std::string("\x7f\x00\x01\x02\xff", 5));
    EXPECT_EQ(systemFileOpener().open(binary), OpenResult::NoAssociation);
    EXPECT_EQ(systemFileOpener().open(dir / "missing.txt"), OpenResult::Failed);
}

} // namespace
} // namespace quillfen
