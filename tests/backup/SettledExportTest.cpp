#include "backup/SettledExport.h"

#include "TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(SettledExportTest, OnlyACompleteXMEMLDocumentPasses)
{
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\"><project/></xmeml>", ""},
        {"<?xml version=\"1.0\"?>\n<xmeml version=\"5\"><project><name>Cu", "not a complete XML document: "},
        {"", "not a complete XML document: "},
        {"<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict/></plist>", "not XMEML: its root element is not xmeml"},
    };
    for (const auto& [data, reason] : cases) {
        const std::optional<std::string> failure = reelkeep::xmemlFailure(data);
        if (reason.empty())
            EXPECT_EQ(failure, std::nullopt) << data;
        else
            EXPECT_TRUE(failure && failure->starts_with(reason)) << data << " gave " << failure.value_or("none");
    }
}

TEST(SettledExportTest, AFileIsReadOnlyOnceItHasStayedTheSameForAQuietMoment)
{
    TempHome home;
    const std::string path = home.file("Cut.xml").string();
    std::ofstream(path) << "<xmeml><sequence>";
    // The writer finishes by renaming a complete file over it while the reader waits.
    std::thread writer([&] {
        std::this_thread::sleep_for(150ms);
        std::ofstream(path + ".part") << "<xmeml><sequence/></xmeml>";
        std::filesystem::rename(path + ".part", path);
    });

    const reelkeep::SettledExport settled = reelkeep::readSettledExport(path, 100ms);
    writer.join();

    EXPECT_EQ(settled.failure, std::nullopt);
    EXPECT_EQ(settled.data, "<xmeml><sequence/></xmeml>");
}

TEST(SettledExportTest, AFileThatStaysBrokenOrIsGoneIsAFailureWithItsReason)
{
    TempHome home;
    const std::string path = home.file("Cut.xml").string();
    std::ofstream(path) << "<xmeml><sequence>";
    const reelkeep::SettledExport broken = reelkeep::readSettledExport(path, 50ms);
    ASSERT_TRUE(broken.failure);
    EXPECT_TRUE(broken.failure->starts_with("not a complete XML document: ")) << *broken.failure;

    const reelkeep::SettledExport gone = reelkeep::readSettledExport(home.file("Gone.xml").string(), 50ms);
    EXPECT_EQ(gone.failure, "No such file or directory");
}

} // namespace
