/*
 * Finds the media file a removed clip used and reports it when the newer document has no further
 * use for it. fileLeftBy has both documents read when first needed, resolves the clip's file to a
 * description, then checks that against the newer document and against what was told before.
 */
#include "changes/walks/RemovedMedia.h"

#include "platform/process/SideBySide.h"

namespace reelkeep {
namespace {

using platform::XmlNode;

std::string pathOf(XmlNode file) { return file.firstChildNamed("pathurl").stringValue(); }

std::string idOf(XmlNode file) { return file.attributeNamed("id").stringValue(); }

// Every file element of the document: whether it describes its media or refers to another.
template <class Visit> void forEachFile(const platform::XmlDocument& document, Visit visit)
{
    for (XmlNode node = document.rootElement(); node; node = node.nextNode()) {
        if (node.isElement() && node.hasName("file"))
            visit(node, static_cast<bool>(node.firstChildNamed("pathurl")));
    }
}

} // namespace

std::optional<XmlNode> RemovedMedia::fileLeftBy(XmlNode removedClip)
{
    const XmlNode file = removedClip.firstChildNamed("file");
    if (!file)
        return std::nullopt;
    readDocuments();
    const XmlNode described = describedFile(file);
    if (!described)
        return std::nullopt;
    // newerUses is asked first, so a path enters m_told only when its file is about to be
    // returned. The key is the path: two descriptions with different ids but one path are told
    // once.
    if (newerUses(described) || !m_told.insert(pathOf(described)).second)
        return std::nullopt;
    return described;
}

bool RemovedMedia::newerUses(XmlNode described) const
{
    const std::string path = pathOf(described);
    // An empty path counts as used, so a file without a location is not reported.
    return path.empty() || m_newPaths.contains(path) || m_newDanglingIDs.contains(idOf(described));
}

XmlNode RemovedMedia::describedFile(XmlNode file)
{
    if (file.firstChildNamed("pathurl"))
        return file;
    const XmlNode id = file.attributeNamed("id");
    if (!id)
        return XmlNode();
    const auto found = m_oldFiles.find(idOf(file));
    return found != m_oldFiles.end() ? found->second : XmlNode();
}

// Read once, at the first removed clip: most comparisons remove none. Each walk reads the whole of
// its document, so the two run side by side when the documents are large.
void RemovedMedia::readDocuments()
{
    if (m_read)
        return;
    m_read = true;
    const auto readNewer = [this] {
        std::unordered_set<std::string> describedIDs;
        std::unordered_set<std::string> referencedIDs;
        forEachFile(m_newDoc, [&](XmlNode file, bool describes) {
            if (describes)
                m_newPaths.insert(pathOf(file));
            (describes ? describedIDs : referencedIDs).insert(idOf(file));
        });
        // Has to wait for the end of the walk, since a description may follow a reference to it.
        // With f1 and f2 referenced and only f1 described, f2 is left dangling.
        for (const std::string& id : referencedIDs) {
            if (!describedIDs.contains(id))
                m_newDanglingIDs.insert(id);
        }
    };
    const auto readOlder = [this] {
        forEachFile(m_oldDoc, [this](XmlNode file, bool describes) {
            if (describes && file.attributeNamed("id"))
                m_oldFiles.try_emplace(idOf(file), file);
        });
    };
    // The two readers fill different members, so they share no container that would need a lock.
    platform::runSideBySide(readOlder, readNewer, m_readApart);
}

} // namespace reelkeep
