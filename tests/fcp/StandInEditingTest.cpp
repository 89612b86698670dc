#include "StandInFixture.h"

#include "fcp/FWAppleEvents.h"
#include "platform/files/AtomicFile.h"

#include <gtest/gtest.h>

#include <fstream>

using reelkeep::FWAppleEvents;
using standin_test::runStandIn;
using standin_test::Sequence;
using standin_test::xmemlProject;

namespace {

// Both cuts share id and UUID and differ only in the sequence name, so a comparison shows exactly
// which cut a copy holds.
const std::vector<Sequence> kRoughCut{{"seq-1", "11111111-AAAA-4AAA-8AAA-111111111111", "Rough cut"}};
const std::vector<Sequence> kFineCut{{"seq-1", "11111111-AAAA-4AAA-8AAA-111111111111", "Fine cut"}};

std::string fileText(const std::string& path)
{
    std::string text;
    platform::readWholeFile(path, text);
    return text;
}

class StandInEditingTest : public standin_test::StandInTest {
protected:
    std::string contentFile(const std::string& text)
    {
        const std::string path = m_home.file("edit.xml").string();
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the edit command reads it.
        std::ofstream(path) << text;
        return path;
    }
};

} // namespace

// An edit is the editor's own: exports show it at once, the file only once it is saved.
TEST_F(StandInEditingTest, AnEditIsExportedAtOnceAndWrittenByTheNextSave)
{
    const std::string project = writeProject("Interview.fcp", kRoughCut);
    serve({project});

    ASSERT_EQ(runStandIn({"edit", project, contentFile(xmemlProject("Interview.fcp", kFineCut))}).status, 0);
    EXPECT_EQ(FWAppleEvents::getProjectXML(project), xmemlProject("Interview.fcp", kFineCut));
    // The file must still hold the rough cut here; otherwise the check after saveProject could not
    // show that the save wrote the change.
    EXPECT_EQ(fileText(project), xmemlProject("Interview.fcp", kRoughCut));

    ASSERT_TRUE(FWAppleEvents::saveProject(project));
    EXPECT_EQ(fileText(project), xmemlProject("Interview.fcp", kFineCut));
}

TEST_F(StandInEditingTest, OpeningAgainReadsAFileChangedOnDisk)
{
    const std::string project = writeProject("Interview.fcp", kRoughCut);
    serve({project});
    std::ofstream(project) << xmemlProject("Interview.fcp", kFineCut);

    ASSERT_EQ(runStandIn({"open", project}).status, 0);
    EXPECT_EQ(FWAppleEvents::getProjectXML(project), xmemlProject("Interview.fcp", kFineCut));
}

TEST_F(StandInEditingTest, AnEditThatIsNoProjectIsRefusedAndChangesNothing)
{
    const std::string project = writeProject("Interview.fcp", kRoughCut);
    serve({project});

    const auto refused = runStandIn({"edit", project, contentFile("<notes>not a project</notes>")});
    EXPECT_NE(refused.status, 0);
    // The refused text must not replace the project already open, not even in part.
    EXPECT_EQ(FWAppleEvents::getProjectXML(project), xmemlProject("Interview.fcp", kRoughCut));
}
