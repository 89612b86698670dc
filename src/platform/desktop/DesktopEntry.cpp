/*
 * Reads desktop entry files into a map of keys and turns an entry's Exec line into argument
 * vectors ready to start. load() resolves the value escapes, find() runs it over the applications
 * folders in order, and commandLines() splits the Exec value into words, expands the field codes
 * for each batch of files and looks up the program. quotedExecArgument() and escapedValue() are
 * the writing side of the same two layers, so a change to the escaping on one side has to be
 * matched on the other.
 */
#include "platform/desktop/DesktopEntry.h"

#include "platform/files/AtomicFile.h"
#include "platform/files/FileURL.h"
#include "platform/process/ProgramSearch.h"
#include "platform/files/SearchPaths.h"

#include <cstdlib>
#include <sstream>
#include <string_view>

namespace platform {
namespace {

std::string trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    // A carriage return is dropped only at the end, where a file with CRLF line endings leaves one
    // after load() has split it at the newlines.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The escapes of string values; others are left as they are for the Exec line's own quoting.
std::string unescaped(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing after it to escape and is copied as it is.
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[++i]) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        // An unknown escape keeps its backslash, so that \$ within a quoted Exec argument reaches
        // execWords() whole.
        default:
            out += '\\';
            out += value[i];
        }
    }
    return out;
}

// Empty parts between separators are kept, but none follows a final separator: "a::b:" gives "a",
// "" and "b". Empty text gives no parts.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::stringstream stream(text);
    std::string part;
    while (std::getline(stream, part, separator))
        parts.push_back(part);
    return parts;
}

// A variable that is set but empty counts as unset.
std::string environmentOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// One word of an Exec line; field codes count only outside quotes.
struct ExecWord {
    std::string text;
    bool quoted = false;
};

// Splits at blanks outside double quotes; none when a quote is not closed. Quotes may open in the
// middle of a word: a"b c"d is the single word ab cd, marked quoted as a whole, and "" is an empty
// word that still becomes an argument.
std::optional<std::vector<ExecWord>> execWords(const std::string& line)
{
    std::vector<ExecWord> words;
    std::optional<ExecWord> current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\n') {
            if (current)
                words.push_back(std::move(*current));
            current.reset();
            continue;
        }
        if (!current)
            current.emplace();
        if (c != '"') {
            current->text += c;
            continue;
        }
        current->quoted = true;
        bool closed = false;
        for (++i; i < line.size(); ++i) {
            if (line[i] == '"') {
                closed = true;
                break;
            }
            // Within quotes a backslash is dropped only before one of these four characters: \$
            // gives $, while \x keeps both characters. Outside quotes it is an ordinary character.
            if (line[i] == '\\' && i + 1 < line.size() &&
                std::string_view("\"`$\\").find(line[i + 1]) != std::string_view::npos)
                ++i;
            current->text += line[i];
        }
        if (!closed)
            return std::nullopt;
    }
    if (current)
        words.push_back(std::move(*current));
    return words;
}

// Appends what one word of the Exec line stands for, given the files of this invocation.
void appendExpanded(const ExecWord& word, const std::vector<std::string>& files, const DesktopEntry& entry,
                    std::vector<std::string>& argv)
{
    // Quoted words are taken literally, so a quoted path that happens to contain %f arrives
    // unchanged.
    if (word.quoted) {
        argv.push_back(word.text);
        return;
    }
    // The list codes count only as a whole word, because they give one argument per file and none
    // without files. Inside a longer word they fall to the default case below and vanish.
    if (word.text == "%F" || word.text == "%U") {
        for (const std::string& file : files)
            argv.push_back(word.text == "%F" ? file : fileURLForPath(file));
        return;
    }
    if (word.text == "%i") {
        if (auto icon = entry.value("Icon"); icon && !icon->empty()) {
            argv.push_back("--icon");
            argv.push_back(*icon);
        }
        return;
    }
    // From here the word gives at most one argument. Without files, --open=%f becomes --open= and
    // is still passed, while a bare %f gives nothing.
    std::string expanded;
    for (std::size_t i = 0; i < word.text.size(); ++i) {
        if (word.text[i] != '%' || i + 1 == word.text.size()) {
            expanded += word.text[i];
            continue;
        }
        switch (word.text[++i]) {
        case '%':
            expanded += '%';
            break;
        case 'f':
            expanded += files.empty() ? std::string() : files.front();
            break;
        case 'u':
            expanded += files.empty() ? std::string() : fileURLForPath(files.front());
            break;
        case 'c':
            expanded += entry.value("Name").value_or("");
            break;
        case 'k':
            expanded += entry.path();
            break;
        default:
            // Deprecated and unknown codes are dropped.
            break;
        }
    }
    // A word that was only a code with nothing to stand for is no argument at all.
    if (!(expanded.empty() && word.text.size() == 2 && word.text.front() == '%'))
        argv.push_back(expanded);
}

} // namespace

