// Qt's standard command-line options (-style, -platform, -reverse, ...): taken out of the
// arguments before Quillfen's own are read, and handed to the window's application object.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillfen {

struct SplitArguments {
    std::vector<std::string> toolkit; // Qt's options with their values, in their order
    std::vector<std::string> program; // everything else, for parseCommandLine
};

// Nothing, with `error` set, when a Qt option that takes a value comes last. After "--"
// every argument is the program's.
std::optional<SplitArguments> splitToolkitOptions(const std::vector<std::string>& args,
                                                  std::string& error);

} // namespace quillfen
