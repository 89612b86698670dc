#pragma once

#include "changes/nodes/ComparisonLists.h"
#include "changes/nodes/NodePaths.h"
#include "platform/xml/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

class ChangeWording;
class Progress;
class WindowBridge;

// Walks the newer and the older document side by side in document order, one node of each per
// turn, kept in step by element names: changed leaves are worded by the change wording, elements
// the newer document gained by the addition lines.
class ComparisonWalk {
public:
    ComparisonWalk(Progress& progress, WindowBridge& window, const ChangeWording& wording, const ComparisonLists& lists,
                   const IndexedStringList& oldMarkerNames);

    // The lines in the newer document's order; none when the user cancelled.
    std::optional<std::vector<std::string>> run(platform::XmlNode newRoot, platform::XmlNode oldRoot);

private:
    // One turn; false when it found the comparison cancelled.
    bool turn();
    void compareLeaves(std::string_view name);
    void handleDifferingNames(std::string_view newName, std::string_view oldName);
    // Rows of the addition table that end the turn; false for the names that go on to the lookahead.
    bool announceAddition(std::string_view newName);
    void jumpNewPastItemAndRealign();
    void realignOld();
    bool cancelled() const;

    Progress& m_progress;
    WindowBridge& m_window;
    const ChangeWording& m_wording;
    const ComparisonLists& m_lists;
    const IndexedStringList& m_oldMarkerNames;

    NodePaths m_paths;
    platform::XmlNode m_new;
    platform::XmlNode m_old;
    std::vector<std::string> m_lines;
    // The element of the leaf whose line the wording appended last.
    std::string m_lastDescribed;
};

} // namespace reelkeep
