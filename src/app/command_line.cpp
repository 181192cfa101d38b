/*
 * Turns the program's arguments into a CommandLine and carries out the CSV report without a
 * window. parseCommandLine checks the arguments and either returns a complete result or sets an
 * error text. runCsvCommand takes such a result, has compareForReport fill a Workspace, streams
 * the report and returns the exit status. The later steps rely on the parser's checks, such as
 * exactly two directories and a known filter, and do not repeat them.
 */
#include "app/command_line.h"

#include "compare/compare.h"
#include "compare/paths.h"
#include "platform/clock.h"
#include "platform/current_directory.h"
#include "platform/directory_reader.h"
#include "platform/file_writer.h"
#include "platform/locale_source.h"
#include "platform/user_error.h"
#include "reports/csv_report.h"

#include <cstdio>
#include <iostream>

namespace quillfen {

namespace {

// Messages go to standard error on one line each; the first one ends the run.
class StderrPrompter final : public Prompter {
public:
    void message(const std::string&, const std::string& text, MessageIcon) override {
        report(text);
        // The count lets compareForReport fail a run whose comparison finished but had something
        // to report.
        ++shown;
    }
    // Nobody is there to answer, so each question gets No at once.
    Answer ask(const std::string&, const std::string&) override { return Answer::No; }
    int shown = 0;