std::optional<DesktopEntry> DesktopEntry::load(const std::string& path)
{
    std::string contents;
    if (!readWholeFile(path, contents))
        return std::nullopt;
    DesktopEntry entry;
    entry.m_path = path;
    bool inMainGroup = false;
    bool sawMainGroup = false;
    for (const std::string& rawLine : split(contents, '\n')) {
        const std::string line = trimmed(rawLine);
        if (line.empty() || line.front() == '#')
            continue;
        if (line.front() == '[') {
            // Only the first group of this name is read; a second one turns inMainGroup off just
            // as a group with another name does.
            inMainGroup = line == "[Desktop Entry]" && !sawMainGroup;
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        const auto equals = line.find('=');
        if (!inMainGroup || equals == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals));
        // The first of several equal keys wins. Trimming comes before unescaping, so a leading
        // space written as \s survives.
        if (!entry.m_values.contains(key))
            entry.m_values.emplace(key, unescaped(trimmed(line.substr(equals + 1))));
    }
    if (!sawMainGroup)
        return std::nullopt;
    return entry;
}

std::vector<std::string> DesktopEntry::applicationFolders()
{
    std::vector<std::string> folders;
    std::string dataHome = environmentOr("XDG_DATA_HOME", "");
    // A relative path is treated like an unset variable, here and for the system folders below.
    if (dataHome.empty() || dataHome.front() != '/')
        dataHome = processHomeDirectory() + "/.local/share";
    folders.push_back(dataHome + "/applications");
    for (std::string folder : split(environmentOr("XDG_DATA_DIRS", "/usr/local/share/:/usr/share/"), ':')) {
        if (folder.empty() || folder.front() != '/')
            continue;
        // The default /usr/share/ thus gives /usr/share/applications, without a doubled slash.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        folders.push_back(folder + "/applications");
    }
    return folders;
}

// front() is valid because applicationFolders() adds the user's folder unconditionally, before the
// system ones.
std::string DesktopEntry::userApplicationsFolder() { return applicationFolders().front(); }

std::optional<DesktopEntry> DesktopEntry::find(const std::string& desktopFileId)
{
    // A slash would let the id name a file outside the applications folders themselves.
    if (desktopFileId.empty() || desktopFileId.find('/') != std::string::npos)
        return std::nullopt;
    for (const std::string& folder : applicationFolders()) {
        auto entry = load(folder + "/" + desktopFileId + ".desktop");
        // A file that cannot be read or has no main group does not end the search; the next folder
        // is tried.
        if (!entry)
            continue;
        if (entry->booleanValue("Hidden"))
            return std::nullopt;
        return entry;
    }
    return std::nullopt;
}

std::string DesktopEntry::quotedExecArgument(const std::string& argument)
{
    std::string quoted = "\"";
    for (char c : argument) {
        if (std::string_view("\"`$\\").find(c) != std::string_view::npos)
            quoted += '\\';
        quoted += c;
    }
    quoted += '"';
    return escapedValue(quoted);
}

std::string DesktopEntry::escapedValue(const std::string& value)
{
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // Only a space at the very start becomes \s, since load() would trim it there; two leading
        // spaces are written as \s and a plain space.
        const char c = value[i];
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else if (c == '\r')
            out += "\\r";
        else if (c == ' ' && out.empty())
            out += "\\s";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> DesktopEntry::value(const std::string& key) const
{
    auto found = m_values.find(key);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::vector<std::vector<std::string>>>
DesktopEntry::commandLines(const std::vector<std::string>& files) const
{
    auto exec = value("Exec");
    if (!exec)
        return std::nullopt;
    auto words = execWords(*exec);
    if (!words || words->empty())
        return std::nullopt;

    bool takesOneFile = false;
    // Stepping past the character after each % keeps %%f, a literal percent sign followed by f,
    // from being taken for the code %f.
    for (const ExecWord& word : *words)
        for (std::size_t i = 0; !word.quoted && i + 1 < word.text.size(); ++i)
            if (word.text[i] == '%')
                takesOneFile = takesOneFile || word.text[++i] == 'f' || word.text[i] == 'u';

    // Each invocation's files: all of them at once, or one each for %f and %u.
    std::vector<std::vector<std::string>> batches;
    // Without files a single empty batch remains, so the application is still started once.
    if (takesOneFile && files.size() > 1)
        for (const std::string& file : files)
            batches.push_back({file});
    else
        batches.push_back(files);

    std::vector<std::vector<std::string>> result;
    // A batch that gives no arguments, or whose program is not found, fails the whole call, so the
    // caller does not get a partial list.
    for (const auto& batch : batches) {
        std::vector<std::string> argv;
        for (const ExecWord& word : *words)
            appendExpanded(word, batch, *this, argv);
        if (argv.empty())
            return std::nullopt;
        auto program = pathOfProgram(argv.front());
        if (!program)
            return std::nullopt;
        argv.front() = *program;
        result.push_back(std::move(argv));
    }
    return result;
}

} // namespace platform
