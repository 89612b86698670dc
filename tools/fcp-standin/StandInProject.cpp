/*
 * Keeps a project as two texts, the current one and the one last read from or written to disk;
 * comparing them tells whether there are unsaved edits. Each operation that needs structure parses
 * the current text afresh, and the results are serialized to text again, so no XML tree outlives a
 * call. New text is parsed before it replaces the old, so a refused edit, import or reload leaves
 * the project unchanged.
 */
#include "StandInProject.h"

#include "platform/files/AtomicFile.h"
#include "platform/xml/XmlDocument.h"

#include <libxml/tree.h>

#include <cstdlib>
#include <memory>

namespace standin {
namespace {

struct DocumentDeleter {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
using OwnedDocument = std::unique_ptr<xmlDoc, DocumentDeleter>;

const xmlChar* xmlText(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// The parser's reason alone, as the editor's reply gives it.
platform::Result<platform::XmlDocument> parseXMEML(const std::string& xml)
{
    auto document = platform::XmlDocument::parse(xml, {});
    // A parse failure skips this test and is returned as it is, with the parser's own reason.
    if (document && !document->rootElement().hasName("xmeml"))
        return platform::Failure{"The document is not XMEML.", {}};
    return document;
}

// A new XMEML document whose root carries the version of the project's own root.
OwnedDocument newXMEML(platform::XmlNode projectRoot, xmlNode*& root)
{
    OwnedDocument document(xmlNewDoc(xmlText("1.0")));
    xmlCreateIntSubset(document.get(), xmlText("xmeml"), nullptr, nullptr);
    // The document owns the root once it is set below, so the caller's root pointer is valid as
    // long as the returned document lives.
    root = xmlNewDocNode(document.get(), nullptr, xmlText("xmeml"), nullptr);
    xmlDocSetRootElement(document.get(), root);
    if (auto version = projectRoot.attributeNamed("version"))
        xmlSetProp(root, xmlText("version"), xmlText(version.stringValue().c_str()));
    return document;
}

std::string serialized(xmlDoc* document, bool indent)
{
    xmlChar* bytes = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(document, &bytes, &size, "UTF-8", indent ? 1 : 0);
    // When the dump yields no bytes the pointer stays null and the result is an empty string. The
    // buffer belongs to libxml2 and is released with xmlFree.
    std::string text(reinterpret_cast<const char*>(bytes), bytes ? static_cast<std::size_t>(size) : 0);
    xmlFree(bytes);
    return text;
}

} // namespace

platform::Result<StandInProject> StandInProject::open(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    std::string xml;
    if (!resolved || !platform::readWholeFile(resolved.get(), xml))
        return platform::Failure{"The file cannot be read.", path};
    if (auto parsed = parseXMEML(xml); !parsed)
        return platform::Failure{parsed.failure().text(), path};
    return StandInProject(resolved.get(), std::move(xml));
}

platform::Outcome StandInProject::save()
{
    if (platform::Outcome written = platform::writeFileAtomically(m_path, m_xml); !written)
        return written;
    // Updated after the write has succeeded, so a failed save still counts as having unsaved
    // edits.
    m_onDisk = m_xml;
    return {};
}

platform::Outcome StandInProject::replaceContents(std::string xml)
{
    if (auto parsed = parseXMEML(xml); !parsed)
        return parsed.failure();
    m_xml = std::move(xml);
    return {};
}

platform::Outcome StandInProject::reloadIfChangedOnDisk()
{
    std::string disk;
    // The order matters: unsaved edits end the check before the file is read. A file that cannot
    // be read is no failure, and the text in memory stays. The contents are compared, so a new
    // modification date alone causes no reload.
    if (m_xml != m_onDisk || !platform::readWholeFile(m_path, disk) || disk == m_onDisk)
        return {};
    if (auto parsed = parseXMEML(disk); !parsed)
        return platform::Failure{parsed.failure().text(), m_path};
    m_xml = disk;
    m_onDisk = std::move(disk);
    return {};
}

std::optional<std::string> StandInProject::sequenceXML(const std::string& uuid) const
{
    auto project = parseXMEML(m_xml);
    if (!project)
        return std::nullopt;
    // The UUID is bound as an XPath variable, so a quote character in it cannot end the
    // expression.
    auto found = project->node().nodesForXPath("//sequence[uuid = $uuid]", {{"uuid", uuid}});
    if (found.nodes.empty())
        return std::nullopt;
    xmlNode* root = nullptr;
    OwnedDocument document = newXMEML(project->rootElement(), root);
    // The node belongs to the parsed project, which is freed on return, so the new document gets a
    // deep copy of its own.
    xmlAddChild(root, xmlDocCopyNode(found.nodes.front().raw(), document.get(), 1));
    return serialized(document.get(), false);
}

std::string StandInProject::tableOfContents() const
{
    auto project = parseXMEML(m_xml);
    if (!project)
        return {};
    xmlNode* root = nullptr;
    OwnedDocument document = newXMEML(project->rootElement(), root);
    // Finds sequences at any depth, but leaves out those without a uuid child, which sequenceXML
    // could not find either.
    for (const platform::XmlNode& sequence : project->node().nodesForXPath("//sequence[uuid]").nodes) {
        xmlNode* entry = xmlNewChild(root, nullptr, xmlText("sequence"), nullptr);
        if (auto id = sequence.attributeNamed("id"))
            xmlSetProp(entry, xmlText("id"), xmlText(id.stringValue().c_str()));
        // xmlNewTextChild escapes its content, so a name such as "A & B" comes out as valid XML.
        xmlNewTextChild(entry, nullptr, xmlText("uuid"),
                        xmlText(sequence.firstChildNamed("uuid").stringValue().c_str()));
        xmlNewTextChild(entry, nullptr, xmlText("name"),
                        xmlText(sequence.firstChildNamed("name").stringValue().c_str()));
    }
    return serialized(document.get(), true);
}

platform::Outcome StandInProject::importXML(const std::string& xml)
{
    auto imported = parseXMEML(xml);
    if (!imported)
        return imported.failure();
    auto project = parseXMEML(m_xml);
    if (!project)
        return project.failure();
    xmlNode* root = project->rootElement().raw();
    // Text between the top-level items is dropped and each element is copied, since the imported
    // document is freed on return. Duplicates are not looked for: importing the same sequence
    // twice adds it twice, and sequenceXML then returns the first.
    for (const platform::XmlNode& item : imported->rootElement().children())
        if (item.isElement())
            xmlAddChild(root, xmlDocCopyNode(item.raw(), root->doc, 1));
    // The whole text is written anew, so even an import without items can leave the project with
    // unsaved edits.
    m_xml = serialized(root->doc, false);
    return {};
}

} // namespace standin
