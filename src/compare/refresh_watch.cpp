#include "compare/refresh_watch.h"

namespace quillfen {

namespace {

// The system's limits are named as such: "No space left on device" would send the user
// looking at the disk.
std::string reason(const std::error_code& e) {
    if (e == std::errc::no_space_on_device)
        return "The system's limit of watched directories is reached (fs.inotify.max_user_watches)";
    if (e == std::errc::too_many_files_open)
        return "The system's limit of watchers is reached (fs.inotify.max_user_instances)";
    return e.message();
}

bool sameWatch(const SideWatch& a, const SideWatch& b) {
    return a.directory == b.directory && a.error == b.error;
}

} // namespace

PerSide<std::string> refreshDirectories(const Workspace& ws) {
    if (!ws.compared)
        return {};
    return {ws.side(Side::Left).listedDirectory, ws.side(Side::Right).listedDirectory};
}

std::optional<Message> WatchReports::noted(const PerSide<SideWatch>& sides) {
    std::string text;
    int named = 0;
    for (const Side s : kBothSides) {
        const SideWatch& w = sides[s];
        if (!w.error) {
            reported_[s].reset();
            continue;
        }
        if (reported_[s] && sameWatch(*reported_[s], w))
            continue;
        reported_[s] = w;
        if (named++ > 0)
            text += "\n";
        text += "Unable to watch directory " + w.directory + " for changes\n" + reason(w.error);
    }
    if (text.empty())
        return std::nullopt;
    text += named == 1 ? "\nIts changes show only when you compare."
                       : "\nTheir changes show only when you compare.";
    return Message{"Warning", text, MessageIcon::Warning};
}

std::string refreshMenuCaption(bool on, const PerSide<bool>& notWatched) {
    if (!on || (!notWatched.left() && !notWatched.right()))
        return kRefreshCaption;
    if (notWatched.left() && notWatched.right())
        return std::string(kRefreshCaption) + " (Not Watching)";
    return std::string(kRefreshCaption) +
           (notWatched.left() ? " (Left Side Not Watched)" : " (Right Side Not Watched)");
}

} // namespace quillfen
