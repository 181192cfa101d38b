/*
 * Turns the argument strings into a checked CommandLine and carries out the runs for help, version
 * and the CSV report. parseCommandLine reads the arguments once from left to right, then checks
 * which options go together, so the run functions can rely on the combination they are given. A
 * CSV run creates a Workspace, lets compareForReport fill it in and compare, then writes the
 * report from it and takes the exit status from the same rows. That order matters, because
 * compareForReport also sets the display formats the report uses. Trouble ends as one line from
 * reportError and status 2.
 */
#include "app/command_line.h"

#include "compare/compare.h"
#include "compare/paths.h"
#include "fileops/sync_plan.h"
#include "inspect/content_pass.h"
#include "platform/clock.h"
#include "platform/current_directory.h"
#include "platform/directory_reader.h"
#include "platform/file_reader.h"
#include "platform/file_writer.h"
#include "platform/locale_source.h"
#include "platform/posix_cpus.h"
#include "platform/user_error.h"
#include "reports/csv_report.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

namespace quillfen {

namespace {

// Messages go to standard error on one line each; the first one ends the run.
class StderrPrompter final : public Prompter {
public:
    // The title and the icon are dropped and the text alone is printed. The count matters as much
    // as the text, since compareForReport takes a comparison that showed a message as failed.
    void message(const std::string&, const std::string& text, MessageIcon) override {
        report(text);
        ++shown;
    }
    // Nobody is there to answer, so a question is not printed and gets No.
    Answer ask(const std::string&, const std::string&) override { return Answer::No; }
    int shown = 0;

