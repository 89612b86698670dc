#pragma once

#include "changes/nodes/IndexedStringList.h"
#include "platform/xml/XmlNode.h"

#include <optional>
#include <string>
#include <string_view>

namespace reelkeep {

class NodePaths;
class Progress;
class WindowBridge;

// Words one changed leaf of an XMEML document as a change line.
class ChangeWording {
public:
    // The comparison's progress, whose cancel request stops the wording; the window, for ending the
    // progress display on the main thread.
    ChangeWording(Progress& progress, WindowBridge& window);

    // The line for a leaf whose text differs between the older and the newer document, or none when
    // the change is not reported (or the user cancelled, in which case the progress display is ended
    // first). uuidList and idList are the older document's "//uuid" and "//@id" values.
    // oldMarkerNames, the older document's "//marker/name[1]" values, saves a query of the whole older
    // document when a marker's name changed; without it the names are read from oldNode's document.
    // paths, kept for a whole comparison, writes the XPaths the fallback logs without counting a long
    // list of siblings for every node.
    std::optional<std::string>
    changeStringFromNode(platform::XmlNode node, std::string_view nodeName, std::string_view nodeValue,
                         platform::XmlNode nodeParent, std::string_view nodeParentName, platform::XmlNode oldNode,
                         std::string_view oldValue, const IndexedStringList& uuidList, const IndexedStringList& idList,
                         const IndexedStringList* oldMarkerNames = nullptr, NodePaths* paths = nullptr) const;

private:
    bool cancelled() const;

    Progress& m_progress;
    WindowBridge& m_window;
};

} // namespace reelkeep
