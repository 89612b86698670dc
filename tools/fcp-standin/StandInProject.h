#pragma once

#include "platform/codes/Failure.h"

#include <optional>
#include <string>

namespace standin {

// One project open in the stand-in: an XMEML document held as its text, the way the editor holds
// an open project in memory until it is saved.
class StandInProject {
public:
    // Reads and checks the file; a failure when it is not an XMEML document.
    static platform::Result<StandInProject> open(const std::string& path);

    // The absolute path, symbolic links resolved.
    const std::string& path() const { return m_path; }
    const std::string& xml() const { return m_xml; }
    bool hasUnsavedEdits() const { return m_xml != m_onDisk; }

    // Writes the project back (atomically), which moves the file's modification date.
    platform::Outcome save();
    // Replaces the whole project, as edits made in the editor do, without saving; a failure when
    // the text is not an XMEML document.
    platform::Outcome replaceContents(std::string xml);
    // Reads the file again when it changed on disk since it was opened or saved and the project
    // has no unsaved edits, which are never thrown away; a failure when it no longer reads as a
    // project.
    platform::Outcome reloadIfChangedOnDisk();

    // An XMEML document holding only the first sequence (in document order) with that UUID.
    std::optional<std::string> sequenceXML(const std::string& uuid) const;
    // Every sequence with its name and UUID, in document order.
    std::string tableOfContents() const;
    // Adds the top-level items of an imported XMEML document to the project; a failure when the
    // text is not an XMEML document.
    platform::Outcome importXML(const std::string& xml);

private:
    StandInProject(std::string path, std::string xml) : m_path(std::move(path)), m_xml(std::move(xml)), m_onDisk(m_xml)
    {
    }

    std::string m_path;
    std::string m_xml;
    std::string m_onDisk; // the file's content as last read or saved
};

} // namespace standin
