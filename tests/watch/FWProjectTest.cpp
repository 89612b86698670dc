/*
 * Drives a project's sequence popup through FWProject and reads the result back from the popup and
 * from selectedUUID. A project is built from a path and a sequence list, which become the middle
 * of a menu framed by a whole-project item and a choose item. The popup's selected index and the
 * project's chosen UUID are separate pieces of state: selecting by UUID moves both, while picking
 * a menu item moves the index alone. The tests check where the two agree and where they part.
 */
#include "watch/FWProject.h"

#include <gtest/gtest.h>

using reelkeep::FWProject;
using reelkeep::SequenceEntry;
using reelkeep::SequenceMenuItem;
using Kind = reelkeep::SequenceMenuItem::Kind;

namespace {

const std::vector<SequenceEntry> kTwoSequences = {{"Main Cut", "UUID-A"}, {"Trailer", "UUID-B"}};

} // namespace

TEST(FWProject, MenuListsEntireProjectEachSequenceAndChooseSequence)
{
    auto project = FWProject::projectWithPath("~/Movies/Film.fcp", kTwoSequences);
    const std::vector<SequenceMenuItem> expected = {
        {Kind::EntireProject, "Entire Project", std::nullopt},
        {Kind::Sequence, "Main Cut", "UUID-A"},
        {Kind::Sequence, "Trailer", "UUID-B"},
        {Kind::ChooseSequence, "Choose Sequence...", std::nullopt},
    };
    EXPECT_EQ(project->sequencePopup().items(), expected);
    EXPECT_EQ(project->sequencePopup().selectedIndex(), 0u);
    EXPECT_EQ(project->selectedUUID(), std::nullopt);
    EXPECT_EQ(project->projectPath(), "~/Movies/Film.fcp");
    EXPECT_EQ(project->sequencePopup().sequences(), kTwoSequences);
}

TEST(FWProject, SelectingASequenceByUUID)
{
    const struct {
        std::optional<std::string> uuid;
        // Counts menu positions, not sequences: index 0 is the whole project, so UUID-B, the
        // second sequence, sits at 2.
        std::size_t selectedIndex;
        std::optional<std::string> selectedUUID;
    } cases[] = {
        {"UUID-B", 2, "UUID-B"},        {"UUID-A", 1, "UUID-A"},
        {"UUID-GONE", 0, std::nullopt}, // no longer in the menu: back to the whole project
        {"", 0, std::nullopt},          {std::nullopt, 0, std::nullopt},
    };
    for (const auto& c : cases) {
        auto project = FWProject::projectWithPath("/p.fcp", kTwoSequences);
        // Starting from UUID-A at index 1 makes the cases that expect 0 prove a real reset rather
        // than an untouched initial state.
        project->selectSequenceWithUUID("UUID-A");
        project->selectSequenceWithUUID(c.uuid);
        EXPECT_EQ(project->sequencePopup().selectedIndex(), c.selectedIndex) << c.uuid.value_or("(none)");
        EXPECT_EQ(project->selectedUUID(), c.selectedUUID) << c.uuid.value_or("(none)");
    }
}

TEST(FWProject, PickingAMenuItemLeavesTheChosenSequenceUntilSaved)
{
    auto project = FWProject::projectWithPath("/p.fcp", kTwoSequences);
    project->selectSequenceWithUUID("UUID-A");
    project->selectMenuItemAtIndex(3); // "Choose Sequence..."
    EXPECT_EQ(project->sequencePopup().selectedItem().kind, Kind::ChooseSequence);
    EXPECT_EQ(project->selectedUUID(), "UUID-A");

    // Cancelling the dialog selects the chosen sequence again.
    project->selectSequenceWithUUID(project->selectedUUID());
    EXPECT_EQ(project->sequencePopup().selectedIndex(), 1u);

    // The menu has four items, so 99 is out of range and must leave the selection at 1.
    project->selectMenuItemAtIndex(99);
    EXPECT_EQ(project->sequencePopup().selectedIndex(), 1u);
}

TEST(FWProject, RepopulatingReplacesTheSequences)
{
    auto project = FWProject::projectWithPath("/p.fcp", kTwoSequences);
    project->populateSequences({{"Only", "UUID-C"}});
    const auto menu = project->sequencePopup();
    // One sequence between the two fixed items gives three, so the earlier two sequences are gone
    // rather than added to.
    ASSERT_EQ(menu.items().size(), 3u);
    EXPECT_EQ(menu.items()[1], (SequenceMenuItem{Kind::Sequence, "Only", "UUID-C"}));
    EXPECT_EQ(menu.selectedIndex(), 0u);
}
