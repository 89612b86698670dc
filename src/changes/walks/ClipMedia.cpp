/*
 * Tells whether a paired clip points at another media file, and under which names. relink compares
 * the two file elements as they stand and, only if they differ, has pathOf find each pathurl, in
 * the clip itself or by id elsewhere in its document. The documents are held by reference and must
 * outlive the object.
 */
#include "changes/walks/ClipMedia.h"

#include "changes/nodes/PercentDecoding.h"
#include "platform/files/PathNames.h"

namespace reelkeep {
namespace {

using platform::XmlNode;

std::string idOf(XmlNode file) { return file.attributeNamed("id").stringValue(); }

std::string decoded(std::string_view text) { return percentDecodedASCII(text); }

// The path of a file URL, its scheme and host left out: "file://localhost/Media/A.mov" is /Media/A.mov.
std::string locationOf(std::string_view url)
{
    constexpr std::string_view kScheme = "file://";
    if (!url.starts_with(kScheme))
        return decoded(url);
    const std::size_t path = url.find('/', kScheme.size());
    return path == std::string_view::npos ? decoded(url) : decoded(url.substr(path));
}

} // namespace

std::optional<ClipMedia::Relink> ClipMedia::relink(XmlNode newClip, XmlNode oldClip)
{
    const XmlNode newFile = newClip.firstChildNamed("file");
    const XmlNode oldFile = oldClip.firstChildNamed("file");
    // The same reference, or the same description, names the same media without a look-up.
    if (!newFile || !oldFile ||
        (idOf(newFile) == idOf(oldFile) &&
         newFile.firstChildNamed("pathurl").stringValue() == oldFile.firstChildNamed("pathurl").stringValue()))
        return std::nullopt;
    // Ids may differ between the documents for one and the same file, so the URLs decide. If
    // either cannot be found, no relink is told.
    const XmlNode newPath = pathOf(newClip, m_newDoc, m_newFiles);
    const XmlNode oldPath = pathOf(oldClip, m_oldDoc, m_oldFiles);
    const std::string newURL = newPath.stringValue();
    const std::string oldURL = oldPath.stringValue();
    if (!newPath || !oldPath || newURL == oldURL)
        return std::nullopt;
    std::string newName = decoded(platform::lastPathComponent(newURL));
    std::string oldName = decoded(platform::lastPathComponent(oldURL));
    // A file of the same name in another folder is told by its whole location.
    if (newName == oldName) {
        newName = locationOf(newURL);
        oldName = locationOf(oldURL);
    }
    return Relink{std::move(oldName), std::move(newName)};
}

XmlNode ClipMedia::pathOf(XmlNode clip, const platform::XmlDocument& document,
                          std::optional<Descriptions>& descriptions)
{
    const XmlNode file = clip.firstChildNamed("file");
    if (const XmlNode pathurl = file.firstChildNamed("pathurl"))
        return pathurl;
    // An unset map means not read yet; a document without descriptions leaves a set but empty map
    // and is not walked again.
    if (!descriptions) {
        descriptions.emplace();
        for (XmlNode node = document.rootElement(); node; node = node.nextNode()) {
            // try_emplace keeps the first description in document order when an id occurs more
            // than once.
            if (node.isElement() && node.hasName("file") && node.firstChildNamed("pathurl"))
                descriptions->try_emplace(idOf(node), node);
        }
    }
    const auto found = descriptions->find(idOf(file));
    return found != descriptions->end() ? found->second.firstChildNamed("pathurl") : XmlNode();
}

} // namespace reelkeep