    static void report(const std::string& text) { reportError(text); }
};

std::string currentDirectoryOrThrow() {
    std::string cwd;
    if (const std::error_code e = currentDirectory(cwd))
        throw UserError("Unable to read the current directory\n" + e.message());
    return cwd;
}

} // namespace

void reportError(const std::string& message) {
    std::string text = message;
    // Ends because the replacement holds no line break. "Error exporting to file a.csv\nPermission
    // denied" comes out as "quillfen: Error exporting to file a.csv: Permission denied".
    for (std::size_t p; (p = text.find('\n')) != std::string::npos;)
        text.replace(p, 1, ": ");
    std::cerr << "quillfen: " << text << '\n';
}

// Arguments are read from left to right, and the first problem sets error and ends the parse.
// Combinations of options are checked only after the loop, so the order of the options does not
// matter to them.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    bool csv = false, pdf = false, optionsDone = false;
    bool reportOnly = false; // an option that only a report takes was given
    // Takes the next argument whatever it looks like: in "--csv --mono" the file is named --mono.
    // It also moves i forward, so the loop does not read the value as an argument of its own.
    auto needValue = [&](std::size_t& i, const std::string& name) -> std::optional<std::string> {
        if (i + 1 >= args.size()) {
            error = "option " + name + " needs a value";
            return std::nullopt;
        }
        return args[++i];
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An empty argument and a lone "-" count as directories, as does everything after "--".
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            cl.directories.push_back(a);
        } else if (a == "--") {
            optionsDone = true;
        } else if (a == "--help" || a == "-h") {
            // Returns at once, so the combination checks below do not apply and later arguments go
            // unread.
            cl.mode = CommandLine::Mode::Help;
            return cl;
        } else if (a == "--version") {
            cl.mode = CommandLine::Mode::Version;
            return cl;
        } else if (a == "--mono") {
            cl.mono = true;
        } else if (a == "--csv" || a == "--pdf" || a == "--spec" || a == "--filter" ||
                   a == "--exclude" || a == "--tolerance") {
            // The reference a still names the option after needValue has moved i, which the tests
            // below depend on.
            const auto v = needValue(i, a);
            if (!v)
                return std::nullopt;
            if (a == "--csv") {
                csv = true;
                cl.csvFile = *v;
            } else if (a == "--pdf") {
                pdf = true;
                cl.pdfFile = *v;
            } else if (a == "--spec") {
                cl.fileSpec = *v;
            } else if (a == "--exclude") {
                cl.exclusions = *v;
                reportOnly = true;
            } else if (a == "--tolerance") {
                const auto t = parseTolerance(*v);
                if (!t) {
                    error = "unknown tolerance '" + *v + "' (use exact, 2s or hours)";
                    return std::nullopt;
                }
                cl.tolerance = *t;
                reportOnly = true;
            } else {
                // Only --filter is left at this point; an option added to the condition above
                // needs its own branch before this one.
                const auto f = parseDisplayFilter(*v);
                if (!f) {
                    error = "unknown filter '" + *v + "' (use one of the filter texts or 0 to 6)";
                    return std::nullopt;
                }
                // The filter's standard text is stored whichever form was typed, so the test
                // against "All Files" below and the second parse in compareForReport both work on
                // one spelling.
                cl.filter = std::string(filterText(*f));
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    if (csv && pdf) {
        error = "give --csv or --pdf, not both";
        return std::nullopt;
    }
    // A file specification or filter is noticed only by differing from its default, so --spec
    // "*.*" passes without a report. The other two set reportOnly, so even --tolerance exact is
    // refused there.
    if (!csv && !pdf && (cl.fileSpec != "*.*" || cl.filter != "All Files" || reportOnly)) {
        error = "--spec, --exclude, --filter and --tolerance need --csv or --pdf";
        return std::nullopt;
    }
    if (!pdf && cl.mono) {
        error = "--mono needs --pdf";
        return std::nullopt;
    }
    // compareForReport indexes the directories by side without checking, so a report must have
    // exactly two.
    if ((csv || pdf) && cl.directories.size() != 2) {
        error = std::string(csv ? "--csv" : "--pdf") + " needs two directories, LEFT and RIGHT";
        return std::nullopt;
    }
    // Only a window run can still have a wrong count here: none or two pass, one or three are
    // refused.
    if (!cl.directories.empty() && cl.directories.size() != 2) {
        error = "give two directories, LEFT and RIGHT, or none";
        return std::nullopt;
    }
    // At most one of the two flags is set by now, so the order of the tests does not matter.
    cl.mode = csv   ? CommandLine::Mode::Csv
              : pdf ? CommandLine::Mode::Pdf
                    : CommandLine::Mode::Window;
    return cl;
}

bool compareForReport(const CommandLine& cl, Workspace& ws) {
    ws.formats = deriveDisplayFormats(systemLocaleSource().formats());
    ws.fileSpec = cl.fileSpec;
    ws.exclusions = cl.exclusions;
    // The dereference needs a text that parseDisplayFilter knows, which parseCommandLine makes
    // sure of for a filter given as an option.
    ws.filter = *parseDisplayFilter(cl.filter);
    ws.comparison.tolerance = cl.tolerance;
    // Read once for both sides, and even when both paths are absolute, so an unreadable current
    // directory ends any report.
    const std::string cwd = currentDirectoryOrThrow();
    for (const Side s : kBothSides) {
        const std::string dir = normalizeDirectory(cl.directories[sideIndex(s)], cwd);
        ws.side(s).highlighted = dir;
        ws.side(s).openDirectory = dir;
    }
    StderrPrompter prompter;
    // The && runs the comparison before the count is read. A single message makes the result
    // false, even when the outcome is Compared.
    return CompareDirectories(ws, systemDirectoryReader(), prompter) == CompareOutcome::Compared &&
           prompter.shown == 0;
}

// Returns the exit status: 0 when no row differs, 1 when some row does, 2 on trouble.
int runCsvCommand(const CommandLine& cl) {
    try {
        Workspace ws;
        if (!compareForReport(cl, ws))
            return 2;
        const std::string today = todayText(systemClock().nowSeconds(), ws.formats);
        // The producer captures ws and today by reference, which is sound because the write below
        // finishes before they go out of scope.
        const ByteProducer report = [&](const ByteSink& sink) { writeCsvReport(ws, today, sink); };
        const std::error_code err = cl.csvFile == "-" ? writeStandardOutputFrom(report)
                                                      : writeFileReplacingFrom(cl.csvFile, report);
        if (err) {
            StderrPrompter::report("Error exporting to file " + cl.csvFile + "\n" + err.message());
            return 2;
        }
        // Looked at only after a successful write, so a failed one gives 2 even when rows differ.
        return anyRowDiffers(ws.comparison) ? 1 : 0;
    } catch (const std::exception& e) {
        // Exceptions from the comparison or the report end up here, as one line on standard error
        // and status 2.
        StderrPrompter::report(e.what());
        return 2;
    }
}

// The manual page's synopsis, options and exit statuses are made from this text at build
// time: keep its "Usage:", "Options:" and "Exit status" blocks in their shape.
std::string helpText() {
    // The text is written by hand, so a change to the options in parseCommandLine has to be
    // repeated here. A long synopsis line is two literals with no line break between them and
    // prints as one line.
    return "Usage: quillfen [LEFT RIGHT]\n"
           "       quillfen --csv FILE [--spec SPECS] [--exclude PATTERNS] [--filter FILTER]"
           " [--tolerance TOLERANCE] LEFT RIGHT\n"
           "       quillfen --pdf FILE [--spec SPECS] [--exclude PATTERNS] [--filter FILTER]"
           " [--tolerance TOLERANCE] [--mono] LEFT RIGHT\n"
           "       quillfen --help | --version\n"
           "\n"
           "Compares the files of two directories side by side. Without arguments the\n"
           "window opens; with LEFT and RIGHT it opens on both and compares them at once.\n"
           "\n"
           "Options:\n"
           "  --csv FILE       compare without a window and write the CSV report to FILE,\n"
           "                   or to standard output for -\n"
           "  --pdf FILE       compare without a window and write the pages that Print\n"
           "                   prints to the PDF file FILE, or to standard output for -;\n"
           "                   differences in colour, as on a colour printer\n"
           "  --mono           with --pdf: differences underlined, not coloured, as when\n"
           "                   the preferences ask for monochrome printing\n"
           "  --spec SPECS     comma-separated wildcard patterns of the files to compare,\n"
           "                   \"*.*\" when not given; needs --csv or --pdf\n"
           "  --exclude PATTERNS  comma-separated wildcard patterns of files to leave out\n"
           "                   of both sides, as Options, Exclusions does; needs --csv or\n"
           "                   --pdf\n"
           "  --filter FILTER  the rows to write: one of All Files, Matching File Names,\n"
           "                   Different File Names, Different Size, Different Date/Time,\n"
           "                   Left Side Newer, Right Side Newer; or its number 0 to 6;\n"
           "                   needs --csv or --pdf\n"
           "  --tolerance TOLERANCE  how far apart dates may be and still be equal: exact\n"
           "                   (the default), 2s (within 2 seconds) or hours (shifts of\n"
           "                   exactly 1 or 2 hours, give or take 2 seconds); needs --csv\n"
           "                   or --pdf\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "  --               take every later argument as a directory\n"
           "\n"
           "The window also takes Qt's standard options, such as -style NAME,\n"
           "-platform NAME and -reverse.\n"
           "\n"
           "Exit status with --csv and --pdf:\n"
           "  0  no written row differs\n"
           "  1  some row differs: a file on one side only, another size or another date\n"
           "     and time\n"
           "  2  trouble: bad arguments, an unreadable directory or a failed write, with a\n"
           "     message on standard error\n";
}

std::string versionText() {
    // As in the About box, this compiles only with QUILLFEN_VERSION defined as a string literal.
    return "Quillfen " QUILLFEN_VERSION "\n";
}

} // namespace quillfen
