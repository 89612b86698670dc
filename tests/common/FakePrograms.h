#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

// Stand-ins for the programs the support code starts: each records its arguments, one a line,
// in a file of the test's choosing, so that the test sees what was started and with what.
namespace fakeprograms {

// An executable shell script at path that appends its arguments to record.
void writeRecordingScript(const std::filesystem::path& path, const std::filesystem::path& record);

// "<bundle>/Contents/Info.plist" (CFBundleExecutable, CFBundleVersion when given,
// CFBundleShortVersionString when given) and a recording executable.
void writeApplicationBundle(const std::filesystem::path& bundle, const std::filesystem::path& record,
                            const std::string& version = "", const std::string& shortVersion = "");

// The recorded lines, waiting up to the time-out for the file to appear (programs run on their own).
std::vector<std::string> recordedLines(const std::filesystem::path& record,
                                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Puts a recording "xdg-open" first in $PATH while it lives.
class FakeOpener {
public:
    FakeOpener(const std::filesystem::path& folder, const std::filesystem::path& record);
    ~FakeOpener();
    FakeOpener(const FakeOpener&) = delete;
    FakeOpener& operator=(const FakeOpener&) = delete;

private:
    std::string m_previousPath;
};

} // namespace fakeprograms
