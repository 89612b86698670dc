/*
 * Talks to Final Cut Pro through Apple events: lists, saves and closes projects, exports and
 * imports XML, and opens items. Most calls check that the editor runs, build a FinalCutProEvent,
 * add the project and its parameters, send it and read the reply. The exports share exportXML,
 * which relies on prepareProject to launch the editor or open the project first. The bodies that
 * send events run inside FWException::guard and write their result to a variable outside it, so a
 * call that breaks off returns what that variable held.
 */
#include "fcp/FWAppleEvents.h"

#include "fcp/FinalCutProApplication.h"
#include "fcp/FinalCutProCodes.h"
#include "fcp/FinalCutProEvent.h"
#include "fcp/FinalCutProVersion.h"
#include "fcp/PercentEscaping.h"
#include "fcp/XMLCharacterEscaping.h"
#include "support/FWException.h"

#include "platform/events/AppleEventCodes.h"
#include "platform/events/AppleEventTransport.h"
#include "platform/diagnostics/Console.h"
#include "platform/files/FileReference.h"
#include "platform/files/ResolvedPath.h"
#include "platform/text/Format.h"
#include "platform/text/Utf8.h"
#include "platform/text/Uuid.h"
#include "platform/desktop/Workspace.h"

#include <algorithm>
#include <new>

