// The settings tests run with the user's configuration and the machine-wide settings
// both under temporary directories: Qt reads XDG_CONFIG_HOME once, at the first QSettings.
#include "prefs_test_env.h"
#include "support/temp_dir.h"

#include <QSettings>
#include <QString>

#include <gtest/gtest.h>

#include <cstdlib>

namespace quillfen::test {

namespace {
TempDir* gRoot = nullptr;
}

std::string configHome() {
    return *gRoot / "config";
}
std::string systemConfigDir() {
    return *gRoot / "system";
}

} // namespace quillfen::test

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    quillfen::test::TempDir root;
    quillfen::test::gRoot = &root;
    root.dir("home");
    root.dir("system");
    // The configuration directory is not made here: the first write makes it.
    ::setenv("HOME", (root / "home").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", quillfen::test::configHome().c_str(), 1);
    QSettings::setPath(QSettings::IniFormat, QSettings::SystemScope,
                       QString::fromStdString(quillfen::test::systemConfigDir()));
    return RUN_ALL_TESTS();
}
