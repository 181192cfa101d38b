// Random letters for the name a file is written under before it takes its place.
#pragma once

#include <random>
#include <string>

namespace quillfen::posix {

// `length` random digits and lower-case letters, from a generator of the calling thread.
inline std::string randomLetters(int length) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string letters;
    for (int i = 0; i < length; ++i)
        letters += kDigits[rng() % 36];
    return letters;
}

} // namespace quillfen::posix
