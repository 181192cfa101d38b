// Qt's options are told from Quillfen's before either is read.
#include "app/toolkit_options.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using Args = std::vector<std::string>;

TEST(ToolkitOptions, SplitsQtsOptionsFromTheProgramsInTheirOrder) {
    const struct {
        Args args, toolkit, program;
    } cases[] = {
        {{}, {}, {}},
        {{"/a", "/b"}, {}, {"/a", "/b"}},
        {{"-style", "fusion", "/a", "/b"}, {"-style", "fusion"}, {"/a", "/b"}},
        {{"-platform", "offscreen", "--csv", "-", "-reverse", "/a", "/b"},
         {"-platform", "offscreen", "-reverse"},
         {"--csv", "-", "/a", "/b"}},
        // Qt's double-dash spelling and its attached values.
        {{"--style", "fusion", "-style=windows", "--platform=xcb"},
         {"--style", "fusion", "-style=windows", "--platform=xcb"},
         {}},
        // A value is taken whatever it looks like: the next argument belongs to the option.
        {{"-title", "--csv", "/a", "/b"}, {"-title", "--csv"}, {"/a", "/b"}},
        // Ours, and unknown ones, are left for the program's parser to judge.
        {{"--help", "-h", "--spec", "*.txt", "-stylish"},
         {},
         {"--help", "-h", "--spec", "*.txt", "-stylish"}},
        // Two dashes make "--sync" the program's; with one it is X11's synchronous mode.
        {{"--sync", "both", "-sync", "--sync=newer"},
         {"-sync"},
         {"--sync", "both", "--sync=newer"}},
        // After "--" nothing is Qt's: a directory may be called -reverse.
        {{"-reverse", "--", "-reverse", "-style"}, {"-reverse"}, {"--", "-reverse", "-style"}},
    };
    for (const auto& c : cases) {
        std::string error;
        const auto split = splitToolkitOptions(c.args, error);
        ASSERT_TRUE(split) << error;
        EXPECT_EQ(split->toolkit, c.toolkit);
        EXPECT_EQ(split->program, c.program);
    }
}

TEST(ToolkitOptions, AnOptionWithoutItsValueIsRefused) {
    for (const Args& args : {Args{"-style"}, Args{"/a", "/b", "--platform"}}) {
        std::string error;
        EXPECT_FALSE(splitToolkitOptions(args, error));
        EXPECT_EQ(error, "option " + args.back() + " needs a value");
    }
}

} // namespace
} // namespace quillfen
