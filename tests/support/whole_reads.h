// A test's reader that cannot look at single names: every refresh through it reads whole.
#pragma once

#include "platform/directory_reader.h"

#include <functional>
#include <string>
#include <vector>

namespace quillfen::test {

class WholeReadsOnly : public DirectoryReader {
public:
    bool readNamed(const std::string&, const FileIdentity&, const std::vector<std::string>&,
                   const std::function<void(const DirectoryEntry&)>&, FileIdentity&) override {
        return false;
    }
};

} // namespace quillfen::test