    // Static, so that runCsvCommand can report without a prompter; a message sent this way is not
    // counted in shown.
    static void report(const std::string& text) { reportError(text); }
};

// Gives the directory by return value and turns a failure into an exception. compareForReport does
// not catch it, so it passes on to that function's caller.
std::string currentDirectoryOrThrow() {
    std::string cwd;
    if (const std::error_code e = currentDirectory(cwd))
        throw UserError("Unable to read the current directory\n" + e.message());
    return cwd;
}

} // namespace

// Folds a message of several lines into one: "Unable to read the current directory\nNo such file"
// comes out as "quillfen: Unable to read the current directory: No such file".
void reportError(const std::string& message) {
    std::string text = message;
    // Searching from the start each time still ends, because the text put in holds no line break
    // and each round removes one.
    for (std::size_t p; (p = text.find('\n')) != std::string::npos;)
        text.replace(p, 1, ": ");
    std::cerr << "quillfen: " << text << '\n';
}

namespace {

// The options that take a value, each at most once but for the lists, which add up.
enum class ValueOption { Csv, Pdf, Sync, FileSpec, Exclude, Filter, Tolerance };
struct ValueOptionName {
    const char* name;
    ValueOption option;
};
// Names must match whole, so a shortened --tol is unknown. An entry added here also needs its case
// in parseCommandLine's switch, or its value is read and dropped.
constexpr ValueOptionName kValueOptions[] = {
    {"--csv", ValueOption::Csv},
    {"--pdf", ValueOption::Pdf},
    {"--sync", ValueOption::Sync},
    {"--spec", ValueOption::FileSpec},
    {"--exclude", ValueOption::Exclude},
    {"--filter", ValueOption::Filter},
    {"--tolerance", ValueOption::Tolerance},
};

// Finding nothing is not yet an error: parseCommandLine then tries the name as a flag.
std::optional<ValueOption> valueOption(std::string_view name) {
    for (const ValueOptionName& o : kValueOptions)
        if (name == o.name)
            return o.option;
    return std::nullopt;
}

// --sync's words for TfrmSynch's items.
struct SyncWord {
    const char* word;
    int item;
};
// The item goes into CommandLine::syncItem as it stands. The words are repeated in
// parseCommandLine's error message and in helpText, so change all three together.
constexpr SyncWord kSyncWords[] = {
    {"missing", kMissingOnly}, {"newer", kNewerOnly}, {"both", kMissingAndNewer}};

// The options without a value.
enum class FlagOption { Help, Version, Mono, DryRun, Contents };
struct FlagOptionName {
    const char* name;
    FlagOption option;
};
// Two spellings may share one option, as --help and -h do.
constexpr FlagOptionName kFlagOptions[] = {
    {"--help", FlagOption::Help},       {"-h", FlagOption::Help},
    {"--version", FlagOption::Version}, {"--mono", FlagOption::Mono},
    {"--dry-run", FlagOption::DryRun},  {"--contents", FlagOption::Contents},
};

std::optional<FlagOption> flagOption(std::string_view name) {
    for (const FlagOptionName& o : kFlagOptions)
        if (name == o.name)
            return o.option;
    return std::nullopt;
}

// A comma-separated list given again adds its items: --spec '*.c' --spec '*.h'.
void addToList(std::string& list, const std::string& items) {
    // An empty value leaves the list as it was, with no stray comma: "*.c", then "", then "*.h"
    // gives "*.c,*.h".
    if (items.empty())
        return;
    list += list.empty() ? items : "," + items;
}

} // namespace

// Expects the arguments without the program's name, since the first element is already read as an
// option or a directory. The first thing wrong ends the parse, so error holds one message and the
// half-filled CommandLine is dropped.
std::optional<CommandLine> parseCommandLine(const std::vector<std::string>& args,
                                            std::string& error) {
    CommandLine cl;
    // Whether an option was given is kept apart from its value: an empty file name or a syncItem
    // of 0 could not tell.
    bool csv = false, pdf = false, sync = false, optionsDone = false, specGiven = false;
    bool compareOnly = false; // an option that only a comparison without a window takes
    // Needed because --filter may name the default AllFiles, which cl.filter alone could not tell
    // from no filter at all.
    bool filterGiven = false;
    std::vector<ValueOption> given;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // A lone "-" in this place counts as a directory. As the value of --csv or --pdf it never
        // gets here, because the option takes it further down.
        if (optionsDone || a.empty() || a[0] != '-' || a == "-") {
            cl.directories.push_back(a);
            continue;
        }
        // Only the first "--" is swallowed; a second one is caught by the test above and becomes a
        // directory.
        if (a == "--") {
            optionsDone = true;
            continue;
        }
        // --name=value as well as --name value.
        const std::size_t eq = a.starts_with("--") ? a.find('=') : std::string::npos;
        // Without an equals sign eq is npos and the whole argument is the name. The split is at
        // the first sign, so --csv=a=b gives the value "a=b", while -h=x is not split and ends as
        // an unknown option.
        const std::string name = a.substr(0, eq);
        // Keeps "--csv=" apart from "--csv": the first has an empty value, the second takes the
        // next argument.
        const std::optional<std::string> attached =
            eq == std::string::npos ? std::nullopt : std::optional(a.substr(eq + 1));
        const std::optional<ValueOption> option = valueOption(name);
        if (!option) {
            const std::optional<FlagOption> flag = flagOption(name);
            if (!flag) {
                error = "unknown option '" + a + "'";
                return std::nullopt;
            }
            if (attached) {
                error = "option " + name + " takes no value";
                return std::nullopt;
            }
            // Inside this switch, continue goes on to the next argument, while break leads to the
            // early return below. Flags may be repeated without harm, as they just set the same
            // field again.
            switch (*flag) {
            case FlagOption::Mono:
                cl.mono = true;
                continue;
            case FlagOption::DryRun:
                cl.dryRun = true;
                continue;
            case FlagOption::Contents:
                cl.contents = true;
                compareOnly = true;
                continue;
            case FlagOption::Help:
            case FlagOption::Version:
                break;
            }
            // Help and version win at once: later arguments are not looked at and the checks after
            // the loop are skipped, so "--mono --help" shows the help. A mistake before them is
            // still reported first.
            cl.mode =
                *flag == FlagOption::Version ? CommandLine::Mode::Version : CommandLine::Mode::Help;
            return cl;
        }
        std::string v;
        if (attached) {
            v = *attached;
        } else if (i + 1 < args.size()) {
            // The next argument is taken whatever it looks like, which lets "--csv -" mean
            // standard output; it also means that "--csv --help" names a file "--help". Moving i
            // on keeps the value from being read again as an argument of its own.
            v = args[++i];
        } else {
            error = "option " + name + " needs a value";
            return std::nullopt;
        }
        const bool list = *option == ValueOption::FileSpec || *option == ValueOption::Exclude;
        // Compares options and not spellings, so "--csv a --csv=b" is refused too. The two lists
        // are exempt because their values add up.
        if (!list && std::find(given.begin(), given.end(), *option) != given.end()) {
            error = "option " + name + " given twice";
            return std::nullopt;
        }
        given.push_back(*option);
        switch (*option) {
        case ValueOption::Csv:
            csv = true;
            cl.csvFile = v;
            break;
        case ValueOption::Pdf:
            pdf = true;
            cl.pdfFile = v;
            break;
        case ValueOption::Sync: {
            // The word must match exactly, in lower case and in full.
            const auto w = std::find_if(std::begin(kSyncWords), std::end(kSyncWords),
                                        [&v](const SyncWord& s) { return v == s.word; });
            if (w == std::end(kSyncWords)) {
                error = "unknown --sync choice '" + v + "' (use missing, newer or both)";
                return std::nullopt;
            }
            sync = true;
            cl.syncItem = w->item;
            break;
        }
        case ValueOption::FileSpec:
            // The first --spec takes the place of the default "*.*".
            if (!specGiven)
                cl.fileSpec.clear();
            // Set for an empty value as well, so that the check after the loop can put the default
            // back.
            specGiven = true;
            addToList(cl.fileSpec, v);
            break;
        case ValueOption::Exclude:
            addToList(cl.exclusions, v);
            compareOnly = true;
            break;
        case ValueOption::Tolerance: {
            const auto t = parseTolerance(v);
            if (!t) {
                error = "unknown tolerance '" + v + "' (use exact, 2s or hours)";
                return std::nullopt;
            }
            cl.tolerance = *t;
            compareOnly = true;
            break;
        }
        case ValueOption::Filter: {
            const auto f = parseDisplayFilter(v);
            if (!f) {
                error = "unknown filter '" + v + "' (use one of the filter texts or 0 to 6)";
                return std::nullopt;
            }
            cl.filter = *f;
            filterGiven = true;
            break;
        }
        }
    }
    // With a single --spec '' the default was cleared and nothing added, so it returns here;
    // --spec '' --spec '*.c' leaves "*.c" and does not come this way.
    if (specGiven && cl.fileSpec.empty())
        cl.fileSpec = "*.*"; // an empty text compares every file, as in the window
    // From here on at most one of the three is true, which the checks and the choice of mode below
    // rely on.
    if (int(csv) + int(pdf) + int(sync) > 1) {
        error =
            sync ? "give --sync alone, not with --csv or --pdf" : "give --csv or --pdf, not both";
        return std::nullopt;
    }
    // Refuses the filter for the window as well as for --sync.
    if (!csv && !pdf && filterGiven) {
        // Synchronize acts on every row it is shown: a filter would hide files from it.
        error = "--filter needs --csv or --pdf";
        return std::nullopt;
    }
    // These options would have no effect on the window, so they are refused rather than ignored.
    if (!csv && !pdf && !sync && (specGiven || compareOnly)) {
        error = "--spec, --exclude, --tolerance and --contents need --csv, --pdf or --sync";
        return std::nullopt;
    }
    if (!pdf && cl.mono) {
        error = "--mono needs --pdf";
        return std::nullopt;
    }
    if (!sync && cl.dryRun) {
        error = "--dry-run needs --sync";
        return std::nullopt;
    }
    // Counted after the loop, because directories may stand before, between or after the options.
    if ((csv || pdf || sync) && cl.directories.size() != 2) {
        error = std::string(csv   ? "--csv"
                            : pdf ? "--pdf"
                                  : "--sync") +
                " needs two directories, LEFT and RIGHT";
        return std::nullopt;
    }
    // Reached with more than two only when the window is to open; the other modes have already
    // returned above. None, one or two are all fine here.
    if (cl.directories.size() > 2) {
        error = "give at most two directories, LEFT and RIGHT";
        return std::nullopt;
    }
    // The order of the tests does not matter, as at most one of them holds; with none the window
    // opens.
    cl.mode = csv    ? CommandLine::Mode::Csv
              : pdf  ? CommandLine::Mode::Pdf
              : sync ? CommandLine::Mode::Sync
                     : CommandLine::Mode::Window;
    return cl;
}

