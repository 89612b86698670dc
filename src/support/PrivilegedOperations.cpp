#include "support/PrivilegedOperations.h"

#include "foundation/FWLocalPaths.h"
#include "platform/desktop/SystemTools.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace reelkeep {
namespace {

using platform::SystemTool;

// What stands in a command after the tool: a fixed word, or a path that is only used, or one that
// is removed, moved away or changed.
struct Word {
    enum class Kind { Fixed, Path, ChangedPath };
    Kind kind;
    std::string_view text = {};
};

constexpr Word fixed(std::string_view text) { return {Word::Kind::Fixed, text}; }
constexpr Word kPath{Word::Kind::Path};
constexpr Word kChangedPath{Word::Kind::ChangedPath};

struct Operation {
    SystemTool tool;
    std::vector<Word> words;
};

const std::vector<Operation>& designedOperations()
{
    static const std::vector<Operation> operations = {
        {SystemTool::Copy, {fixed("-f"), fixed("-p"), fixed("-R"), fixed("--"), kPath, kPath}},
        {SystemTool::Move, {fixed("-f"), fixed("--"), kChangedPath, kPath}},
        {SystemTool::Remove, {fixed("-Rdf"), fixed("--"), kChangedPath}},
        {SystemTool::Remove, {fixed("-R"), fixed("-f"), fixed("--"), kChangedPath}},
        {SystemTool::MakeDirectory, {fixed("-p"), fixed("--"), kPath}},
        {SystemTool::Touch, {fixed("-c"), fixed("--"), kPath}},
        {SystemTool::Chmod, {fixed("644"), kChangedPath}},
        {SystemTool::Chown, {fixed("root:wheel"), kChangedPath}},
    };
    return operations;
}

// Absolute, without empty, "." or ".." steps: it names what it seems to name.
bool isPlainAbsolutePath(std::string_view path)
{
    if (path.size() < 2 || path.front() != '/')
        return false;
    if (path.back() == '/')
        path.remove_suffix(1);
    for (std::size_t start = 1; start <= path.size();) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..")
            return false;
        start = end + 1;
    }
    return true;
}

bool matches(const Operation& operation, const std::vector<std::string>& command)
{
    if (command.front() != platform::systemToolPath(operation.tool) || command.size() != operation.words.size() + 1)
        return false;
    for (std::size_t i = 0; i < operation.words.size(); ++i) {
        const Word& word = operation.words[i];
        const std::string& argument = command[i + 1];
        if (word.kind == Word::Kind::Fixed) {
            if (argument != word.text)
                return false;
        } else if (!isPlainAbsolutePath(argument) ||
                   (word.kind == Word::Kind::ChangedPath && FWLocalPaths::isPathSystemDirectory(argument, true))) {
            return false;
        }
    }
    return true;
}

} // namespace

bool isDesignedPrivilegedOperation(const std::vector<std::string>& command)
{
    if (command.empty())
        return false;
    for (const Operation& operation : designedOperations())
        if (matches(operation, command))
            return true;
    return false;
}

} // namespace reelkeep
