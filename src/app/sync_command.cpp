// quillfen --sync: the window's Synchronize without a window, on the same plan and engine,
// with the pair's remembered state; --dry-run prints the plan and changes nothing.
#include "app/command_line.h"
#include "compare/workspace.h"
#include "fileops/synchronize.h"
#include "platform/file_operation.h"
#include "platform/file_writer.h"
#include "platform/settings_store.h"
#include "platform/state_store.h"
#include "prefs/options.h"

#include <cstdio>
#include <string>

namespace quillfen {

namespace {

// A name as bytes, but for what would garble a line of output: control bytes, bytes that
// are not UTF-8, and the backslash that escapes them, written as \\xNN and \\\\.
std::string shownName(std::string_view bytes) {
    std::string out;
    const auto escape = [&out](unsigned char b) {
        char hex[5];
        std::snprintf(hex, sizeof hex, "\\x%02X", b);
        out += hex;
    };
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b == '\\') {
            out += "\\\\";
            ++i;
            continue;
        }
        if (b < 0x20 || b == 0x7F) {
            escape(b);
            ++i;
            continue;
        }
        if (b < 0x80) {
            out += char(b);
            ++i;
            continue;
        }
        // The length of a well-formed UTF-8 sequence starting here, or 0.
        std::size_t n = b >= 0xC2 && b <= 0xDF   ? 2
                        : b >= 0xE0 && b <= 0xEF ? 3
                        : b >= 0xF0 && b <= 0xF4 ? 4
                                                 : 0;
        if (n != 0 && i + n <= bytes.size()) {
            const auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
            bool ok = true;
            for (std::size_t k = 1; k < n; ++k)
                ok = ok && (at(k) & 0xC0) == 0x80;
            // No overlong forms, no surrogates, nothing past U+10FFFF.
            if (ok && ((b == 0xE0 && at(1) < 0xA0) || (b == 0xED && at(1) > 0x9F) ||
                       (b == 0xF0 && at(1) < 0x90) || (b == 0xF4 && at(1) > 0x8F)))
                ok = false;
            if (!ok)
                n = 0;
        } else {
            n = 0;
        }
        if (n == 0) {
            escape(b);
            ++i;
            continue;
        }
        out.append(bytes.substr(i, n));
        i += n;
    }
    return out;
}

std::string actionText(const PlannedRow& p) {
    switch (p.action) {
    case SyncAction::Copy:
        return p.side == Side::Left ? "copy left→right" : "copy right→left";
    case SyncAction::Delete:
        return p.side == Side::Left ? "delete left" : "delete right";
    case SyncAction::Conflict:
        break;
    }
    return "conflict";
}

std::string_view nameOf(const Workspace& ws, const PlannedRow& p) {
    const Comparison& c = ws.comparison;
    return c.nameAt(c.hasFile(p.side, p.row) ? p.side : other(p.side), p.row);
}

std::string planLine(const Workspace& ws, const PlannedRow& p) {
    return actionText(p) + "  " + shownName(nameOf(ws, p)) + "  " + reasonText(p.reason, p.side) +
           "\n";
}

// Questions the window would ask have their safe answer: No, said on standard error.
class RefusingPrompter final : public Prompter {
public:
    void message(const std::string&, const std::string& text, MessageIcon) override {
        reportError(text);
    }
    Answer ask(const std::string&, const std::string& text) override {
        const std::string first = text.substr(0, text.find("\n\n"));
        reportError(first + " Not asked without a window: answered No");
        return Answer::No;
    }
};

} // namespace

int runSyncCommand(const CommandLine& cl) {
    try {
        Workspace ws;
        if (!compareForReport(cl, ws))
            return 2;
        StateStore& states = userStateStore();
        RefusingPrompter prompter;
        // What counts as a difference is the comparison's (--contents would decide it here).
        const SyncPlan plan = planSynchronize(ws, cl.syncItem, &states, systemDirectoryReader());
        if (!plan.stateProblem.empty())
            reportError("what was remembered of the last synchronisation cannot be read, so the "
                        "two directories alone decide this time: " +
                        plan.stateProblem);
        const std::size_t conflicts = plan.count(SyncAction::Conflict);
        if (cl.dryRun) {
            const std::error_code err = writeStandardOutputFrom([&](const ByteSink& sink) {
                for (const PlannedRow& p : plan.rows)
                    sink(planLine(ws, p));
            });
            if (err) {
                reportError("Error writing to standard output\n" + err.message());
                return 2;
            }
            return conflicts > 0 ? 1 : 0;
        }

        FileOpsContext ctx(systemFileOperations(), systemDirectoryReader(), prompter);
        ctx.keepReplaced = LoadOptions(userSettingsStore()).keepReplacedInTrash;
        ctx.states = &states;
        const SyncRunResult run = runSyncPlan(ctx, ws, plan);
        // What was done, as the plan names it; what was not, on standard error.
        std::string done;
        for (std::size_t i = 0; i < plan.rows.size(); ++i)
            if (run.rowDone[i])
                done += planLine(ws, plan.rows[i]);
        const std::error_code err =
            writeStandardOutputFrom([&](const ByteSink& sink) { sink(done); });
        for (const FileFailure& f : run.failures)
            reportError(shownName(f.path) + ": " + f.reason);
        for (const PlannedRow& p : plan.rows)
            if (p.action == SyncAction::Conflict)
                reportError(shownName(nameOf(ws, p)) +
                            ": left as it is: " + reasonText(p.reason, p.side));
        FileCommandOutcome out;
        rememberRun(ctx, ws, plan, run, out);
        if (!out.stateUndo) {
            for (const Message& m : out.messages)
                reportError(m.text);
            return 2;
        }
        if (err) {
            reportError("Error writing to standard output\n" + err.message());
            return 2;
        }
        return run.ok && run.failures.empty() && conflicts == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        reportError(e.what());
        return 2;
    }
}

} // namespace quillfen
