#pragma once

#include "TestPaths.h"
#include "platform/files/AtomicFile.h"

#include <string>

// What the end-to-end tests of the program run and feed it.
namespace apptest {

inline std::string program() { return (testpaths::bundleDir() / "Contents/MacOS/Reelkeep").string(); }
inline std::string standIn() { return (testpaths::toolsDir() / "fcp-standin").string(); }

// The small cut fixture with its clip's in point moved to the frame: one edit the lines tell of.
inline std::string cutWithInPoint(int frame)
{
    std::string xml;
    platform::readWholeFile((testpaths::sourceDir() / "tests/changes/fixtures/comparison/cut.xml").string(), xml);
    const std::string original = "<in>25</in>";
    xml.replace(xml.find(original), original.size(), "<in>" + std::to_string(frame) + "</in>");
    return xml;
}

} // namespace apptest