// Any mode but Version prints the help, so callers should come here for Help and Version alone.
int runInfoCommand(const CommandLine& cl) {
    const std::string text = cl.mode == CommandLine::Mode::Version ? versionText() : helpText();
    // Checked like a report: `quillfen --help > /dev/full` is trouble, not success.
    const std::error_code err = writeStandardOutputFrom([&](const ByteSink& sink) { sink(text); });
    if (err) {
        reportError("Error writing to standard output\n" + err.message());
        return 2;
    }
    return 0;
}

// The caller's workspace receives both the choices and the result, so it can go straight on to a
// report. An exception from the current directory passes through, and the caller has to catch it.
bool compareForReport(const CommandLine& cl, Workspace& ws) {
    // Set first and left in the workspace, because runCsvCommand later formats today's date with
    // them.
    ws.formats = deriveDisplayFormats(systemLocaleSource().formats());
    ws.fileSpec = cl.fileSpec;
    ws.exclusions = cl.exclusions;
    ws.filter = cl.filter;
    ws.comparison.tolerance = cl.tolerance;
    // Read once, so both sides are normalized against the same directory.
    const std::string cwd = currentDirectoryOrThrow();
    for (const Side s : kBothSides) {
        const std::string dir = normalizeDirectory(cl.directories[sideIndex(s)], cwd);
        ws.side(s).highlighted = dir;
        ws.side(s).openDirectory = dir;
    }
    StderrPrompter prompter;
    // Either sign is enough to fail: an outcome other than Compared, or a message shown although
    // the outcome was Compared. The message is already printed, so callers add none of their own.
    if (CompareDirectories(ws, systemDirectoryReader(), prompter) != CompareOutcome::Compared ||
        prompter.shown != 0)
        return false;
    if (cl.contents) {
        // Every pair read before anything is written; those without a verdict are said,
        // and their dates decide.
        const ContentPassProgress p = compareContentsNow(
            ws, systemFileReader(), contentPassTuning(posix::usableCpus()), systemClock());
        // Unreadable pairs are a notice and not a failure: the function still returns true and the
        // exit status is left to the rows.
        if (p.unreadable > 0)
            reportError(contentsProgressText(p, ","));
    }
    return true;
}

