// Replays a fuzz target's kept corpus through its entry point without libFuzzer, under the
// sanitizers of the test build: every file of the directories named, whole and cut at every
// length.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    for (int i = 1; i < argc; ++i) {
        std::error_code e;
        for (const auto& f : std::filesystem::directory_iterator(argv[i], e)) {
            std::ifstream in(f.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            for (std::size_t cut = 0; cut <= bytes.size(); ++cut, ++inputs)
                LLVMFuzzerTestOneInput(bytes.data(), cut);
        }
        if (e) {
            std::fprintf(stderr, "%s: %s\n", argv[i], e.message().c_str());
            return 1;
        }
    }
    if (inputs == 0) {
        std::fprintf(stderr, "no inputs\n");
        return 1;
    }
    std::printf("replayed %zu inputs\n", inputs);
    return 0;
}
