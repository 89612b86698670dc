/*
 * Puts small shell scripts where real programs would be and reads back the arguments they were
 * started with. The record file is the only link between the two sides: a script moves it into
 * place when complete, and recordedLines() waits for it to appear. Application bundles and the
 * "xdg-open" replacement both rest on the same script.
 */
#include "FakePrograms.h"

#include <cstdlib>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;

namespace fakeprograms {

void writeRecordingScript(const fs::path& path, const fs::path& record)
{
    fs::create_directories(path.parent_path());
    {
        // The inner scope closes the script before it can be run, since Linux refuses to execute a
        // file still open for writing. The record's path stands between single quotes in the shell
        // text, so it must contain none.
        std::ofstream script(path);
        // Written whole and then moved, so that a reader never sees half a record.
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
    }
    fs::permissions(path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
}

void writeApplicationBundle(const fs::path& bundle, const fs::path& record, const std::string& version,
                            const std::string& shortVersion)
{
    // "Player.app" gives "Player", used both as CFBundleExecutable and as the script's file name;
    // the two must agree.
    const std::string executable = bundle.stem().string();
    fs::create_directories(bundle / "Contents/MacOS");
    std::ofstream info(bundle / "Contents/Info.plist");
    info << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n"
         << "<key>CFBundleExecutable</key><string>" << executable << "</string>\n";
    if (!version.empty())
        info << "<key>CFBundleVersion</key><string>" << version << "</string>\n";
    if (!shortVersion.empty())
        info << "<key>CFBundleShortVersionString</key><string>" << shortVersion << "</string>\n";
    info << "</dict>\n</plist>\n";
    writeRecordingScript(bundle / "Contents/MacOS" / executable, record);
}

std::vector<std::string> recordedLines(const fs::path& record, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Existence is enough to wait for, as the script renames a finished file. After the time-out
    // the result is simply empty.
    while (!fs::exists(record) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::vector<std::string> lines;
    std::ifstream in(record);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

FakeOpener::FakeOpener(const fs::path& folder, const fs::path& record)
{
    writeRecordingScript(folder / "xdg-open", record);
    const char* path = std::getenv("PATH");
    // Copied before setenv(), which may invalidate the pointer from getenv().
    m_previousPath = path ? path : "/usr/bin:/bin";
    setenv("PATH", (folder.string() + ":" + m_previousPath).c_str(), 1);
}

FakeOpener::~FakeOpener() { setenv("PATH", m_previousPath.c_str(), 1); }

} // namespace fakeprograms