// Status 2 covers each failure, exceptions included, so that a script can tell trouble from a
// difference, which is 1.
int runCsvCommand(const CommandLine& cl) {
    try {
        Workspace ws;
        if (!compareForReport(cl, ws))
            return 2;
        // Worked out once, before the writing starts, so the whole report carries one date. It
        // needs the formats compareForReport has set.
        const std::string today = todayText(systemClock().nowSeconds(), ws.formats);
        // Holds ws and today by reference, so it may run only while both are alive; here it is
        // used up within the next statement.
        const ByteProducer report = [&](const ByteSink& sink) { writeCsvReport(ws, today, sink); };
        const std::error_code err = cl.csvFile == "-" ? writeStandardOutputFrom(report)
                                                      : writeFileReplacingFrom(cl.csvFile, report);
        if (err) {
            StderrPrompter::report("Error exporting to file " + cl.csvFile + "\n" + err.message());
            return 2;
        }
        // Looked at only once the report is written, so a failed write gives 2 even when rows
        // differ.
        return anyRowDiffers(ws.comparison) ? 1 : 0;
    } catch (const std::exception& e) {
        StderrPrompter::report(e.what());
        return 2;
    }
}

// The manual page's synopsis, options and exit statuses are made from this text at build
// time: keep its "Usage:", "Options:" and "Exit status" blocks in their shape.
std::string helpText() {
    // Written out by hand and not built from the option tables, so a new option or choice has to
    // be added here too.
    return "Usage: quillfen [LEFT [RIGHT]]\n"
           "       quillfen --csv FILE [--spec SPECS] [--exclude PATTERNS] [--filter FILTER]"
           " [--tolerance TOLERANCE] [--contents] LEFT RIGHT\n"
           "       quillfen --pdf FILE [--spec SPECS] [--exclude PATTERNS] [--filter FILTER]"
           " [--tolerance TOLERANCE] [--contents] [--mono] LEFT RIGHT\n"
           "       quillfen --sync CHOICE [--dry-run] [--spec SPECS] [--exclude PATTERNS]"
           " [--tolerance TOLERANCE] [--contents] LEFT RIGHT\n"
           "       quillfen --help | --version\n"
           "\n"
           "Compares the files of two directories side by side. Without arguments the\n"
           "window opens; with LEFT alone it opens with LEFT on the left side; with LEFT\n"
           "and RIGHT it opens on both and compares them at once.\n"
           "\n"
           "Options:\n"
           "  --csv FILE       compare without a window and write the CSV report to FILE,\n"
           "                   or to standard output for -; a pipe, a terminal or a\n"
           "                   descriptor such as /dev/stdout is written as it is open\n"
           "                   (appended to after >>), a regular file is replaced whole\n"
           "  --pdf FILE       compare without a window and write the pages that Print\n"
           "                   prints to the PDF file FILE, or to standard output for -,\n"
           "                   as --csv writes; differences in colour, as on a colour\n"
           "                   printer, unless --mono is given or the preferences ask for\n"
           "                   monochrome printing\n"
           "  --mono           with --pdf: differences underlined, not coloured, as when\n"
           "                   the preferences ask for monochrome printing\n"
           "  --sync CHOICE    synchronise LEFT and RIGHT without a window, as Actions,\n"
           "                   Synchronize does, answering its question Yes: missing copies\n"
           "                   the files that one side lacks (Missing files only), newer\n"
           "                   copies the newer of two files of one name (Newer files only),\n"
           "                   both does both (Missing and newer files). What each run of\n"
           "                   the pair leaves is remembered: a file deleted on one side\n"
           "                   since is moved to the trash on the other (where the choice\n"
           "                   would have copied it back), and a file changed on both sides\n"
           "                   is left alone as a conflict (where the choice would have\n"
           "                   copied one over the other), as is a file changed on one side\n"
           "                   whose unchanged copy on the other is newer. Replaced files\n"
           "                   are kept in the trash as the setting KeepReplacedFilesInTrash\n"
           "                   says; a file that cannot be kept there is not replaced. Each\n"
           "                   file done is named on standard output, each file refused,\n"
           "                   failed or left as a conflict on standard error\n"
           "  --dry-run        with --sync: print the plan, one line per file (action, name,\n"
           "                   reason), and change nothing, the remembered state included\n"
           "  --spec SPECS     comma-separated wildcard patterns of the files to compare,\n"
           "                   \"*.*\" when not given; given again, the patterns add up;\n"
           "                   needs --csv or --pdf\n"
           "  --exclude PATTERNS  comma-separated wildcard patterns of files to leave out\n"
           "                   of both sides, as Options, Exclusions does; given again,\n"
           "                   the patterns add up; needs --csv, --pdf or --sync\n"
           "  --filter FILTER  the rows to write: one of All Files, Matching File Names,\n"
           "                   Different File Names, Different Size, Different Date/Time,\n"
           "                   Left Side Newer, Right Side Newer; or its number 0 to 6;\n"
           "                   needs --csv or --pdf\n"
           "  --tolerance TOLERANCE  how far apart dates may be and still be equal: exact\n"
           "                   (the default), 2s (within 2 seconds) or hours (shifts of\n"
           "                   exactly 1 or 2 hours, give or take 2 seconds); needs --csv,\n"
           "                   --pdf or --sync\n"
           "  --contents       read every pair of files of equal size and compare their\n"
           "                   bytes, as Options, Compare Contents does, before the report\n"
           "                   is written or anything synchronised: a pair of the same\n"
           "                   bytes counts as equal whatever its dates (never newer, so\n"
           "                   never copied), one of equal dates whose bytes differ as\n"
           "                   different, and the CSV report gains a column \"Contents\"\n"
           "                   (Same, Different or empty); how many pairs could not be\n"
           "                   read is written to standard error, and their dates decide;\n"
           "                   needs --csv, --pdf or --sync\n"
           "  -h, --help       show this help and exit\n"
           "  --version        show the version and exit\n"
           "  --               take every later argument as a directory\n"
           "\n"
           "An option's value may also be attached: --csv=FILE, --spec=SPECS.\n"
           "\n"
           "The window also takes Qt's standard options, such as -style NAME,\n"
           "-platform NAME and -reverse.\n"
           "\n"
           "Exit status with --csv and --pdf:\n"
           "  0  no written row differs\n"
           "  1  some row differs: a file on one side only, another size, another date\n"
           "     and time, or with --contents other bytes\n"
           "  2  trouble: bad arguments, an unreadable directory or a failed write, with a\n"
           "     message on standard error (also for --help and --version)\n"
           "\n"
           "Exit status with --sync:\n"
           "  0  every file planned was done, or nothing was to do\n"
           "  1  some file was refused, failed or left as a conflict (with --dry-run: some\n"
           "     file would be left as a conflict)\n"
           "  2  trouble: bad arguments, an unreadable directory, or the state of the run\n"
           "     could not be remembered\n";
}

// The pieces are joined as neighbouring literals, so QUILLFEN_VERSION must be defined as a quoted
// string or this does not compile.
std::string versionText() {
    return "Quillfen " QUILLFEN_VERSION "\n";
}

} // namespace quillfen
