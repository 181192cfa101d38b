// Writes the version reader's seed inputs, built from code, into a directory.
#include "support/seed_corpus.h"

#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    for (const auto& [name, bytes] : quillfen::testing::versionSeedCorpus()) {
        std::ofstream out(std::string(argv[1]) + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        // Flushing before the test brings out errors still hidden in the buffer, such as a full
        // disk. A failed open also ends here, since ofstream does not create a missing DIRECTORY.
        // Seeds already written stay.
        if (!out.flush()) {
            std::fprintf(stderr, "cannot write %s/%s\n", argv[1], name.c_str());
            return 1;
        }
    }
    return 0;
}