namespace reelkeep {
namespace {

using platform::AppleEvent;
using platform::AppleEventDescriptor;
using platform::FileReference;
using platform::Workspace;
namespace ae = platform::ae;

constexpr const char* kNotRunning = "Error: Final Cut Pro is not running.";
constexpr const char* kNotOpen = "Error: project is not open.";

// The kind picks the event and also the manners of the fetch: a table of contents is fetched more
// quietly than the other two.
enum class Export { Project, Item, TableOfContents };

platform::FourCharCode eventIDFor(Export kind)
{
    switch (kind) {
    case Export::Project:
        return fcp::kExportProjectXML;
    case Export::Item:
        return fcp::kExportItemXML;
    case Export::TableOfContents:
        return fcp::kExportTableOfContents;
    }
    // Reached only by a value outside the enumerators; the switch covers each named kind.
    return fcp::kExportProjectXML;
}

// An empty path and a path without a file reference give the same empty result. A caller that must
// tell them apart has to test for the empty path itself, as exportXML does.
std::optional<FileReference> fileReferenceFor(const std::string& projectPath)
{
    if (projectPath.empty())
        return std::nullopt;
    auto reference = FileReference::fromPath(projectPath);
    return reference ? std::optional(*reference) : std::nullopt;
}

// Steps shared by the fetches and openItem: launches Final Cut Pro or opens the project when
// allowed. None when the caller must stop; otherwise whether this call opened the project.
std::optional<bool> prepareProject(const std::string& projectPath, bool launchFCP, std::uint32_t reopenOptions,
                                   bool reportNotOpen)
{
    if (!FinalCutProApplication::isRunning()) {
        // Stops without a log line, unlike the case further down where the editor runs but the
        // project is not open.
        if (!launchFCP)
            return std::nullopt;
        FinalCutProApplication::open(projectPath, Workspace::LaunchDefault);
    }
    // Asked only after a possible launch, since the list needs a running editor. A missing list is
    // treated like one without the project.
    auto open = FWAppleEvents::listOfOpenFCPProjects();
    if (open && platform::containsResolvedPath(*open, projectPath))
        return false;
    if (!launchFCP) {
        if (reportNotOpen)
            platform::consoleLog(kNotOpen);
        return std::nullopt;
    }
    FinalCutProApplication::open(projectPath, reopenOptions);
    // True records that opening was requested here. exportXML uses it to decide whether the
    // project may be closed again afterwards.
    return true;
}

std::optional<FWAppleEvents::Data> xmlDataOf(const AppleEvent& reply)
{
    // The parameter must come as UTF-8 text; a reply without it counts as a failed export.
    const AppleEventDescriptor* xml = reply.param(fcp::keyXMLData, ae::typeUTF8Text);
    if (!xml) {
        platform::consoleLog("Error getting XML information");
        return std::nullopt;
    }
    // formatData copies the whole export, which can be large. Running out of memory there is
    // logged and becomes an empty result instead of leaving this function.
    try {
        return FWAppleEvents::formatData(xml->data());
    } catch (const std::bad_alloc&) {
        platform::consoleLog("Error retrieving XML data");
        return std::nullopt;
    }
}

std::optional<FWAppleEvents::Data> exportXML(Export kind, const std::string& itemUUID, const std::string& projectPath,
                                             bool launchFCP, bool closeProject)
{
    // A table of contents does not log a project that is not open, opens it without bringing the
    // editor forward, and leaves it open afterwards.
    const bool tableOfContents = kind == Export::TableOfContents;
    // Without a reference to the file the editor would answer with whichever project it has in
    // front, which would then be stored under this one's name.
    if (!projectPath.empty() && !fileReferenceFor(projectPath)) {
        if (!tableOfContents)
            platform::consoleLog(kNotOpen);
        return std::nullopt;
    }
    const auto openedProject = prepareProject(
        projectPath, launchFCP, tableOfContents ? Workspace::LaunchWithoutActivation : Workspace::LaunchDefault,
        !tableOfContents);
    // Tests whether there is an answer, not the answer itself: a contained false means the project
    // was already open, and the export goes on.
    if (!openedProject)
        return std::nullopt;

    std::optional<FWAppleEvents::Data> data;
    if (auto event = FinalCutProEvent::create(eventIDFor(kind))) {
        // An event with a failed parameter must not be sent, because the editor would then answer
        // a different question. With an empty path nothing is added and the flag stays true.
        bool complete = true;
        if (auto reference = fileReferenceFor(projectPath)) {
            complete =
                event->add(fcp::keyProjectFile, ae::typeFileReference, reference->bytes(),
                           "Error adding project file to AppleEvent query") &&
                (kind != Export::Item || event->addText(fcp::keyItemUUID, ae::typeUTF8Text, itemUUID,
                                                        "Error adding destination project file to AppleEvent query"));
        }
        if (complete)
            if (auto reply = event->send())
                data = xmlDataOf(*reply);
    }
    // Failures to create, fill or send the event, or to read its reply, all end up here. Returning
    // now also means that a project opened for this fetch stays open.
    if (!data) {
        platform::consoleLog("Unable to communicate with Final Cut Pro. Please make sure it is running.");
        return std::nullopt;
    }
    // Closes only a project that prepareProject reported as opened here, so one the user already
    // had open is left alone. Passing true keeps its changes.
    if (!tableOfContents && *openedProject && closeProject)
        FWAppleEvents::closeProject(projectPath, true);
    return data;
}

// Bytes that are not valid UTF-8 give no text at all, so callers never receive a partly readable
// document.
std::optional<std::string> textOf(const std::optional<FWAppleEvents::Data>& data)
{
    if (!data)
        return std::nullopt;
    std::string text(data->begin(), data->end());
    if (!platform::isValidUtf8(text))
        return std::nullopt;
    return text;
}

// Save and close: the project, its escaped path, then the flag.
bool addProjectParameters(FinalCutProEvent& event, const std::string& projectPath, platform::FourCharCode flagKeyword,
                          const AppleEventDescriptor& flag)
{
    auto reference = fileReferenceFor(projectPath);
    if (!reference)
        return true;
    // The chain stops at the first parameter that fails, and the caller then does not send the
    // event. Type and bytes are taken from the flag, which lets one helper carry the Boolean of a
    // save and the 32-bit integer of a close.
    return event.add(fcp::keyProjectFile, ae::typeFileReference, reference->bytes(),
                     "Error adding source project file to AppleEvent query") &&
           event.addText(fcp::keyProjectURL, ae::typeFileURL, percentEscapedPath(projectPath),
                         "Error adding destination project file to AppleEvent query") &&
           event.add(flagKeyword, flag.type(), flag.data(), "Error adding overwrite flag to AppleEvent query");
}

} // namespace

std::optional<std::string> FWAppleEvents::finalCutProVersionString() { return FinalCutProVersion::versionString(); }

// The version text is fetched again on each call; nothing is remembered between calls.
int FWAppleEvents::finalCutProMajorVersion()
{
    return FinalCutProVersion::majorVersion(FinalCutProVersion::versionString());
}

int FWAppleEvents::maximumXMEMLVersion()
{
    return FinalCutProVersion::maximumXMEMLVersion(FinalCutProVersion::versionString());
}

std::optional<std::vector<std::string>> FWAppleEvents::listOfOpenFCPProjects()
{
    std::optional<std::vector<std::string>> paths;
    const bool finished = FWException::guard("+[FWAppleEvents listOfOpenFCPProjects]", [&] {
        if (!FinalCutProApplication::isRunning()) {
            platform::consoleLog(kNotRunning);
            return;
        }
        // Creates the list before the event is sent, so a running editor that gives no usable
        // reply yields an empty list, while one that is not running yields none.
        paths.emplace();
        auto event = FinalCutProEvent::create(fcp::kListProjects);
        auto reply = event ? event->send() : std::nullopt;
        const AppleEventDescriptor* projects = reply ? reply->param(fcp::keyOpenProjects, ae::typeList) : nullptr;
        for (std::size_t i = 0; projects && i < projects->count(); ++i) {
            const AppleEventDescriptor* project = projects->item(i);
            const AppleEventDescriptor* file =
                project->isRecord() ? project->field(fcp::keyProjectReference, ae::typeFileReference) : nullptr;
            // The first entry without a project reference ends the list. An entry whose reference
            // gives no path is merely skipped, and the loop goes on.
            if (!file)
                break;
            auto reference = FileReference::fromBytes(file->data());
            if (auto path = reference ? reference->path() : std::nullopt)
                paths->push_back(*path);
        }
    });
    // Paths gathered before an interruption are discarded, so a partial list is not mistaken for
    // the full one.
    return finished ? paths : std::nullopt;
}

std::optional<bool> FWAppleEvents::projectHasUnsavedChanges(const std::string& projectPath)
{
    // Stays empty when the editor is not running, the project is not listed or its flag cannot be
    // read, so none means unknown and not unmodified.
    std::optional<bool> modified;
    FWException::guard("+[FWAppleEvents projectHasUnsavedChanges:]", [&] {
        if (!FinalCutProApplication::isRunning())
            return;
        auto event = FinalCutProEvent::create(fcp::kListProjects);
        auto reply = event ? event->send() : std::nullopt;
        const AppleEventDescriptor* projects = reply ? reply->param(fcp::keyOpenProjects, ae::typeList) : nullptr;
        for (std::size_t i = 0; projects && i < projects->count(); ++i) {
            const AppleEventDescriptor* project = projects->item(i);
            const AppleEventDescriptor* file =
                project->isRecord() ? project->field(fcp::keyProjectReference, ae::typeFileReference) : nullptr;
            auto reference = file ? FileReference::fromBytes(file->data()) : std::nullopt;
            auto path = reference ? reference->path() : std::nullopt;
            // The entry's path is put into a list of one so that the same path comparison is used
            // as for the open check in prepareProject.
            if (!path || !platform::containsResolvedPath({*path}, projectPath))
                continue;
            const AppleEventDescriptor* flag = project->field(fcp::keyProjectModified, ae::typeBoolean);
            // Only a one-byte value is accepted as the flag; any nonzero byte counts as modified.
            if (flag && flag->data().size() == 1)
                modified = flag->data().front() != 0;
            // The search ends at the first matching project, even if its flag was unreadable.
            return;
        }
    });
    return modified;
}

bool FWAppleEvents::saveProject(const std::string& projectPath)
{
    bool saved = false;
    FWException::guard("+[FWAppleEvents saveProject:]", [&] {
        if (!FinalCutProApplication::isRunning()) {
            platform::consoleLog(kNotRunning);
            return;
        }
        auto event = FinalCutProEvent::create(fcp::kSaveProject);
        if (event &&
            addProjectParameters(*event, projectPath, fcp::keyOverwrite, AppleEventDescriptor::fromBoolean(true)))
            saved = event->send().has_value();
    });
    return saved;
}

void FWAppleEvents::closeProject(const std::string& projectPath, bool saveChanges)
{
    FWException::guard("+[FWAppleEvents closeProject:saveChanges:]", [&] {
        if (!FinalCutProApplication::isRunning()) {
            platform::consoleLog(kNotRunning);
            return;
        }
        auto event = FinalCutProEvent::create(fcp::kCloseProject);
        // The event asks whether to discard, the opposite of saveChanges, so the value is
        // inverted: saveChanges true sends 0 and false sends 1.
        if (event && addProjectParameters(*event, projectPath, fcp::keyDiscardChanges,
                                          AppleEventDescriptor::fromInt32(saveChanges ? 0 : 1)))
            event->send();
    });
}

std::optional<FWAppleEvents::Data> FWAppleEvents::getProjectXMLData(const std::string& projectPath, bool launchFCP,
                                                                    bool closeProject)
{
    std::optional<Data> data;
    FWException::guard("+[FWAppleEvents getProjectXMLData:launchFCP:closeProject:]",
                       [&] { data = exportXML(Export::Project, {}, projectPath, launchFCP, closeProject); });
    return data;
}

std::optional<FWAppleEvents::Data> FWAppleEvents::getItemXMLData(const std::string& itemUUID,
                                                                 const std::string& projectPath, bool launchFCP,
                                                                 bool closeProject)
{
    std::optional<Data> data;
    FWException::guard("+[FWAppleEvents getItemXMLData:forProject:launchFCP:closeProject:]",
                       [&] { data = exportXML(Export::Item, itemUUID, projectPath, launchFCP, closeProject); });
    return data;
}

std::optional<FWAppleEvents::Data> FWAppleEvents::getTOCData(const std::string& projectPath, bool launchFCP)
{
    std::optional<Data> data;
    // The last argument is closeProject; a table of contents fetch has no such option and passes
    // false.
    FWException::guard("+[FWAppleEvents getTOCData:launchFCP:]",
                       [&] { data = exportXML(Export::TableOfContents, {}, projectPath, launchFCP, false); });
    return data;
}

std::optional<std::string> FWAppleEvents::getProjectXML(const std::string& projectPath, bool launchFCP,
                                                        bool closeProject)
{
    return textOf(getProjectXMLData(projectPath, launchFCP, closeProject));
}

std::optional<std::string> FWAppleEvents::getItemXML(const std::string& itemUUID, const std::string& projectPath,
                                                     bool launchFCP, bool closeProject)
{
    return textOf(getItemXMLData(itemUUID, projectPath, launchFCP, closeProject));
}

std::optional<std::string> FWAppleEvents::getTOC(const std::string& projectPath, bool launchFCP)
{
    return textOf(getTOCData(projectPath, launchFCP));
}

std::optional<ProjectSequences> FWAppleEvents::sequencesInProject(const std::string& projectPath)
{
    // Above major version 6 the table of contents is enough to find the sequences; otherwise the
    // full project is exported. Both may launch the editor or open the project.
    auto data = finalCutProMajorVersion() > 6 ? getTOCData(projectPath, true) : getProjectXMLData(projectPath, true);
    if (!data || data->empty())
        return std::nullopt;
    auto document =
        platform::XmlDocument::parse(std::string_view(reinterpret_cast<const char*>(data->data()), data->size()), {});
    if (!document) {
        platform::consoleLog(platform::stringWithFormat("Error: %@", document.failure().text()));
        return std::nullopt;
    }
    // The path steps down to a name and back up, which selects the sequence elements that have a
    // name child at any depth. A sequence without one is left out.
    auto elements = document->node().nodesForXPath("//sequence/name/..").nodes;
    // The nodes are collected while the document is still held here, and both are returned
    // together because the nodes belong to that document.
    return ProjectSequences{std::move(document).value(), std::move(elements)};
}

void FWAppleEvents::openItem(const std::string& itemUUID, const std::string& projectPath, bool launchFCP)
{
    FWException::guard("+[FWAppleEvents openItem:forProject:launchFCP:]", [&] {
        // Only the presence of a result matters here. Whether the project was opened by this call
        // is ignored, as it has to stay open to show the item.
        if (!prepareProject(projectPath, launchFCP, Workspace::LaunchDefault, true))
            return;
        auto event = FinalCutProEvent::create(fcp::kOpenItem);
        if (!event)
            return;
        if (auto reference = fileReferenceFor(projectPath)) {
            if (!event->add(fcp::keyProjectFile, ae::typeFileReference, reference->bytes(),
                            "Error adding project file to AppleEvent query") ||
                !event->addText(fcp::keyItemUUID, ae::typeUTF8Text, itemUUID,
                                "Error adding destination project file to AppleEvent query"))
                return;
        }
        event->send();
    });
}

bool FWAppleEvents::sendXMLToFCP(const std::string& xml, const std::string& projectPath)
{
    bool sent = false;
    FWException::guard("+[FWAppleEvents sendXMLToFCP:projectPath:]", [&] {
        // Escaped before the event is built, and kept in a local because the byte span below
        // points into it.
        const std::string escaped = escapeCharactersInXMLString(xml);
        auto target = FinalCutProEvent::target();
        if (!target) {
            platform::consoleLog(platform::stringWithFormat("Error creating AEDescription: %d", target.status()));
            return;
        }
        // Builds the event from the platform types instead of FinalCutProEvent, so that each step
        // logs its own status code. Nothing here launches the editor or opens the project.
        auto event = AppleEvent::create(fcp::kEventClass, fcp::kImportXML, std::move(target).value());
        if (!event) {
            platform::consoleLog(platform::stringWithFormat("Error creating AppleEvent: %d", event.status()));
            return;
        }
        auto reference = FileReference::fromPath(projectPath);
        // Joins two failures in one status: a path without a file reference and a parameter that
        // could not be added. Either one stops the import before any XML is attached.
        const platform::OSStatus referenceStatus =
            reference ? event->putParam(fcp::keyProjectFile, ae::typeFileReference, reference->bytes())
                      : reference.status();
        if (referenceStatus != platform::status::noErr) {
            platform::consoleLog(platform::stringWithFormat("Error creating project FSRef: %d", referenceStatus));
            return;
        }
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(escaped.data());
        if (const auto status = event->putParam(fcp::keyXMLData, ae::typeUTF8Text, std::span(bytes, escaped.size()));
            status != platform::status::noErr) {
            platform::consoleLog(platform::stringWithFormat("Error adding XML data to event: %d", status));
            return;
        }
        auto reply = platform::AppleEventTransport::send(*event);
        if (!reply) {
            platform::consoleLog(platform::stringWithFormat("Error sending AppleEvent: %d", reply.status()));
            return;
        }
        // Set only after a reply arrived, so every earlier return reports false.
        sent = true;
    });
    return sent;
}

std::string FWAppleEvents::escapeCharactersInXMLString(const std::string& text)
{
    // The namespace must be spelled out: the plain name would find this member first and call
    // itself without end.
    return reelkeep::escapeCharactersInXMLString(text);
}

FWAppleEvents::Data FWAppleEvents::formatData(const Data& data)
{
    Data copy = data;
    // Drops at most one terminating zero byte, so the four bytes of "<a>" and a zero become three,
    // while a second zero would stay. The empty test must come first, since back() needs an
    // element.
    if (!copy.empty() && copy.back() == 0)
        copy.pop_back();
    return copy;
}

std::string FWAppleEvents::generateUUID() { return platform::newUuidString(); }

} // namespace reelkeep
