/*
 * Turns the state of watching the two compared directories into what the user reads, a warning and
 * a menu caption. The warning depends on earlier calls, because the last failure told for each
 * side is remembered; the caption keeps no such memory.
 */
#include "compare/refresh_watch.h"

#include "platform/ui_text.h"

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
    // Without a comparison both directories are empty texts.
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
            // Forgetting the failure once the side has no error lets the same one be told again if
            // it returns.
            reported_[s].reset();
            continue;
        }
        // A failure already told stays quiet until its directory or its error changes.
        if (reported_[s] && sameWatch(*reported_[s], w))
            continue;
        reported_[s] = w;
        if (named++ > 0)
            text += "\n";
        text += fillText(uiText("Compare", "Unable to watch directory %1 for changes\n%2"),
                         {w.directory, reason(w.error)});
    }
    if (text.empty())
        return std::nullopt;
    text += "\n";
    // Counts the sides named in this message, not all that fail: with left told earlier and right
    // failing now, named is 1 and the text says "Its".
    text += named == 1 ? uiText("Compare", "Its changes show only when you compare.")
                       : uiText("Compare", "Their changes show only when you compare.");
    return Message{"Warning", text, MessageIcon::Warning};
}

std::string refreshMenuCaption(bool on, const PerSide<bool>& notWatched) {
    // When switched off, the plain caption stands even if a side is not watched.
    if (!on || (!notWatched.left() && !notWatched.right()))
        return uiText("Menu", kRefreshCaption);
    if (notWatched.left() && notWatched.right())
        return uiText("Menu", "&Refresh Automatically (Not Watching)");
    return notWatched.left() ? uiText("Menu", "&Refresh Automatically (Left Side Not Watched)")
                             : uiText("Menu", "&Refresh Automatically (Right Side Not Watched)");
}

} // namespace quillfen
