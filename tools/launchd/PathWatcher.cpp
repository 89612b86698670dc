#include "PathWatcher.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <sys/inotify.h>
#include <system_error>
#include <unistd.h>

namespace launchd {
namespace {

// IN_ONLYDIR is a flag and not an event: it makes adding the watch fail when the path isn't a
// folder.
constexpr std::uint32_t kFolderEvents = IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE |
                                        IN_DELETE | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

PathWatcher::PathWatcher() : m_inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (!m_inotify)
        throw std::system_error(errno, std::generic_category(), "inotify_init1");
}

// "/home/u/a.conf" becomes folder "/home/u" and name "a.conf".
void PathWatcher::add(const std::string& label, const std::string& path)
{
    namespace fs = std::filesystem;
    const fs::path normal = fs::path(path).lexically_normal();
    fs::path folder = normal.parent_path();
    std::string name = normal.filename().string();
    if (name.empty()) { // "/x/" names the folder x itself
        name = folder.filename().string();
        folder = folder.parent_path();
    }
    m_entries.push_back({label, folder.string(), name});
    arm(folder.string());
    std::error_code error;
    // A folder gets a second entry with an empty name for its contents, beside the one that
    // notices the folder itself being replaced.
    if (fs::is_directory(normal, error)) {
        const std::string inside = (folder / name).string();
        m_entries.push_back({label, inside, {}});
        arm(inside);
    }
}

void PathWatcher::replace(const std::string& label, const std::vector<std::string>& paths)
{
    std::set<std::string> folders;
    std::erase_if(m_entries, [&](const Entry& entry) {
        if (entry.label != label)
            return false;
        folders.insert(entry.folder);
        return true;
    });
    for (const std::string& path : paths)
        add(label, path);
    for (const std::string& folder : folders) {
        const bool stillUsed =
            std::any_of(m_entries.begin(), m_entries.end(), [&](const Entry& entry) { return entry.folder == folder; });
        if (!stillUsed)
            disarm(folder);
    }
}

void PathWatcher::arm(const std::string& folder)
{
    auto known = m_watchOfFolder.find(folder);
    if (known != m_watchOfFolder.end() && known->second >= 0)
        return;
    const int watch = ::inotify_add_watch(m_inotify.get(), folder.c_str(), kFolderEvents);
    // A failure is recorded as -1 rather than dropped, which is how rearm finds the folder later.
    m_watchOfFolder[folder] = watch;
    if (watch >= 0)
        m_folderOfWatch[watch] = folder;
}

void PathWatcher::disarm(const std::string& folder)
{
    auto known = m_watchOfFolder.find(folder);
    if (known == m_watchOfFolder.end())
        return;
    if (known->second >= 0) {
        ::inotify_rm_watch(m_inotify.get(), known->second);
        m_folderOfWatch.erase(known->second);
    }
    m_watchOfFolder.erase(known);
}

void PathWatcher::rearm()
{
    // arm assigns to a key that already exists, so changing the map during this loop leaves the
    // iteration valid.
    for (const auto& [folder, watch] : m_watchOfFolder)
        if (watch < 0)
            arm(folder);
}

std::set<std::string> PathWatcher::takeChanges()
{
    std::set<std::string> changed;
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        // The descriptor is non-blocking, so an empty queue gives -1 and ends the loop instead of
        // hanging the caller.
        const ssize_t length = ::read(m_inotify.get(), buffer, sizeof buffer);
        if (length <= 0)
            break;
        for (ssize_t offset = 0; offset < length;) {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer + offset);
            // Advanced before the checks, since the continue statements below would otherwise read
            // the same event forever. len covers the name with its padding.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);

            // This has to come before the lookup: an overflow event carries watch -1, which
            // belongs to no folder.
            if (event->mask & IN_Q_OVERFLOW) {
                // Events were lost: every job may have missed its change.
                for (const Entry& entry : m_entries)
                    changed.insert(entry.label);
                continue;
            }
            // Events still queued for a watch that disarm removed find no folder here and are
            // dropped.
            auto folder = m_folderOfWatch.find(event->wd);
            if (folder == m_folderOfWatch.end())
                continue;
            // Copied because the erase below destroys the string it comes from.
            const std::string folderPath = folder->second;
            if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                // The folder is gone or elsewhere; watch its path again once it exists.
                if (!(event->mask & IN_IGNORED))
                    ::inotify_rm_watch(m_inotify.get(), event->wd);
                m_folderOfWatch.erase(folder);
                m_watchOfFolder[folderPath] = -1;
                continue;
            }
            // An event about the folder itself has no name, so it matches just the entries with an
            // empty name.
            const std::string name = event->len ? std::string(event->name) : std::string();
            for (const Entry& entry : m_entries)
                if (entry.folder == folderPath && (entry.name.empty() || entry.name == name))
                    changed.insert(entry.label);
        }
    }
    return changed;
}

} // namespace launchd
