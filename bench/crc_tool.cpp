// Runs the content check on two files and prints the verdict: the benchmark times it.
#include "inspect/content_check.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s FILE1 FILE2\n", argv[0]);
        return 2;
    }
    quillfen::Progress progress(quillfen::Activity::CheckContents, 0, 0, argv[1]);
    quillfen::BlockingWaiter waiter;
    const auto result =
        quillfen::checkContents(quillfen::systemFileReader(), argv[1], argv[2], progress, waiter);
    for (int i = 0; i < 2; ++i) {
        const auto& f = result.files[std::size_t(i)];
        // An operation_canceled error is passed over here; the first file with another error is
        // named through argv[1 + i], so i = 1 is FILE2, and nothing goes to standard output.
        if (f.error && f.error != std::errc::operation_canceled) {
            std::fprintf(stderr, "%s: %s\n", argv[1 + i], f.error.message().c_str());
            return 2;
        }
    }
    std::printf("%08x %08x %s\n", result.files[0].crc, result.files[1].crc,
                result.identical ? "identical" : "different");
    // Exit statuses follow cmp: 0 for identical, 1 for different, 2 for usage or errors.
    return result.identical ? 0 : 1;
}
