// What a crash can leave. Each operation runs in a child under strace; its recorded calls are
// replayed on a model of the volumes, and at every point where the machine could stop, every
// state the disks could then hold is checked: each name the user sees holds its old bytes or
// the complete new ones (never a torn file), and a file the operation keeps (a moved source,
// a replaced file kept in the trash) is under some name that is not a temporary.
//
// The model, for each volume: changes of names reach the disk in the order they were made, as
// a journal commits them; at a crash any prefix of them may be there, and an fsync of a
// directory makes all of them up to that point durable. File data is durable only after an
// fsync or fdatasync of that file; data written since is lost. Volumes are independent: one
// may hold all its changes while the other holds none. A tmpfs stands in for a second disk.
// QUILLFEN_CRASH_DEBUG=DIR keeps each row's trace there.
#include "engine_calls.h"
#include "helpers.h"
#include "platform/posix_volume_traits.h"
#include "platform/settings_store.h"
#include "support/real_volumes.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace quillfen::volumes {
namespace {

constexpr const char* kRootsVariable = "QUILLFEN_CRASH_ROOTS";
constexpr const char* kDiskVariable = "QUILLFEN_CRASH_DISK";
constexpr const char* kOtherVariable = "QUILLFEN_CRASH_OTHER";
constexpr const char* kMarkVariable = "QUILLFEN_CRASH_MARK";
constexpr const char* kMiddleVariable = "QUILLFEN_CRASH_MIDDLE";

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> splitRoots(const std::string& text) {
    std::vector<std::string> roots;
    std::stringstream in(text);
    for (std::string r; std::getline(in, r, ':');)
        if (!r.empty())
            roots.push_back(r);
    return roots;
}

// --- what the disks hold ---

struct Held {
    std::string bytes;
    dev_t dev = 0;
    ino_t ino = 0;
};
using Snapshot = std::map<std::string, Held>; // regular files by path

Snapshot snapshotOf(const std::vector<std::string>& roots) {
    namespace fs = std::filesystem;
    Snapshot s;
    for (const std::string& root : roots) {
        std::error_code e;
        for (fs::recursive_directory_iterator it(root, e), end; !e && it != end; it.increment(e)) {
            struct stat st;
            const std::string path = it->path().native();
            if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
                s[path] = {readAll(path), st.st_dev, st.st_ino};
        }
    }
    return s;
}

std::string serialised(const Snapshot& s) {
    std::string out;
    for (const auto& [path, held] : s)
        out += std::to_string(path.size()) + " " + path + std::to_string(held.bytes.size()) + " " +
               held.bytes;
    return out;
}

Snapshot parsed(const std::string& text) {
    Snapshot s;
    std::size_t at = 0;
    const auto piece = [&] {
        const std::size_t space = text.find(' ', at);
        const std::size_t n = std::stoul(text.substr(at, space - at));
        std::string p = text.substr(space + 1, n);
        at = space + 1 + n;
        return p;
    };
    while (at < text.size()) {
        std::string path = piece();
        s[path].bytes = piece();
    }
    return s;
}

// --- the operations, as the child runs them ---

int crashChild(const std::string& op) {
    const std::string disk = std::getenv(kDiskVariable);
    const char* other = std::getenv(kOtherVariable);
    const bool undoToo = op.rfind("undo ", 0) == 0;
    const std::string what = undoToo ? op.substr(5) : op;
    Batch b;
    if (what == "settings") {
        userSettingsStore().write("CrashCheck", 7);
        return 0;
    }
    if (what == "replace" || what == "replace keeping") {
        // Several, so that several commits run at once.
        b = copyListed(listDirectory(disk + "/left"), {"a", "b", "c", "d"},
                       listDirectory(disk + "/right"), what == "replace keeping");
    } else if (what == "move across volumes") {
        b = moveListed(listDirectory(std::string(other) + "/left"), {"a", "m"},
                       listDirectory(disk + "/right"), true);
    } else {
        return 3;
    }
    if (!b.ok) {
        std::fprintf(stderr, "%s", b.describe().c_str());
        return 1;
    }
    if (undoToo) {
        writeAll(std::getenv(kMiddleVariable),
                 serialised(snapshotOf(splitRoots(std::getenv(kRootsVariable)))));
        ::access(std::getenv(kMarkVariable), F_OK); // where the trace's second phase begins
        const Undone u = undo(b);
        for (const std::string& left : u.leftAlone)
            std::fprintf(stderr, "left alone: %s\n", left.c_str());
        if (!u.leftAlone.empty())
            return 1;
    }
    return 0;
}

// --- the trace ---

struct Call {
    std::string line; // as recorded
    std::string name;
    std::vector<std::string> args;
    long ret = -1;
};

std::string unquoted(const std::string& arg) {
    std::string out;
    if (arg.size() < 2 || arg.front() != '"')
        return arg;
    for (std::size_t i = 1; i + 1 < arg.size(); ++i) {
        char c = arg[i];
        if (c != '\\') {
            out += c;
            continue;
        }
        c = arg[++i];
        if (c == 'x') {
            out += char(std::stoi(arg.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else if (c >= '0' && c <= '7') {
            std::size_t n = 0;
            while (n < 3 && arg[i + n] >= '0' && arg[i + n] <= '7')
                ++n;
            out += char(std::stoi(arg.substr(i, n), nullptr, 8));
            i += n - 1;
        } else {
            static const std::map<char, char> kEscapes{
                {'n', '\n'}, {'t', '\t'}, {'r', '\r'}, {'v', '\v'}, {'f', '\f'}};
            const auto e = kEscapes.find(c);
            out += e == kEscapes.end() ? c : e->second;
        }
    }
    return out;
}

// "name(arg, arg, ...) = ret": the arguments split at their own commas, not at those in
// strings, brackets or the paths strace shows after a descriptor.
std::optional<Call> parsedCall(const std::string& line, std::size_t from) {
    Call c;
    c.line = line;
    const std::size_t open = line.find('(', from);
    if (open == std::string::npos)
        return std::nullopt;
    c.name = line.substr(from, open - from);
    int depth = 0;
    bool quoted = false, inPath = false;
    std::string arg;
    std::size_t i = open + 1;
    for (; i < line.size(); ++i) {
        const char ch = line[i];
        if (quoted) {
            arg += ch;
            if (ch == '\\')
                arg += line[++i];
            else if (ch == '"')
                quoted = false;
            continue;
        }
        if (inPath) {
            arg += ch;
            inPath = ch != '>';
            continue;
        }
        if (ch == '"') {
            quoted = true;
        } else if (ch == '<' && !arg.empty() &&
                   (std::isdigit((unsigned char)arg.back()) || arg.back() == 'D')) {
            inPath = true;
        } else if (ch == '(' || ch == '[' || ch == '{') {
            ++depth;
        } else if (ch == ']' || ch == '}' || (ch == ')' && depth > 0)) {
            --depth;
        } else if (ch == ')' || (ch == ',' && depth == 0)) {
            const std::size_t b = arg.find_first_not_of(' ');
            c.args.push_back(b == std::string::npos ? "" : arg.substr(b));
            arg.clear();
            if (ch == ')')
                break;
            continue;
        }
        arg += ch;
    }
    const std::size_t eq = line.find(" = ", i);
    if (eq == std::string::npos)
        return std::nullopt;
    c.ret = std::strtol(line.c_str() + eq + 3, nullptr, 10);
    if (c.args.size() == 1 && c.args[0].empty())
        c.args.clear();
    return c;
}

// Joins the halves strace writes when threads interleave ("<unfinished ...>", then
// "<... name resumed>"): each call in the order it finished.
std::vector<Call> callsIn(const std::string& tracePath) {
    std::vector<Call> calls;
    std::map<std::string, std::string> pending; // by thread
    std::ifstream in(tracePath);
    for (std::string line; std::getline(in, line);) {
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string tid = line.substr(0, space);
        std::string rest = line.substr(space + 1);
        while (!rest.empty() && rest.front() == ' ')
            rest.erase(0, 1);
        if (const std::size_t u = rest.find(" <unfinished ...>"); u != std::string::npos) {
            pending[tid] = rest.substr(0, u);
            continue;
        }
        if (rest.rfind("<... ", 0) == 0) {
            const std::size_t r = rest.find(" resumed>");
            if (r == std::string::npos)
                continue;
            rest = pending[tid] + rest.substr(r + 9);
            pending.erase(tid);
        }
        if (auto c = parsedCall(rest, 0))
            calls.push_back(std::move(*c));
    }
    return calls;
}

// "3</dir/name>" or "AT_FDCWD</dir>": the number (AT_FDCWD as -100) and the path.
std::pair<int, std::string> descriptor(const std::string& arg) {
    const std::size_t lt = arg.find('<');
    const std::string number = arg.substr(0, lt);
    const int fd = number == "AT_FDCWD" ? AT_FDCWD : std::atoi(number.c_str());
    if (lt == std::string::npos)
        return {fd, {}};
    return {fd, arg.substr(lt + 1, arg.find('>', lt) - lt - 1)};
}

std::string normalised(const std::string& path) {
    return std::filesystem::path(path).lexically_normal().native();
}

// --- the model ---

struct Inode {
    bool existed = false;
    std::string initial;
    std::vector<std::size_t> writes, syncs; // indexes of the calls
};

struct NameChange {
    enum Kind { Link, Unlink, Rename, Exchange } kind;
    std::string a, b;
    int inode = -1;
};

struct Volume {
    std::vector<NameChange> log;
    std::vector<std::size_t> logged;  // after call k: how many changes were made
    std::vector<std::size_t> durable; // after call k: how many are on the disk at least
};

using Names = std::map<std::string, int>; // path to inode

void applyChange(Names& names, const NameChange& c) {
    switch (c.kind) {
    case NameChange::Link:
        names[c.a] = c.inode;
        break;
    case NameChange::Unlink:
        names.erase(c.a);
        break;
    case NameChange::Rename: {
        if (const auto it = names.find(c.a); it != names.end()) {
            const int inode = it->second;
            names.erase(it);
            names[c.b] = inode;
            break;
        }
        // A directory: everything under it goes along.
        Names moved;
        for (auto it = names.begin(); it != names.end();) {
            if (it->first.rfind(c.a + "/", 0) == 0) {
                moved[c.b + it->first.substr(c.a.size())] = it->second;
                it = names.erase(it);
            } else {
                ++it;
            }
        }
        names.merge(moved);
        break;
    }
    case NameChange::Exchange: {
        const auto a = names.find(c.a), b = names.find(c.b);
        if (a != names.end() && b != names.end())
            std::swap(a->second, b->second);
        break;
    }
    }
}

class Model {
public:
    Model(const Snapshot& initial, std::vector<std::string> roots) : roots_(std::move(roots)) {
        std::map<std::pair<dev_t, ino_t>, int> known;
        for (const auto& [path, held] : initial) {
            auto [it, fresh] = known.try_emplace({held.dev, held.ino}, int(inodes_.size()));
            if (fresh)
                inodes_.push_back({true, held.bytes, {}, {}});
            names_[path] = it->second;
        }
        start_ = names_;
    }

    // Replays the calls; a call the model cannot follow is returned as an error.
    std::string replay(const std::vector<Call>& calls, const std::string& mark) {
        calls_ = calls;
        for (std::size_t k = 0; k < calls.size(); ++k) {
            const std::size_t before = modelled_;
            if (std::string e = step(k, calls[k], mark); !e.empty())
                return e + "\n  at: " + calls[k].line;
            if (modelled_ != before)
                points_.push_back(k);
            for (auto& [dev, v] : volumes_) {
                v.durable.resize(k + 1, v.durable.empty() ? 0 : v.durable.back());
                v.logged.resize(k + 1, 0);
                v.logged[k] = v.log.size();
            }
        }
        return {};
    }

    std::optional<std::size_t> markAt() const { return mark_; }
    // The calls after which the disks could differ from after the call before.
    const std::vector<std::size_t>& crashPoints() const { return points_; }
    const Names& finalNames() const { return names_; }
    const Names& namesAtMark() const { return markNames_; }
    std::size_t inodeCount() const { return inodes_.size(); }

    // The names after call k when each volume kept `kept[v]` of its changes.
    Names namesAt(const std::map<dev_t, std::size_t>& kept) const {
        Names n = start_;
        for (const auto& [dev, count] : kept)
            for (std::size_t i = 0; i < count; ++i)
                applyChange(n, volumes_.at(dev).log[i]);
        return n;
    }

    // Every choice of kept changes after call k: each volume from its durable count to all
    // it logged.
    std::vector<std::map<dev_t, std::size_t>> choicesAt(std::size_t k) const {
        std::vector<std::map<dev_t, std::size_t>> out{{}};
        for (const auto& [dev, v] : volumes_) {
            std::vector<std::map<dev_t, std::size_t>> next;
            for (const auto& partial : out)
                for (std::size_t p = v.durable[k]; p <= v.logged[k]; ++p) {
                    auto c = partial;
                    c[dev] = p;
                    next.push_back(std::move(c));
                }
            out = std::move(next);
        }
        return out;
    }

    // What inode i holds on the disk after call k: its first bytes, its last (`final`), or
    // nothing whole.
    std::optional<std::string> bytesAt(int i, std::size_t k, const std::string* final) const {
        const Inode& n = inodes_[std::size_t(i)];
        const auto last = [k](const std::vector<std::size_t>& v) -> std::optional<std::size_t> {
            std::optional<std::size_t> r;
            for (std::size_t x : v)
                if (x <= k)
                    r = x;
            return r;
        };
        const auto w = last(n.writes), s = last(n.syncs);
        if (!w)
            return n.existed ? n.initial : std::string();
        if (!s || *s < *w || n.writes.back() > k || !final)
            return std::nullopt;
        return *final;
    }

    const std::vector<Call>& calls() const { return calls_; }

private:
    bool watched(const std::string& path) const {
        return std::any_of(roots_.begin(), roots_.end(), [&](const std::string& r) {
            return path == r || path.rfind(r + "/", 0) == 0;
        });
    }

    dev_t deviceOf(std::string path) const {
        struct stat st;
        while (::stat(path.c_str(), &st) != 0 && path.size() > 1)
            path = std::filesystem::path(path).parent_path().native();
        return st.st_dev;
    }

    Volume& volumeOf(const std::string& path) {
        const std::string dir = std::filesystem::path(path).parent_path().native();
        return volumes_[deviceOf(dir)];
    }

    void change(NameChange c) {
        ++modelled_;
        applyChange(names_, c);
        volumeOf(c.a).log.push_back(std::move(c));
    }

    std::string at(const std::string& dirArg, const std::string& pathArg) const {
        const std::string rel = unquoted(pathArg);
        if (!rel.empty() && rel.front() == '/')
            return normalised(rel);
        return normalised(descriptor(dirArg).second + "/" + rel);
    }

    void written(int inode, std::size_t k) {
        ++modelled_;
        inodes_[std::size_t(inode)].writes.push_back(k);
    }

    int newInode() {
        inodes_.push_back({});
        return int(inodes_.size()) - 1;
    }

    struct Open {
        int inode = -1; // -1: a directory (or a file the model does not follow)
        std::string path;
    };

    int inodeOfFd(const std::string& arg) const {
        const auto it = fds_.find(descriptor(arg).first);
        return it == fds_.end() ? -1 : it->second.inode;
    }

    std::string step(std::size_t k, const Call& c, const std::string& mark) {
        const auto& a = c.args;
        const std::string& n = c.name;
        if ((n == "access" || n == "faccessat" || n == "faccessat2") && !a.empty() &&
            unquoted(a[n == "access" ? 0 : 1]) == mark) {
            mark_ = k;
            markNames_ = names_;
            return {};
        }
        if (n == "openat" || n == "open" || n == "creat") {
            const bool plain = n != "openat";
            const std::string path = plain ? at("AT_FDCWD</>", a[0]) : at(a[0], a[1]);
            const std::string flags = n == "creat" ? "O_CREAT|O_TRUNC" : a[plain ? 1 : 2];
            fds_.erase(int(c.ret));
            if (c.ret < 0 || !watched(path))
                return {};
            Open o{-1, path};
            if (flags.find("O_TMPFILE") != std::string::npos) {
                o.inode = newInode();
                volumes_[deviceOf(path)];
            } else if (const auto it = names_.find(path); it != names_.end()) {
                o.inode = it->second;
                if (flags.find("O_TRUNC") != std::string::npos)
                    written(o.inode, k);
            } else if (flags.find("O_CREAT") != std::string::npos) {
                o.inode = newInode();
                change({NameChange::Link, path, {}, o.inode});
            }
            fds_[int(c.ret)] = o;
            return {};
        }
        if (n == "close" && c.ret == 0) {
            fds_.erase(descriptor(a[0]).first);
            return {};
        }
        if ((n == "dup" || n == "dup2" || n == "dup3" ||
             (n == "fcntl" && a.size() > 1 && a[1].rfind("F_DUPFD", 0) == 0)) &&
            c.ret >= 0) {
            if (const auto it = fds_.find(descriptor(a[0]).first); it != fds_.end())
                fds_[int(c.ret)] = it->second;
            else
                fds_.erase(int(c.ret));
            return {};
        }
        static const std::map<std::string, std::size_t> kWrites{
            {"write", 0},    {"pwrite64", 0},  {"writev", 0},    {"pwritev", 0},
            {"pwritev2", 0}, {"ftruncate", 0}, {"fallocate", 0}, {"copy_file_range", 2},
            {"sendfile", 0}, {"splice", 2}};
        if (const auto w = kWrites.find(n); w != kWrites.end() && c.ret >= 0) {
            if (const int i = inodeOfFd(a[w->second]); i >= 0)
                written(i, k);
            return {};
        }
        if (n == "ioctl" && a.size() > 1 && a[1].rfind("FICLONE", 0) == 0 && c.ret == 0) {
            if (const int i = inodeOfFd(a[0]); i >= 0)
                written(i, k);
            return {};
        }
        if ((n == "fsync" || n == "fdatasync") && c.ret == 0) {
            const auto it = fds_.find(descriptor(a[0]).first);
            if (it == fds_.end())
                return {};
            ++modelled_;
            if (it->second.inode >= 0) {
                inodes_[std::size_t(it->second.inode)].syncs.push_back(k);
            } else {
                Volume& v = volumes_[deviceOf(it->second.path)];
                v.durable.resize(k + 1, v.durable.empty() ? 0 : v.durable.back());
                v.durable[k] = v.log.size();
            }
            return {};
        }
        if ((n == "sync" || n == "syncfs") && c.ret == 0)
            return "a flush of a whole file system, which waits for every other program's data";
        if ((n == "rename" || n == "renameat" || n == "renameat2") && c.ret == 0) {
            const bool plain = n == "rename";
            const std::string from = plain ? at("AT_FDCWD</>", a[0]) : at(a[0], a[1]);
            const std::string to = plain ? at("AT_FDCWD</>", a[1]) : at(a[2], a[3]);
            if (!watched(from) && !watched(to))
                return {};
            if (watched(from) != watched(to))
                return "a rename into or out of the watched directories";
            const bool exchange =
                n == "renameat2" && a[4].find("RENAME_EXCHANGE") != std::string::npos;
            change({exchange ? NameChange::Exchange : NameChange::Rename, from, to, -1});
            return {};
        }
        if ((n == "link" || n == "linkat") && c.ret == 0) {
            const bool plain = n == "link";
            const std::string to = plain ? at("AT_FDCWD</>", a[1]) : at(a[2], a[3]);
            if (!watched(to))
                return {};
            const std::string old = unquoted(a[plain ? 0 : 1]);
            int inode = -1;
            if (old.rfind("/proc/self/fd/", 0) == 0) {
                const auto it = fds_.find(std::atoi(old.c_str() + 14));
                inode = it == fds_.end() ? -1 : it->second.inode;
            } else if (old.empty()) {
                inode = inodeOfFd(a[0]);
            } else if (const auto it =
                           names_.find(plain ? at("AT_FDCWD</>", a[0]) : at(a[0], a[1]));
                       it != names_.end()) {
                inode = it->second;
            }
            if (inode < 0)
                return "a link to a file the model does not know";
            change({NameChange::Link, to, {}, inode});
            return {};
        }
        if ((n == "unlink" || n == "unlinkat") && c.ret == 0) {
            if (n == "unlinkat" && a[2].find("AT_REMOVEDIR") != std::string::npos)
                return {};
            const std::string path = n == "unlink" ? at("AT_FDCWD</>", a[0]) : at(a[0], a[1]);
            if (watched(path))
                change({NameChange::Unlink, path, {}, -1});
            return {};
        }
        return {};
    }

    std::vector<std::string> roots_;
    std::vector<Inode> inodes_;
    Names start_, names_, markNames_;
    std::map<int, Open> fds_;
    std::map<dev_t, Volume> volumes_;
    std::vector<Call> calls_;
    std::optional<std::size_t> mark_;
    std::size_t modelled_ = 0; // calls that changed the model
    std::vector<std::size_t> points_;
};

bool isTemporary(const std::string& path) {
    return posix::isTemporaryFileName(std::filesystem::path(path).filename().native());
}

bool isTrashInfo(const std::string& path) {
    return path.size() > 10 && path.compare(path.size() - 10, 10, ".trashinfo") == 0;
}

std::string shown(const std::optional<std::string>& bytes) {
    if (!bytes)
        return "(nothing whole)";
    if (bytes->empty())
        return "(empty)";
    return "\"" + bytes->substr(0, 40) + "\"";
}

struct Faults {
    std::vector<std::string> found;  // the first few
    bool keptUnderTemporary = false; // a kept file was for a while only under a temporary name
};

// Every state the disks could hold at every crash point, checked. With `tolerateTemporary`,
// a kept file that is only under one of the engine's temporary names is noted, not a fault.
Faults crashFaults(const Model& model, const Snapshot& before,
                   const std::optional<Snapshot>& middle, const Snapshot& after,
                   bool tolerateTemporary) {
    // What each inode holds at the end (or, gone by then, after the first phase), by the
    // names the model and the disk agree on.
    std::map<int, std::string> finalBytes;
    if (middle)
        for (const auto& [path, inode] : model.namesAtMark())
            if (const auto it = middle->find(path); it != middle->end())
                finalBytes[inode] = it->second.bytes;
    for (const auto& [path, inode] : model.finalNames())
        if (const auto it = after.find(path); it != after.end())
            finalBytes[inode] = it->second.bytes;

    // The names a user may see and what each may hold; absent is a value too. A trash
    // entry's .trashinfo is left out: without it the file is still in the trash's files.
    std::set<std::string> shownNames;
    for (const Snapshot* s : {&before, &after, middle ? &*middle : nullptr})
        if (s)
            for (const auto& [path, held] : *s)
                if (!isTemporary(path) && !isTrashInfo(path))
                    shownNames.insert(path);
    const auto valueIn = [](const Snapshot* s, const std::string& path) {
        std::optional<std::string> v;
        if (s)
            if (const auto it = s->find(path); it != s->end())
                v = it->second.bytes;
        return v;
    };
    // The bytes there at the start of a phase and still there at its end: never gone from
    // every name in between.
    const auto keptBetween = [](const Snapshot& from, const Snapshot& to) {
        std::set<std::string> ended, kept;
        for (const auto& [path, held] : to)
            ended.insert(held.bytes);
        for (const auto& [path, held] : from)
            if (ended.count(held.bytes) && !isTrashInfo(path))
                kept.insert(held.bytes);
        return kept;
    };
    const std::set<std::string> keptFirst = keptBetween(before, middle ? *middle : after);
    const std::set<std::string> keptSecond = middle ? keptBetween(*middle, after) : keptFirst;

    Faults result;
    std::vector<std::string>& faults = result.found;
    for (const std::size_t k : model.crashPoints()) {
        if (faults.size() >= 3)
            break;
        const bool secondPhase = model.markAt() && k > *model.markAt();
        for (const auto& choice : model.choicesAt(k)) {
            const Names names = model.namesAt(choice);
            std::map<std::string, std::optional<std::string>> held;
            std::set<std::string> present, temporary;
            for (const auto& [path, inode] : names) {
                const auto f = finalBytes.find(inode);
                held[path] = model.bytesAt(inode, k, f == finalBytes.end() ? nullptr : &f->second);
                if (held[path])
                    (isTemporary(path) ? temporary : present).insert(*held[path]);
            }
            std::string fault;
            for (const std::string& path : shownNames) {
                const auto it = held.find(path);
                const bool there = it != held.end();
                if (there && !it->second) {
                    fault = path + " holds a torn file";
                    break;
                }
                std::optional<std::string> now;
                if (there)
                    now = it->second;
                std::vector<std::optional<std::string>> allowed{valueIn(&after, path)};
                if (!secondPhase || !middle)
                    allowed.push_back(valueIn(&before, path));
                if (middle)
                    allowed.push_back(valueIn(&*middle, path));
                // Undo takes a file back before it puts the kept one in its place: between
                // the two the name may be empty, with both files still in view elsewhere.
                if (secondPhase)
                    allowed.push_back(std::nullopt);
                if (std::find(allowed.begin(), allowed.end(), now) == allowed.end()) {
                    fault = path + " holds " + (there ? shown(now) : "no file") +
                            ", neither its old nor its new content";
                    break;
                }
            }
            for (const std::string& bytes : secondPhase ? keptSecond : keptFirst) {
                if (!fault.empty() || present.count(bytes))
                    continue;
                if (tolerateTemporary && temporary.count(bytes))
                    result.keptUnderTemporary = true;
                else
                    fault = shown(bytes) + " is under no name that a later run keeps";
            }
            if (fault.empty())
                continue;
            std::string text = "crash after call " + std::to_string(k) + ": " +
                               model.calls()[k].line + "\n  " + fault + "\n  kept changes:";
            for (const auto& [dev, count] : choice)
                text += " " + std::to_string(count);
            faults.push_back(text);
            break;
        }
    }
    return result;
}

// --- the order of the steps ---

bool isEnginesOwn(const std::string& path) {
    const std::string name = std::filesystem::path(path).filename().native();
    return name.rfind(".qf-", 0) == 0;
}

// The order that makes each step safe, read straight off the calls of the first phase:
// a file the run wrote is flushed after its last write and before a rename gives it a
// user's name; a trash info is flushed before its file goes into the trash; and a moved
// source goes only after the destination directory was flushed since the copy took its
// name there. Names are followed through renames and exchanges.
struct Order {
    std::vector<std::string> faults; // the first few
    std::size_t placed = 0;          // copies given a user's name, each after its flush
    std::size_t trashed = 0;         // files into the trash, each after its info's flush
};

Order orderOf(const std::vector<Call>& calls, std::optional<std::size_t> end,
              const std::string& destination) {
    Order order;
    std::vector<std::string>& faults = order.faults;
    std::map<std::string, bool> written; // by path: written by the run, true once flushed
    std::map<int, std::string> paths;    // by descriptor
    std::size_t lastIntoDestination = 0, destinationFlushed = 0;
    // Committers run at once: a source is judged by when its own copy took its name, which
    // an aside name made from the source's name leads back to.
    std::map<std::string, std::size_t> placedAt; // by name in the destination
    std::map<std::string, std::string> asideOf;  // an aside's path: the name it was taken from
    const auto pathOf = [&](const std::string& dirArg, const std::string& rel) {
        const std::string r = unquoted(rel);
        return normalised(!r.empty() && r.front() == '/' ? r : descriptor(dirArg).second + "/" + r);
    };
    const auto fault = [&](std::size_t k, const std::string& what) {
        if (faults.size() < 5)
            faults.push_back(what + "\n  at call " + std::to_string(k) + ": " + calls[k].line);
    };
    const std::size_t n = end ? *end : calls.size();
    for (std::size_t k = 0; k < n; ++k) {
        const Call& c = calls[k];
        const auto& a = c.args;
        if (c.ret < 0)
            continue;
        if (c.name == "openat" && a.size() > 2) {
            // An unnamed file is known by its open until a link names it.
            const bool unnamed = a[2].find("O_TMPFILE") != std::string::npos;
            paths[int(c.ret)] = unnamed ? "unnamed:" + std::to_string(k) : pathOf(a[0], a[1]);
            if (unnamed || a[2].find("O_CREAT") != std::string::npos ||
                a[2].find("O_TRUNC") != std::string::npos)
                written[paths[int(c.ret)]] = false;
        } else if (c.name == "linkat" && a.size() > 3) {
            const std::string old = unquoted(a[1]);
            const int fd = old.rfind("/proc/self/fd/", 0) == 0 ? std::atoi(old.c_str() + 14)
                           : old.empty()                       ? descriptor(a[0]).first
                                                               : -1;
            if (const auto it = paths.find(fd); it != paths.end()) {
                const std::string to = pathOf(a[2], a[3]);
                if (const auto w = written.find(it->second); w != written.end())
                    written[to] = w->second;
                it->second = to;
            }
        } else if (c.name == "close" && !a.empty()) {
            paths.erase(descriptor(a[0]).first);
        } else if (c.name == "write" || c.name == "pwrite64" || c.name == "copy_file_range" ||
                   c.name == "ftruncate" ||
                   (c.name == "ioctl" && a.size() > 1 && a[1].rfind("FICLONE", 0) == 0)) {
            const std::size_t at = c.name == "copy_file_range" ? 2 : 0;
            if (const auto it = paths.find(descriptor(a[at]).first); it != paths.end())
                written[it->second] = false;
        } else if (c.name == "fsync" || c.name == "fdatasync") {
            const int fd = descriptor(a[0]).first;
            if (const auto it = paths.find(fd); it != paths.end()) {
                if (const auto w = written.find(it->second); w != written.end())
                    w->second = true;
                if (it->second == destination)
                    destinationFlushed = k;
            }
        } else if ((c.name == "renameat2" || c.name == "renameat") && a.size() > 3) {
            const std::string from = pathOf(a[0], a[1]), to = pathOf(a[2], a[3]);
            const bool exchange = a.size() > 4 && a[4].find("RENAME_EXCHANGE") != std::string::npos;
            const auto w = written.find(from);
            if (w != written.end() && !isEnginesOwn(to)) {
                if (!w->second)
                    fault(k, from + " takes the name " + to + " before its data were flushed");
                else
                    ++order.placed;
            }
            const std::string parent = std::filesystem::path(to).parent_path().native();
            if (std::filesystem::path(parent).filename() == "files") {
                const std::string info = std::filesystem::path(parent).parent_path().native() +
                                         "/info/" + std::filesystem::path(to).filename().native() +
                                         ".trashinfo";
                const auto i = written.find(info);
                if (i == written.end() || !i->second)
                    fault(k, to + " goes into the trash before its info was flushed");
                else
                    ++order.trashed;
            }
            if (parent == destination && !isEnginesOwn(to)) {
                lastIntoDestination = k;
                placedAt[std::filesystem::path(to).filename().native()] = k;
            }
            if (isEnginesOwn(to) && !isEnginesOwn(from) &&
                std::filesystem::path(from).parent_path() ==
                    std::filesystem::path(to).parent_path())
                asideOf[to] = std::filesystem::path(from).filename().native();
            std::optional<bool> moved, back;
            if (w != written.end())
                moved = w->second;
            if (const auto t = written.find(to); exchange && t != written.end())
                back = t->second;
            written.erase(from);
            written.erase(to);
            if (moved)
                written[to] = *moved;
            if (back)
                written[from] = *back;
        } else if (c.name == "unlinkat" && a.size() > 2 &&
                   a[2].find("AT_REMOVEDIR") == std::string::npos) {
            const std::string path = pathOf(a[0], a[1]);
            const std::string parent = std::filesystem::path(path).parent_path().native();
            // A moved source (taken aside in its own directory first) goes after the copy's
            // name is on the disk.
            std::size_t placed = lastIntoDestination;
            if (const auto from = asideOf.find(path); from != asideOf.end())
                if (const auto at = placedAt.find(from->second); at != placedAt.end())
                    placed = at->second;
            if (isEnginesOwn(path) && parent != destination && placed > 0 &&
                destinationFlushed < placed)
                fault(k, path + " is removed before " + destination + " was flushed");
            written.erase(path);
        }
    }
    return order;
}

// --- the test ---

std::string selfPath() {
    char buffer[4096];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    return n > 0 ? std::string(buffer, std::size_t(n)) : std::string();
}

// Runs argv under strace, the calls recorded in `trace`; the exit status.
int traced(const std::vector<std::string>& argv, const std::vector<std::string>& variables,
           const std::string& trace, const std::string& log) {
    std::vector<std::string> args{
        "strace", "-f",  "-qq",         "-y", "-s",
        "0",      "-e",  "signal=none", "-e", "trace=%file,%desc,fsync,fdatasync,sync_file_range",
        "-o",     trace, "--"};
    args.insert(args.end(), argv.begin(), argv.end());
    std::vector<std::string> environment = variables;
    // LeakSanitizer cannot run under ptrace.
    environment.push_back("ASAN_OPTIONS=detect_leaks=0");
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("ASAN_OPTIONS=", 0) != 0)
            environment.emplace_back(*e);
    std::vector<char*> argp, envp;
    for (std::string& a : args)
        argp.push_back(a.data());
    argp.push_back(nullptr);
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::execvpe("strace", argp.data(), envp.data());
        ::_exit(127);
    }
    ::close(out);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct Case {
    const char* operation;
    bool program; // the quillfen program itself (else the engine in a child of this test)
    std::vector<std::string> args;
};

TEST(CrashConsistency, EveryCrashPointLeavesOldOrCompleteNewFiles) {
    std::string why;
    if (test::runTool({"strace", "-o", "/dev/null", "true"}, why) != 0)
        GTEST_SKIP() << "strace cannot trace here: " << why;
    test::RealVolume disk(test::VolumeKind::Disk);
    QUILLFEN_REAL_VOLUME(other, test::VolumeKind::Tmpfs);
    const test::TempDir scratch; // traces and logs: not watched

    const std::vector<Case> cases{
        {"replace", false, {}},
        {"replace keeping", false, {}},
        {"move across volumes", false, {}},
        {"undo replace keeping", false, {}},
        {"undo move across volumes", false, {}},
        {"settings", false, {}},
        {"csv", true, {"--csv", "@/report.csv", "@/left", "@/right"}},
        {"pdf", true, {"--pdf", "@/report.pdf", "@/left", "@/right"}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        const std::string tag = "row" + std::to_string(row++);
        const std::string work = disk.dir(tag), far = other.dir(tag);
        for (const std::string& d : {work + "/left", work + "/right", far + "/left"})
            ::mkdir(d.c_str(), 0755);
        // Every content differs from every other, in every row: a file is found by its bytes.
        for (const std::string n : {"a", "b", "c", "d"}) {
            disk.file(work + "/left", n, tag + ": new " + n + ", from the left\n", 1700000000);
            disk.file(work + "/right", n, tag + ": old " + n + ", on the right\n", 1600000000);
        }
        other.file(far + "/left", "a", tag + ": a from the other volume\n", 1700000000);
        other.file(far + "/left", "m", tag + ": m from the other volume\n", 1700000000);
        disk.file(work, "report.csv", tag + ": an old report\n", 1600000000);
        disk.file(work, "report.pdf", tag + ": an old document\n", 1600000000);
        const std::string config = std::getenv("XDG_CONFIG_HOME");
        writeAll(userSettingsStore().location(), "[General]\nRow=" + tag + "\n");

        const std::vector<std::string> roots{work, far, std::getenv("XDG_DATA_HOME"), config};
        std::string rootList;
        for (const std::string& r : roots)
            rootList += r + ":";
        const std::string trace = scratch / (tag + ".trace"), mark = scratch / (tag + ".mark"),
                          middleFile = scratch / (tag + ".middle"), log = scratch / (tag + ".log");
        std::vector<std::string> argv;
        if (c.program) {
            argv.push_back(QUILLFEN_BINARY);
            for (std::string a : c.args)
                argv.push_back(a.rfind("@", 0) == 0 ? work + a.substr(1) : a);
        } else {
            argv.push_back(selfPath());
        }
        const Snapshot before = snapshotOf(roots);
        const int status = traced(
            argv,
            {std::string(kHelperVariable) + "=crash " + c.operation,
             std::string(kRootsVariable) + "=" + rootList, std::string(kDiskVariable) + "=" + work,
             std::string(kOtherVariable) + "=" + far, std::string(kMarkVariable) + "=" + mark,
             std::string(kMiddleVariable) + "=" + middleFile, "QT_QPA_PLATFORM=offscreen"},
            trace, log);
        // The reports exit 1: their rows differ.
        ASSERT_EQ(status, c.program ? 1 : 0) << readAll(log);
        const Snapshot after = snapshotOf(roots);
        std::optional<Snapshot> middle;
        if (std::string(c.operation).rfind("undo ", 0) == 0)
            middle = parsed(readAll(middleFile));

        Model model(before, roots);
        const std::vector<Call> calls = callsIn(trace);
        ASSERT_EQ(model.replay(calls, mark), "");
        // The model followed the calls: it ends with the names the disk holds.
        std::set<std::string> modelled, real;
        for (const auto& [path, inode] : model.finalNames())
            modelled.insert(path);
        for (const auto& [path, held] : after)
            real.insert(path);
        ASSERT_EQ(modelled, real);
        ASSERT_NE(serialised(middle ? *middle : before), serialised(after))
            << "the operation changed nothing";

        const Faults faults = crashFaults(model, before, middle, after, false);
        if (const char* keep = std::getenv("QUILLFEN_CRASH_DEBUG"))
            writeAll(std::string(keep) + "/" + tag + ".trace", readAll(trace));
        EXPECT_TRUE(faults.found.empty()) << [&] {
            std::string text;
            for (const std::string& f : faults.found)
                text += f + "\n";
            return text;
        }();
        // A file to be kept never waits only under a temporary's name, which a later run
        // sweeps away.
        EXPECT_FALSE(faults.keptUnderTemporary) << tag;
        const std::string op = c.operation;
        if (!c.program && op != "settings") {
            const Order order = orderOf(calls, model.markAt(), normalised(work + "/right"));
            std::string text;
            for (const std::string& f : order.faults)
                text += f + "\n";
            EXPECT_TRUE(order.faults.empty()) << text;
            // The check saw every copy placed, and every replaced file kept.
            EXPECT_GE(order.placed, op.find("move") != std::string::npos ? 2u : 4u);
            if (op.find("keeping") != std::string::npos) {
                EXPECT_EQ(order.trashed, 4u);
            }
        }
    }
}

} // namespace

int crashOperationMain(const std::string& operation) {
    return crashChild(operation);
}

} // namespace quillfen::volumes
