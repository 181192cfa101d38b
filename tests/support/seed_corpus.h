// The seed inputs of the version reader's fuzz target, built from code.
#pragma once

#include "support/pe_builder.h"

#include <string>
#include <utility>
#include <vector>

namespace quillfen::testing {

std::vector<std::pair<std::string, Bytes>> versionSeedCorpus();

} // namespace quillfen::testing
