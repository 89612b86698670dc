/*
 * Holds what a walk gathers while it runs: the lines, the paths lent to the change wording and the
 * cancelled flag. A run has to begin with startRun, because a set flag stays set until then and
 * stopIfCancelled would go on answering true.
 */
#include "changes/walks/DocumentWalk.h"

#include "changes/wording/ChangeWording.h"
#include "foundation/Progress.h"
#include "foundation/WindowBridge.h"
#include "support/FWLog.h"

namespace reelkeep {

void DocumentWalk::startRun()
{
    m_paths = NodePaths();
    m_lines.clear();
    m_cancelled = false;
}

bool DocumentWalk::stopIfCancelled()
{
    if (!m_cancelled && m_in.progress.progressCancelled()) {
        m_cancelled = true;
        FWLog::appendLog("Change log generation was cancelled");
        m_in.window.performOnMainThread([this] { m_in.progress.endProgress(); }, true);
    }
    return m_cancelled;
}

std::optional<std::string> DocumentWalk::wordedLine(platform::XmlNode newer, platform::XmlNode older,
                                                    std::string_view newValue, std::string_view oldValue)
{
    const platform::XmlNode parent = newer.parent();
    return m_in.wording.changeStringFromNode(newer, newer.name(), newValue, parent, parent.name(), older, oldValue,
                                             m_in.lists.oldUUIDs, m_in.lists.oldIDs, &m_in.oldMarkerNames, &m_paths);
}

bool DocumentWalk::appendUnlessRepeated(std::string line)
{
    // Compares with the last line only, so A, A, B, A is kept as A, B, A.
    if (!m_lines.empty() && m_lines.back() == line)
        return false;
    m_lines.push_back(std::move(line));
    return true;
}

} // namespace reelkeep
