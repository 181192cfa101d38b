/*
 * Sorts command-line arguments into two lists in one pass from left to right, keeping the order
 * within each. toolkitOption() decides for one argument whether it is in the table and whether its
 * value is joined on with an equals sign; splitToolkitOptions() then moves the option, and the
 * following argument if that is its value. Arguments that match nothing in the table go to the
 * program's list unjudged.
 */
#include "app/toolkit_options.h"

#include <array>
#include <string_view>

namespace quillfen {

namespace {

struct ToolkitOption {
    std::string_view name;
    bool takesValue;
};

// QGuiApplication's, QApplication's and the X11 platform's options, as Qt 6 reads them.
constexpr std::array kToolkitOptions{
    ToolkitOption{"-platform", true},
    ToolkitOption{"-platformpluginpath", true},
    ToolkitOption{"-platformtheme", true},
    ToolkitOption{"-plugin", true},
    ToolkitOption{"-qwindowgeometry", true},
    ToolkitOption{"-geometry", true},
    ToolkitOption{"-qwindowtitle", true},
    ToolkitOption{"-title", true},
    ToolkitOption{"-qwindowicon", true},
    ToolkitOption{"-icon", true},
    ToolkitOption{"-style", true},
    ToolkitOption{"-stylesheet", true},
    ToolkitOption{"-session", true},
    ToolkitOption{"-display", true},
    ToolkitOption{"-name", true},
    ToolkitOption{"-reverse", false},
    ToolkitOption{"-widgetcount", false},
    ToolkitOption{"-nograb", false},
    ToolkitOption{"-dograb", false},
    ToolkitOption{"-sync", false},
};

// The program's own options whose names Qt also knows with one dash: spelt with two, they
// are the program's ("--sync" synchronises; "-sync" is X11's synchronous mode).
constexpr std::array<std::string_view, 1> kOwnOptions{"--sync"};

// Qt takes "--style" for "-style", and "-style=NAME" for "-style NAME".
const ToolkitOption* toolkitOption(std::string_view arg, bool& valueAttached) {
    // Checked before a dash is dropped below, or "--sync" would turn into "-sync" and match the
    // table.
    for (const std::string_view own : kOwnOptions)
        if (arg == own ||
            (arg.starts_with(own) && arg.size() > own.size() && arg[own.size()] == '='))
            return nullptr;
    if (arg.starts_with("--"))
        arg.remove_prefix(1);
    for (const ToolkitOption& o : kToolkitOptions) {
        if (arg == o.name) {
            valueAttached = false;
            return &o;
        }
        // The "=" must follow the name directly: "-platformtheme=x" also starts with "-platform",
        // but has a "t" there, so the search goes on to the longer name.
        if (o.takesValue && arg.size() > o.name.size() && arg.starts_with(o.name) &&
            arg[o.name.size()] == '=') {
            valueAttached = true;
            return &o;
        }
    }
    return nullptr;
}

} // namespace

std::optional<SplitArguments> splitToolkitOptions(const std::vector<std::string>& args,
                                                  std::string& error) {
    SplitArguments split;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            // The "--" itself is kept, ahead of the arguments that follow it.
            split.program.insert(split.program.end(), args.begin() + std::ptrdiff_t(i), args.end());
            break;
        }
        bool valueAttached = false;
        const ToolkitOption* o = toolkitOption(a, valueAttached);
        if (o == nullptr) {
            split.program.push_back(a);
            continue;
        }
        split.toolkit.push_back(a);
        if (!o->takesValue || valueAttached)
            continue;
        if (i + 1 >= args.size()) {
            error = "option " + a + " needs a value";
            return std::nullopt;
        }
        // The value is taken whatever it looks like, even "--" or another option's name; ++i keeps
        // the loop from reading it again.
        split.toolkit.push_back(args[++i]);
    }
    return split;
}

} // namespace quillfen
