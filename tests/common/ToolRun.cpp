/*
 * Runs a program to its end while collecting both of its output streams, and checks the result
 * against what a test expects. A program that cannot be started gives back the ToolResult as it
 * was constructed.
 */
#include "ToolRun.h"

#include "TestPaths.h"
#include "platform/process/ChildProcess.h"
#include "platform/plist/PropertyList.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <unistd.h>

ToolResult runTool(const std::filesystem::path& program, std::vector<std::string> arguments)
{
    platform::ChildProcess process(program.string(), std::move(arguments));
    process.setStandardOutput(platform::ChildProcess::Stream::Pipe);
    process.setStandardError(platform::ChildProcess::Stream::Pipe);
    ToolResult result;
    if (!process.start())
        return result;
    platform::UniqueFd output = process.takeStandardOutput();
    platform::UniqueFd errors = process.takeStandardError();
    // Both pipes are watched together: reading one to its end first could leave the program
    // blocked on the other once that is full.
    std::vector<pollfd> open{{output.get(), POLLIN, 0}, {errors.get(), POLLIN, 0}};
    while (!open.empty() && ::poll(open.data(), open.size(), -1) > 0) {
        for (auto entry = open.begin(); entry != open.end();) {
            char buffer[4096];
            // -2 marks a stream with nothing to report this round, which stays in the list. End of
            // file (0) and a read error (-1) remove it.
            const ssize_t count = entry->revents ? ::read(entry->fd, buffer, sizeof buffer) : -2;
            if (count > 0)
                (entry->fd == output.get() ? result.output : result.errors).append(buffer, static_cast<size_t>(count));
            entry = count == 0 || count == -1 ? open.erase(entry) : entry + 1;
        }
    }
    result.status = process.waitUntilExit();
    return result;
}

std::string versionLine(const std::string& tool)
{
    const auto info =
        platform::PropertyList::readDictionaryFile((testpaths::bundleDir() / "Contents/Info.plist").string());
    // Without a readable Info.plist the version is empty, and the line ends in a space before the
    // newline.
    return tool + " (Reelkeep) " + (info ? platform::stringForKey(*info, "CFBundleShortVersionString", "") : "") + "\n";
}

void expectToolResult(const ToolResult& result, int status, const std::string& output, const std::string& errors,
                      bool outputIsPrefix)
{
    EXPECT_EQ(result.status, status);
    if (outputIsPrefix)
        EXPECT_EQ(result.output.substr(0, output.size()), output);
    else
        EXPECT_EQ(result.output, output);
    EXPECT_EQ(result.errors, errors);
}
