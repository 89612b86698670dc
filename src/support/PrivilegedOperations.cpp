#include "support/PrivilegedOperations.h"

#include "foundation/FWLocalPaths.h"
#include "platform/desktop/SystemTools.h"
#include "platform/files/NoFollowOperations.h"
#include "platform/text/Format.h"

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <string_view>
#include <sys/stat.h>

namespace reelkeep {
namespace {

using platform::AnchoredPath;
using platform::SystemTool;
namespace nofollow = platform::NoFollow;

enum class Action { Copy, Move, Remove, MakeFolders, Touch, SetMode, SetOwner };

// What stands in a command after the tool: a fixed word, or a path that is only read, moved away,
// or changed (made, removed, written or given a mode or owner).
struct Word {
    enum class Kind { Fixed, Read, MovedAway, Changed };
    Kind kind;
    std::string_view text = {};
};

constexpr Word fixed(std::string_view text) { return {Word::Kind::Fixed, text}; }
constexpr Word kRead{Word::Kind::Read};
constexpr Word kMovedAway{Word::Kind::MovedAway};
constexpr Word kChanged{Word::Kind::Changed};

struct Operation {
    SystemTool tool;
    Action action;
    std::vector<Word> words;
};

const std::vector<Operation>& designedOperations()
{
    static const std::vector<Operation> operations = {
        {SystemTool::Copy, Action::Copy, {fixed("-f"), fixed("-p"), fixed("-R"), fixed("--"), kRead, kChanged}},
        {SystemTool::Move, Action::Move, {fixed("-f"), fixed("--"), kMovedAway, kChanged}},
        {SystemTool::Remove, Action::Remove, {fixed("-Rdf"), fixed("--"), kChanged}},
        {SystemTool::Remove, Action::Remove, {fixed("-R"), fixed("-f"), fixed("--"), kChanged}},
        {SystemTool::MakeDirectory, Action::MakeFolders, {fixed("-p"), fixed("--"), kChanged}},
        {SystemTool::Touch, Action::Touch, {fixed("-c"), fixed("--"), kChanged}},
        {SystemTool::Chmod, Action::SetMode, {fixed("644"), kChanged}},
        {SystemTool::Chown, Action::SetOwner, {fixed("root:wheel"), kChanged}},
    };
    return operations;
}

struct Request {
    const Operation* operation = nullptr;
    std::vector<std::pair<Word::Kind, std::string>> paths;
};

std::optional<Request> requestFor(const std::vector<std::string>& command)
{
    for (const Operation& operation : designedOperations()) {
        if (command.empty() || command.front() != platform::systemToolPath(operation.tool) ||
            command.size() != operation.words.size() + 1)
            continue;
        Request request{&operation, {}};
        bool matched = true;
        for (std::size_t i = 0; matched && i < operation.words.size(); ++i) {
            const Word& word = operation.words[i];
            if (word.kind == Word::Kind::Fixed)
                matched = command[i + 1] == word.text;
            else
                request.paths.emplace_back(word.kind, command[i + 1]);
        }
        if (matched)
            return request;
    }
    return std::nullopt;
}

std::string withoutTrailingSlash(std::string path)
{
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

bool isInside(const std::string& path, const std::string& folder, bool orIsIt)
{
    const std::string plain = withoutTrailingSlash(path);
    if (plain == folder)
        return orIsIt;
    return plain.size() > folder.size() && plain.starts_with(folder) && plain[folder.size()] == '/';
}

bool isInPlaces(const std::string& path, const PrivilegedPlaces& places, bool orIsOne)
{
    for (const std::string& folder : places.folders)
        if (isInside(path, folder, orIsOne))
            return true;
    return false;
}

std::string reason(std::string_view format, const std::string& path)
{
    return platform::stringWithFormat(format, path);
}

// A copy or a move may name the folder it goes into; making folders may make a place itself.
bool mayNamePlace(Action action)
{
    return action == Action::Copy || action == Action::Move || action == Action::MakeFolders;
}

std::optional<std::string> refusalOfPath(Word::Kind kind, const std::string& path, Action action,
                                         const PrivilegedPlaces& places)
{
    if (!platform::isPlainAbsolutePath(path))
        return reason("%@ is not a plain absolute path", path);
    if (kind != Word::Kind::Read && FWLocalPaths::isPathSystemDirectory(path, true))
        return reason("%@ is a system directory", path);
    if (kind == Word::Kind::Changed && !isInPlaces(path, places, mayNamePlace(action)))
        return reason("%@ is not in one of Reelkeep's own folders", path);
    return std::nullopt;
}

PrivilegedOutcome refused(std::string text) { return {std::move(text), 0}; }
PrivilegedOutcome failed(int error) { return {std::nullopt, error}; }

std::optional<AnchoredPath> anchor(const std::string& path, PrivilegedOutcome& outcome)
{
    int error = 0;
    std::optional<AnchoredPath> anchored = platform::anchorPath(path, error);
    if (!anchored)
        outcome = error == ELOOP ? refused(reason("%@ passes through a symbolic link", path)) : failed(error);
    return anchored;
}

// The last step as it is now, not followed; none when nothing is there.
std::optional<struct stat> statusOf(const AnchoredPath& path)
{
    struct stat info {};
    if (::fstatat(path.parent.get(), path.name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    return info;
}

bool isLink(const AnchoredPath& path)
{
    const auto info = statusOf(path);
    return info && S_ISLNK(info->st_mode);
}

// A source that is moved away is the program's own or lies in a folder the caller could empty
// anyway (the program's private temporary folders).
bool mayMoveAway(const std::string& path, const AnchoredPath& source, const PrivilegedPlaces& places)
{
    struct stat folder {};
    if (isInPlaces(path, places, false))
        return true;
    return ::fstat(source.parent.get(), &folder) == 0 && folder.st_uid == places.caller;
}

bool mayRead(const struct stat& info, const PrivilegedPlaces& places)
{
    return info.st_uid == places.caller || (info.st_mode & S_IROTH) != 0;
}

PrivilegedOutcome transfer(const Request& request, const PrivilegedPlaces& places)
{
    const std::string& sourcePath = request.paths[0].second;
    std::string targetPath = withoutTrailingSlash(request.paths[1].second);
    PrivilegedOutcome outcome;
    std::optional<AnchoredPath> source = anchor(sourcePath, outcome);
    if (!source)
        return outcome;
    const auto info = statusOf(*source);
    if (!info)
        return failed(errno);
    if (S_ISLNK(info->st_mode))
        return refused(reason("%@ is a symbolic link", sourcePath));
    const bool moving = request.operation->action == Action::Move;
    if (moving ? !mayMoveAway(sourcePath, *source, places) : !mayRead(*info, places))
        return refused(reason("%@ belongs to someone else", sourcePath));
    std::optional<AnchoredPath> target = anchor(targetPath, outcome);
    if (!target)
        return outcome;
    if (const auto existing = statusOf(*target); existing && S_ISDIR(existing->st_mode)) {
        targetPath += "/" + source->name; // into the folder, as the tools do
        if (!(target = anchor(targetPath, outcome)))
            return outcome;
    }
    if (!isInPlaces(targetPath, places, false))
        return refused(reason("%@ is not in one of Reelkeep's own folders", targetPath));
    if (isLink(*target))
        return refused(reason("%@ is a symbolic link", targetPath));
    return failed(moving ? nofollow::moveItem(*source, *target) : nofollow::copyItem(*source, *target));
}

std::optional<gid_t> wheelGroup()
{
    const group* wheel = ::getgrnam("wheel");
    return wheel ? std::optional(wheel->gr_gid) : std::nullopt;
}

PrivilegedOutcome changeItem(Action action, const std::string& path)
{
    PrivilegedOutcome outcome;
    std::optional<AnchoredPath> item = anchor(path, outcome);
    if (!item)
        // Nothing to remove or touch where a folder on the way is missing.
        return outcome.error == ENOENT && (action == Action::Remove || action == Action::Touch) ? failed(0) : outcome;
    if (action == Action::Remove)
        return failed(nofollow::removeItem(*item)); // a link is removed, never followed
    const auto info = statusOf(*item);
    if (info && S_ISLNK(info->st_mode))
        return refused(reason("%@ is a symbolic link", path));
    if (action == Action::Touch)
        return failed(nofollow::touchItem(*item));
    if (!info)
        return failed(errno);
    if (!S_ISREG(info->st_mode))
        return refused(reason("%@ is not a file", path));
    // A second name could be a hard link to someone else's file.
    if (info->st_nlink > 1)
        return refused(reason("%@ has more than one name", path));
    if (action == Action::SetMode)
        return failed(nofollow::setMode(*item, 0644));
    const std::optional<gid_t> wheel = wheelGroup();
    return failed(wheel ? nofollow::setOwner(*item, 0, *wheel) : EINVAL);
}

} // namespace

PrivilegedPlaces PrivilegedPlaces::forUser(const std::string& home, uid_t caller, const std::string& machineRoot)
{
    const std::string machine = machineRoot == "/" ? std::string() : withoutTrailingSlash(machineRoot);
    const std::string user = withoutTrailingSlash(home);
    return {{
                user + "/Library/LaunchAgents",
                machine + "/Library/LaunchAgents",
                machine + "/Library/LaunchDaemons",
                user + "/Library/Application Support/Fernwick/Reelkeep",
                user + "/.Trash",
                user + "/.local/share/Trash",
                user + "/Applications",
                machine + "/Applications",
            },
            caller};
}

std::optional<std::string> refusalOfPrivilegedOperation(const std::vector<std::string>& command,
                                                        const PrivilegedPlaces& places)
{
    const std::optional<Request> request = requestFor(command);
    if (!request)
        return "it is not one of Reelkeep's own commands";
    for (const auto& [kind, path] : request->paths)
        if (auto refusal = refusalOfPath(kind, path, request->operation->action, places))
            return refusal;
    return std::nullopt;
}

PrivilegedOutcome carryOutPrivilegedOperation(const std::vector<std::string>& command, const PrivilegedPlaces& places)
{
    if (auto refusal = refusalOfPrivilegedOperation(command, places))
        return refused(std::move(*refusal));
    const Request request = *requestFor(command);
    switch (request.operation->action) {
    case Action::Copy:
    case Action::Move:
        return transfer(request, places);
    case Action::MakeFolders:
        return failed(nofollow::makeFolders(request.paths[0].second));
    default:
        return changeItem(request.operation->action, request.paths[0].second);
    }
}

} // namespace reelkeep
