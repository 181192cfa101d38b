// The Options menu's stored choices: read beside the eight settings, each on its own.
#include "map_store.h"
#include "platform/user_error.h"
#include "prefs/options.h"
#include "prefs/settings.h"

#include <gtest/gtest.h>

namespace quillfen {
namespace {

using test::MapStore;

TEST(LoadOptions, ToleranceTakesItsDefaultUnlessStoredRight) {
    // A missing value (nullopt) and a stored empty text are separate cases, though both load as
    // the default. The numbers 3 and -1 lie just outside the valid range of 0 to 2.
    const struct {
        std::optional<std::string> stored;
        TimeTolerance loaded;
    } cases[] = {
        {std::nullopt, TimeTolerance::Exact}, {"0", TimeTolerance::Exact},
        {"1", TimeTolerance::TwoSeconds},     {"2", TimeTolerance::HourShifts},
        {"3", TimeTolerance::Exact},          {"hours", TimeTolerance::Exact},
        {"-1", TimeTolerance::Exact},         {"", TimeTolerance::Exact},
    };
    for (const auto& c : cases) {
        MapStore store;
        if (c.stored)
            store.values[kToleranceKey] = *c.stored;
        // The second operand of the stream only names the failing case; a missing value is shown
        // as (missing).
        EXPECT_EQ(LoadOptions(store).tolerance, c.loaded) << c.stored.value_or("(missing)");
    }
}

TEST(LoadOptions, UnreadableValuesAreMissingAndTheDiffToolIsKeptAsWritten) {
    MapStore store;
    // The store throws when this one value is read. Loading has to catch that for the value alone
    // and go on, or the diff tool stored beside it would be lost.
    store.throwOnRead = kToleranceKey;
    store.values[kDiffToolKey] = "\"/opt/my tool/bin/diff\" --left %1 --right=%2";
    const Options o = LoadOptions(store);
    EXPECT_EQ(o.tolerance, TimeTolerance::Exact);
    // Quotes and placeholders come back untouched; splitting the command is not the loader's work.
    EXPECT_EQ(o.diffTool.command, "\"/opt/my tool/bin/diff\" --left %1 --right=%2");
    // Loading falls back to defaults in memory only and never repairs the stored text.
    EXPECT_TRUE(store.writes.empty());
    // The preferences read their eight values only: their OK never touches these.
    MapStore prefs;
    LoadSettings(prefs);
    EXPECT_EQ(prefs.reads, test::kNamesInOrder);
}

TEST(StoreTolerance, WritesItsNumberOrSaysWhichValueFailed) {
    MapStore store;
    StoreTolerance(store, TimeTolerance::HourShifts);
    EXPECT_EQ(store.writes, std::vector<std::string>{kToleranceKey});
    // Reading back through the loader shows that the number written is one it accepts.
    EXPECT_EQ(LoadOptions(store).tolerance, TimeTolerance::HourShifts);
    store.failOnWrite = kToleranceKey;
    try {
        StoreTolerance(store, TimeTolerance::Exact);
        // Reached only when the store's error was swallowed on the way.
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'TimeTolerance'");
    }
}

TEST(LoadOptions, RefreshIsOffUnlessStoredAsOne) {
    // Only the exact text 1 turns it on. Any other text, such as 2 or on, counts as off, like a
    // missing value.
    const struct {
        std::optional<std::string> stored;
        bool loaded;
    } cases[] = {
        {std::nullopt, false}, {"0", false}, {"1", true}, {"2", false}, {"on", false}, {"", false},
    };
    for (const auto& c : cases) {
        MapStore store;
        if (c.stored)
            store.values[kRefreshKey] = *c.stored;
        EXPECT_EQ(LoadOptions(store).refreshAutomatically, c.loaded)
            << c.stored.value_or("(missing)");
    }
}

TEST(StoreRefreshAutomatically, WritesOneOrZeroOrSaysWhichValueFailed) {
    MapStore store;
    StoreRefreshAutomatically(store, true);
    // Checked before the second store, which adds the same name to the list again.
    EXPECT_EQ(store.writes, std::vector<std::string>{kRefreshKey});
    EXPECT_TRUE(LoadOptions(store).refreshAutomatically);
    StoreRefreshAutomatically(store, false);
    EXPECT_FALSE(LoadOptions(store).refreshAutomatically);
    store.failOnWrite = kRefreshKey;
    try {
        StoreRefreshAutomatically(store, true);
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'RefreshAutomatically'");
    }
}

TEST(LoadOptions, KeepReplacedIsOnUnlessStoredAsZero) {
    // The other way round from the refresh setting: only the exact text 0 turns it off. A damaged
    // value such as off or an empty text therefore still keeps replaced files.
    const struct {
        std::optional<std::string> stored;
        bool loaded;
    } cases[] = {
        {std::nullopt, true}, {"1", true}, {"0", false}, {"2", true}, {"off", true}, {"", true},
    };
    for (const auto& c : cases) {
        MapStore store;
        if (c.stored)
            store.values[kKeepReplacedKey] = *c.stored;
        EXPECT_EQ(LoadOptions(store).keepReplacedInTrash, c.loaded)
            << c.stored.value_or("(missing)");
    }
}

TEST(StoreKeepReplacedInTrash, WritesOneOrZeroOrSaysWhichValueFailed) {
    MapStore store;
    // Starts with false, as true is also the default and would load the same if nothing had been
    // stored.
    StoreKeepReplacedInTrash(store, false);
    EXPECT_EQ(store.writes, std::vector<std::string>{kKeepReplacedKey});
    EXPECT_FALSE(LoadOptions(store).keepReplacedInTrash);
    StoreKeepReplacedInTrash(store, true);
    EXPECT_TRUE(LoadOptions(store).keepReplacedInTrash);
    // From here on the store refuses this value, and the error has to name it as it is stored.
    store.failOnWrite = kKeepReplacedKey;
    try {
        StoreKeepReplacedInTrash(store, false);
        FAIL() << "no error";
    } catch (const UserError& e) {
        EXPECT_STREQ(e.what(), "Failed to set data for 'KeepReplacedFilesInTrash'");
    }
}

} // namespace
} // namespace quillfen
