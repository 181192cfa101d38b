#include "compare/rows.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

TEST(CellText, Placeholder) { EXPECT_EQ(displayName("readme.txt"), "Readme.txt"); }

} // namespace
} // namespace quillfen
