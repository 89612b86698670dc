#pragma once

#include <optional>
#include <string>

namespace standin {

// One project open in the stand-in: an XMEML document held as its text, the way the editor holds
// an open project in memory until it is saved.
class StandInProject {
public:
    // Reads and checks the file; none with the reason in error when it is not an XMEML document.
    static std::optional<StandInProject> open(const std::string& path, std::string& error);

    // The absolute path, symbolic links resolved.
    const std::string& path() const { return m_path; }
    const std::string& xml() const { return m_xml; }

    // Writes the project back (atomically), which moves the file's modification date.
    bool save(std::string& error) const;

    // An XMEML document holding only the first sequence (in document order) with that UUID.
    std::optional<std::string> sequenceXML(const std::string& uuid) const;
    // Every sequence with its name and UUID, in document order.
    std::string tableOfContents() const;
    // Adds the top-level items of an imported XMEML document to the project; false with the
    // reason in error when the text is not an XMEML document.
    bool importXML(const std::string& xml, std::string& error);

private:
    StandInProject(std::string path, std::string xml) : m_path(std::move(path)), m_xml(std::move(xml)) {}

    std::string m_path;
    std::string m_xml;
};

} // namespace standin
