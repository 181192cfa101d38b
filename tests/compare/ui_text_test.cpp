// The logic's texts in another language: the pattern is what is looked up, and names go
// into it afterwards as their bytes.
#include "compare/compare.h"
#include "platform/ui_text.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quillfen {
namespace {

TEST(FillText, PutsEachPartInOnceAsItsBytes) {
    struct Case {
        const char* pattern;
        std::vector<std::string> parts;
        std::string want;
    };
    const std::string latin1Name = "caf\xe9.txt"; // not UTF-8
    const Case cases[] = {
        {"Unable to read file %1", {latin1Name}, "Unable to read file " + latin1Name},
        // A part is not read again: a "%2" in a name stays a "%2".
        {"from %1 to %2?", {"/d/%2", "/e"}, "from /d/%2 to /e?"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1%1", {"x"}, "xx"},
        // A "%" that names no part, and a part that is not there, stay as written.
        {"100% of %1, %3", {"a"}, "100% of a, %3"},
        {"ends in %", {}, "ends in %"},
        {"%0 and %1", {"a"}, "%0 and a"},
    };
    for (const Case& c : cases) {
        std::string got;
        switch (c.parts.size()) {
        case 0:
            got = fillText(c.pattern, {});
            break;
        case 1:
            got = fillText(c.pattern, {c.parts[0]});
            break;
        default:
            got = fillText(c.pattern, {c.parts[0], c.parts[1]});
        }
        EXPECT_EQ(got, c.want) << c.pattern;
    }
}

// A catalogue of the test's own, as the window installs Qt's.
std::map<std::string, std::string> gCatalogue;
std::string lookUp(const char* context, const char* source) {
    const auto it = gCatalogue.find(std::string(context) + "|" + source);
    return it == gCatalogue.end() ? std::string(source) : it->second;
}

struct CatalogueInstalled : ::testing::Test {
    CatalogueInstalled() { setTextCatalogue(&lookUp); }
    ~CatalogueInstalled() override {
        setTextCatalogue(nullptr);
        gCatalogue.clear();
    }
};

TEST_F(CatalogueInstalled, AMessageIsTranslatedAroundTheNamesItHolds) {
    gCatalogue["Compare|Unable to open directory %1\n%2"] = "Ordner %1 geht nicht auf\n%2";
    gCatalogue["Compare|Exclusions hide %1"] = "Ausschlüsse verbergen %1";
    CompareRequest request;
    // The first side's directory does not exist: its name, and a name that happens to be a
    // text of the catalogue, are never looked up.
    request.directories = {"/nonexistent/Exclusions hide %1", "/"};
    const CompareCheck check = checkDirectories(request, systemDirectoryReader());
    ASSERT_TRUE(check.refusal);
    EXPECT_EQ(check.refusal->text,
              "Ordner /nonexistent/Exclusions hide %1 geht nicht auf\n" +
                  std::make_error_code(std::errc::no_such_file_or_directory).message());
}

TEST_F(CatalogueInstalled, WithoutATranslationTheEnglishTextStands) {
    EXPECT_EQ(uiText("Compare", kReadingDirectoriesText), "Reading directories");
    setTextCatalogue(nullptr);
    EXPECT_EQ(uiText("Compare", kSameDirectoryText), kSameDirectoryText);
}

} // namespace
} // namespace quillfen
