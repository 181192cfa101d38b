// The order in which the window shows a file command: what the runner asks of its view and
// its prompter, step by step, on the way through and on every way out.
#include "fileops/file_command.h"
#include "platform/directory_reader.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quillfen {
namespace {

using Log = std::vector<std::string>;

// Writes to the same log as LoggingView, so that messages, steps and comparisons stand in one
// sequence and their order can be compared. Captions and icons are dropped: the tests say nothing
// about them.
class LoggingPrompter : public Prompter {
public:
    explicit LoggingPrompter(Log& log) : log_(log) {}
    void message(const std::string&, const std::string& text, MessageIcon) override {
        log_.push_back("message " + text);
    }
    Answer ask(const std::string&, const std::string& text) override {
        log_.push_back("ask " + text);
        return Answer::Yes;
    }

private:
    // Held by reference, so the log has to outlive the prompter.
    Log& log_;
};

class LoggingView : public FileCommandView {
public:
    explicit LoggingView(Log& log) : log_(log) {}
    void showStep(const Workspace& ws) override { log_.push_back("show " + ws.statusText); }
    void busy(bool on) override { log_.push_back(on ? "busy" : "idle"); }
    // The status comes in as an argument because it depends on the comparison. With `compares`
    // true and a status of "Files copied" the log gets "compare" and then "status Files copied";
    // with `compares` false, or no status, it gets "compare" alone.
    void compare(std::optional<std::string> status) override {
        log_.push_back("compare");
        if (compares && status)
            showStatus(*status);
    }
    void showStatus(const std::string& text) override { log_.push_back("status " + text); }
    void keepForUndo(OperationRecord done, std::optional<RememberedStateUndo>,
                     bool tried) override {
        log_.push_back("keep " + std::to_string(done.size()) + (tried ? " tried" : ""));
    }
    bool compares = true; // false: a side's directory could not be opened

private:
    Log& log_;
};

class FileCommandOrder : public ::testing::Test {
protected:
    // A command of two steps, the second busy, that tries one operation and ends with
    // `outcome`; each step says in the log when it runs.
    FileCommand twoSteps(FileCommandOutcome outcome) {
        // `outcome` is copied into each lambda, since the steps run after twoSteps has returned.
        // `w` is captured by reference and so must live until the last step has run, which the
        // fixture's workspace does.
        return [this, outcome](Workspace& w, FileOpsContext&) {
            log.push_back("first");
            w.statusText = "Asking";
            return thenStep(false, [this, outcome, &w](FileOpsContext&) {
                log.push_back("second");
                w.statusText = "Copying files";
                return thenStep(true, [this, outcome](FileOpsContext& c) {
                    log.push_back("third");
                    // The count is what makes the runner report a try: with it raised the log ends
                    // in "keep 2 tried", not "keep 2".
                    ++c.operationsTried;
                    return finished(outcome);
                });
            });
        };
    }

    static FileCommandOutcome copied() {
        FileCommandOutcome o;
        o.messages = {{"Error", "one", MessageIcon::Warning}, {"Error", "two"}};
        o.compareAgain = true;
        o.status = "Files copied";
        // The records are left at their defaults because only their number reaches the log.
        o.done = {DoneFile{}, DoneFile{}};
        return o;
    }

    // Declared before the prompter and the view: members are built in this order and destroyed in
    // reverse, so the references those two hold stay valid throughout.
    Log log;
    Workspace ws;
    LoggingPrompter prompter{log};
    FileOpsContext ctx{systemFileOperations(), systemDirectoryReader(), prompter};
    LoggingView view{log};
};

TEST_F(FileCommandOrder, EachStepShownFirstTheBusyOneUnderTheHourglassThenTheOutcome) {
    // The last "show" repeats "Copying files" because the view logs the status without putting it
    // into the workspace, where the text of the second step still stands.
    runFileCommand(twoSteps(copied()), ws, ctx, view);
    EXPECT_EQ(log, (Log{"first", "show Asking", "second", "show Copying files", "busy", "third",
                        "idle", "message one", "message two", "compare", "status Files copied",
                        "keep 2 tried", "show Copying files"}));
}

TEST_F(FileCommandOrder, WithoutAComparisonOrStatusTheOutcomeShowsOnlyItsMessages) {
    FileCommandOutcome o = copied();
    o.compareAgain = false;
    o.status.reset();
    // An empty record with an operation tried still reaches the view, as "keep 0 tried", so that
    // the view can tell it from a command that tried nothing.
    o.done.clear();
    runFileCommand(twoSteps(o), ws, ctx, view);
    EXPECT_EQ(log,
              (Log{"first", "show Asking", "second", "show Copying files", "busy", "third", "idle",
                   "message one", "message two", "keep 0 tried", "show Copying files"}));
}

// A directory gone since it was listed ends the command at the comparison's error: the
// status of a success would say otherwise.
TEST_F(FileCommandOrder, AComparisonThatCannotOpenASideEndsItBeforeTheStatus) {
    view.compares = false;
    runFileCommand(twoSteps(copied()), ws, ctx, view);
    EXPECT_EQ(log,
              (Log{"first", "show Asking", "second", "show Copying files", "busy", "third", "idle",
                   "message one", "message two", "compare", "keep 2 tried", "show Copying files"}));
}

TEST_F(FileCommandOrder, AFailingStepStillTakesDownTheHourglassKeepsTheTryAndShows) {
    // The command hands back a busy step at once and sets no status text, which is why the log
    // begins with a bare "show ".
    const FileCommand failing = [this](Workspace&, FileOpsContext&) {
        return thenStep(true, [this](FileOpsContext& c) -> FileStep {
            log.push_back("step");
            // Raised before the throw, as by an operation that began and then failed. No outcome
            // comes back from the step, so the runner has 0 records to hand over but still reports
            // the try.
            ++c.operationsTried;
            throw std::runtime_error("disk gone");
        });
    };
    EXPECT_THROW(runFileCommand(failing, ws, ctx, view), std::runtime_error);
    EXPECT_EQ(log, (Log{"show ", "busy", "step", "idle", "keep 0 tried", "show "}));
}

TEST_F(FileCommandOrder, ACommandThatFailsAtOnceTriedNothingAndStillShows) {
    // Throws before there is a step to show, so no "busy" and "idle" pair is expected and "keep 0"
    // lacks "tried". The return type is spelled out because a lambda that only throws would be
    // deduced to return void.
    const FileCommand failing = [](Workspace&, FileOpsContext&) -> FileStep {
        throw std::runtime_error("no such row");
    };
    EXPECT_THROW(runFileCommand(failing, ws, ctx, view), std::runtime_error);
    EXPECT_EQ(log, (Log{"keep 0", "show "}));
}

} // namespace
} // namespace quillfen
