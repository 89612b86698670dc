#pragma once

#include "changes/nodes/ComparisonLists.h"
#include "changes/nodes/IndexedStringList.h"
#include "changes/nodes/NodePaths.h"
#include "platform/xml/XmlDocument.h"
#include "platform/xml/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

class ChangeWording;
class Progress;
class WindowBridge;

// What every walk is handed by the comparison that runs it.
struct WalkInputs {
    Progress& progress;
    // For ending the progress display on the main thread when the walk is cancelled.
    WindowBridge& window;
    const ChangeWording& wording;
    const ComparisonLists& lists;
    const IndexedStringList& oldMarkerNames;
};

// One way of walking two documents for their differences (ComparisonWalk, AlignedWalk).
class DocumentWalk {
public:
    virtual ~DocumentWalk() = default;
    DocumentWalk(const DocumentWalk&) = delete;
    DocumentWalk& operator=(const DocumentWalk&) = delete;

    // The lines in the newer document's order, then those of the removed items in the older
    // document's order; none when the user cancelled (the progress display has then been ended).
    virtual std::optional<std::vector<std::string>> run(const platform::XmlDocument& newDoc,
                                                        const platform::XmlDocument& oldDoc) = 0;

protected:
    explicit DocumentWalk(const WalkInputs& inputs) : m_in(inputs) {}

    // Forgets what an earlier run found.
    void startRun();
    // True once cancelled; the first time, logs it and ends the progress display.
    bool stopIfCancelled();
    bool wasCancelled() const { return m_cancelled; }
    // The change wording's line for a changed leaf (older is null for a leaf only the newer has).
    std::optional<std::string> wordedLine(platform::XmlNode newer, platform::XmlNode older, std::string_view newValue,
                                          std::string_view oldValue);
    // Appends the line unless it repeats the last one (the two channels of a stereo clip); true when
    // it was appended.
    bool appendUnlessRepeated(std::string line);

    const WalkInputs m_in;
    std::vector<std::string> m_lines;

private:
    NodePaths m_paths;
    bool m_cancelled = false;
};

} // namespace reelkeep
