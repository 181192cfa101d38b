/*
 * Builds named inputs that vary one trait at a time: PE format, string tables, missing parts,
 * languages, or no PE around the block at all. Most go through `add`, which wraps a version in a
 * PE file with the named resource first.
 */
#include "support/seed_corpus.h"

namespace quillfen::testing {

std::vector<std::pair<std::string, Bytes>> versionSeedCorpus() {
    std::vector<std::pair<std::string, Bytes>> seeds;
    auto add = [&](const std::string& name, const VersionSpec& version, bool pe32Plus) {
        seeds.push_back({name, buildPe({pe32Plus, buildVersionBlock(version), true}).bytes});
    };
    add("pe32_040904e4", sampleVersion(), false);
    add("pe32plus_040904e4", sampleVersion(), true);
    add("pe32_040904b0", sampleVersion("040904B0"), false);

    VersionSpec both = sampleVersion("040904B0");
    both.tables.push_back(sampleVersion().tables.front());
    // Adds an accented letter and a character that needs a surrogate pair, so the value has
    // non-ASCII text.
    both.tables.back().strings.push_back({"Comments", u"caf\u00e9 \U0001F600 \u00c4"});
    add("pe32plus_two_tables", both, true);

    VersionSpec missing = sampleVersion();
    // Index 2 is FileVersion in the order sampleVersion lists its keys.
    missing.tables.front().strings.erase(missing.tables.front().strings.begin() + 2);
    missing.varFileInfo = false;
    add("pe32_missing_key", missing, false);

    // A library with a German block first and the English one second.
    VersionSpec german = sampleVersion("040704E4");
    PeSpec twoLanguages{false, buildVersionBlock(german), true, 0x0407};
    twoLanguages.moreVersionLanguages = {{0x0409, buildVersionBlock(sampleVersion())}};
    twoLanguages.dll = true;
    seeds.push_back({"pe32_dll_two_languages", buildPe(twoLanguages).bytes});

    seeds.push_back({"pe32_no_version", buildPe({false, std::nullopt, true}).bytes});
    // The bare block, without any PE headers.
    seeds.push_back({"version_block_only", buildVersionBlock(sampleVersion())});
    return seeds;
}

} // namespace quillfen::testing
