// Replays inputs through the version reader's fuzz entry point without libFuzzer: the seeds
// built from code, cut at every length, then each file (or directory of files) named.
#include "support/seed_corpus.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::size_t replayFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    for (const auto& [name, bytes] : quillfen::testing::versionSeedCorpus())
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut, ++inputs)
            LLVMFuzzerTestOneInput(bytes.data(), cut);
    for (int i = 1; i < argc; ++i) {
        const std::filesystem::path p(argv[i]);
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::directory_iterator(p))
                if (e.is_regular_file())
                    inputs += replayFile(e.path());
        } else if (std::filesystem::exists(p)) {
            inputs += replayFile(p);
        } else {
            std::fprintf(stderr, "%s: no such file or directory\n", argv[i]);
            return 1;
        }
    }
    std::printf("replayed %zu inputs\n", inputs);
    return 0;
}
