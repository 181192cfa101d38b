// Temporary directory fixtures: files with exact sizes, modes and times, links, FIFOs.
#pragma once

#include "platform/prompter.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace quillfen::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // A file with this content, mode and modification time (seconds since the epoch).
    std::string file(const std::string& name, const std::string& content = {},
                     std::int64_t mtime = 946684800, unsigned mode = 0644) const;
    // A file of this size whose data are a hole.
    std::string sparse(const std::string& name, std::uint64_t size, std::int64_t mtime) const;
    std::string dir(const std::string& name) const;
    std::string link(const std::string& name, const std::string& target) const;
    std::string fifo(const std::string& name) const;

private:
    std::string path_;
};

// Seconds since the epoch of a local time under the TZ in force.
std::int64_t localTime(int year, int month, int day, int hour, int minute, int second);
// The DOS date-time of a time as the C library's localtime_r gives it under the TZ in
// force: what the program's own conversion must agree with.
std::uint32_t libcDosDateTime(std::int64_t unixSeconds);
// Seconds since the epoch of a UTC calendar time (any year).
std::int64_t utcSeconds(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);

// Pins TZ for the life of the object.
class ScopedTimeZone {
public:
    explicit ScopedTimeZone(const char* tz);
    ~ScopedTimeZone();

private:
    std::string old_;
    bool had_ = false;
};

struct ShownMessage {
    std::string caption;
    std::string text;
    MessageIcon icon;
};

// Answers questions from a script (No once it runs out) and records every message.
class ScriptedPrompter : public Prompter {
public:
    void message(const std::string& caption, const std::string& text, MessageIcon icon) override {
        messages.push_back({caption, text, icon});
    }
    Answer ask(const std::string& caption, const std::string& text) override {
        questions.push_back({caption, text, MessageIcon::Information});
        if (answers.empty())
            return Answer::No;
        const Answer a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::vector<Answer> answers;
    std::vector<ShownMessage> messages;
    std::vector<ShownMessage> questions;
};

} // namespace quillfen::test
