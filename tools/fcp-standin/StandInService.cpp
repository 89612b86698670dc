#include "StandInService.h"

#include "StandInCodes.h"

#include "platform/events/AppleEventCodes.h"
#include "platform/files/FileReference.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace standin {
namespace {

using platform::AppleEvent;
using platform::AppleEventDescriptor;
using platform::FileReference;
using platform::OSStatus;
namespace ae = platform::ae;
namespace status = platform::status;

// The name, sequence and xmeml elements are left open, so an XML parser has to refuse this text.
constexpr const char* kMalformedXML =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<xmeml version=\"5\"><sequence><name>";

// Sets the two parameters that StandInClient::send reads to tell a refusal from a success.
void fail(AppleEvent& reply, OSStatus status, const std::string& reason)
{
    reply.setParam(ae::keyErrorNumber, AppleEventDescriptor::fromInt32(status));
    reply.setParam(ae::keyErrorString, AppleEventDescriptor::fromText(reason, ae::typeUTF8Text));
}

// Gives no value when the path does not exist. realpath allocates its result with malloc, hence
// the deleter.
std::optional<std::string> resolvedPath(const std::string& path)
{
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    return resolved ? std::optional<std::string>(resolved.get()) : std::nullopt;
}

// The file references of an 'odoc' direct object: a list of them or a single one.
std::vector<const AppleEventDescriptor*> fileReferencesIn(const AppleEventDescriptor* object)
{
    // These pointers borrow from the event's descriptors and must not outlive the event.
    std::vector<const AppleEventDescriptor*> references;
    if (!object)
        return references;
    if (!object->isList()) {
        references.push_back(object);
        return references;
    }
    for (std::size_t i = 0; i < object->count(); ++i)
        references.push_back(object->item(i));
    return references;
}

} // namespace

// Opening a project that is already open reloads it if needed instead of adding a second copy.
// Since paths are compared resolved, a symbolic link and its target count as one project. A
// failure leaves the frontmost project as it was.
platform::Outcome StandInService::openProject(const std::string& path)
{
    auto resolved = resolvedPath(path);
    if (!resolved)
        return platform::Failure{"No such file.", path};
    auto open = std::find_if(m_projects.begin(), m_projects.end(),
                             [&](const StandInProject& project) { return project.path() == *resolved; });
    if (open == m_projects.end()) {
        auto project = StandInProject::open(*resolved);
        if (!project)
            return project.failure();
        m_projects.push_back(std::move(project).value());
    } else if (platform::Outcome reloaded = open->reloadIfChangedOnDisk(); !reloaded) {
        return reloaded;
    }
    m_frontmostPath = *resolved;
    return {};
}

void StandInService::closeProject(const StandInProject& project)
{
    // The path is copied because the argument usually refers to an element of m_projects, which
    // the erasure below destroys or overwrites.
    const std::string path = project.path();
    std::erase_if(m_projects, [&](const StandInProject& open) { return open.path() == path; });
    // The project added last takes over. With A, B and C opened in that order and C frontmost,
    // closing C makes B frontmost; closing the last project leaves the path empty.
    if (m_frontmostPath == path)
        m_frontmostPath = m_projects.empty() ? std::string() : m_projects.back().path();
}

// Sets the status only when it returns null. The pointer refers into m_projects, so opening or
// closing a project may invalidate it.
StandInProject* StandInService::projectFor(const AppleEvent& event, OSStatus& status)
{
    // With no project open this is empty and matches none, so an event without a file ends in
    // errAENoSuchObject.
    std::string path = m_frontmostPath;
    if (const AppleEventDescriptor* file = event.param(keyProjectFile, ae::typeFileReference)) {
        auto reference = FileReference::fromBytes(file->data());
        auto resolved = reference ? reference->path() : std::nullopt;
        if (!resolved) {
            status = status::fnfErr;
            return nullptr;
        }
        path = *resolved;
    }
    auto open = std::find_if(m_projects.begin(), m_projects.end(),
                             [&](const StandInProject& project) { return project.path() == path; });
    if (open == m_projects.end()) {
        status = status::errAENoSuchObject;
        return nullptr;
    }
    return &*open;
}

void StandInService::handle(const AppleEvent& event, AppleEvent& reply)
{
    if (event.eventClass() == kStandInClass && event.eventID() == kShapeNextReply) {
        shapeNextReply(event, reply);
        return;
    }
    if (event.eventClass() == kStandInClass && event.eventID() == kEditProject) {
        editProject(event, reply);
        return;
    }
    // The shape is reset before the wait, so one event is delayed. That can be any event that gets
    // this far, even a quit or an unknown one, and the wait blocks the calling thread.
    if (m_nextReply == ReplyShape::Slow) {
        m_nextReply = ReplyShape::Normal;
        std::this_thread::sleep_for(std::chrono::seconds(m_delaySeconds));
    }

    // Listing is matched before the other events of its class because handleProjectEvent refuses
    // everything when no project is found, whereas listing must work with none open.
    if (event.eventClass() == ae::kCoreEventClass && event.eventID() == ae::kAEOpenDocuments)
        openDocuments(event, reply);
    else if (event.eventClass() == ae::kCoreEventClass && event.eventID() == ae::kAEQuitApplication)
        m_quitRequested = true;
    else if (event.eventClass() == ae::kMiscStandardsClass && event.eventID() == ae::kAEActivate)
        return; // Without a window there is nothing to bring to the front.
    else if (event.eventClass() == kEventClass && event.eventID() == kListProjects)
        listProjects(reply);
    else if (event.eventClass() == kEventClass)
        handleProjectEvent(event, reply);
    else
        fail(reply, status::errAEEventNotHandled, "The stand-in does not know this event.");
}

void StandInService::shapeNextReply(const AppleEvent& event, AppleEvent& reply)
{
    const AppleEventDescriptor* mode = event.param(keyReplyMode, ae::typeUTF8Text);
    const std::string name = mode ? mode->stringValue() : std::string();
    static const std::pair<const char*, ReplyShape> kShapes[] = {
        {"normal", ReplyShape::Normal},       {"slow", ReplyShape::Slow},
        {"empty", ReplyShape::Empty},         {"zero-terminated", ReplyShape::ZeroTerminated},
        {"malformed", ReplyShape::Malformed}, {"second-item-not-a-record", ReplyShape::SecondItemNotARecord},
    };
    // An unknown name matches nothing here and leaves the pending shape and delay as they were.
    // The name "normal" cancels a pending shape.
    for (const auto& [shapeName, shape] : kShapes) {
        if (name == shapeName) {
            m_nextReply = shape;
            const AppleEventDescriptor* seconds = event.param(keyDelaySeconds, ae::typeSInt32);
            // A missing or negative delay becomes 0, so -5 means no wait. The value is stored with
            // every shape, but only the slow one reads it.
            m_delaySeconds = seconds && seconds->int32Value() ? std::max(0, *seconds->int32Value()) : 0;
            return;
        }
    }
    fail(reply, status::paramErr, "Unknown reply shape.");
}

void StandInService::openDocuments(const AppleEvent& event, AppleEvent& reply)
{
    // Files are opened one by one and the failures collected, so a bad file does not keep the
    // others from opening. The reply then carries one error number and all the reasons, joined by
    // spaces; a file whose path is unknown appears as "?".
    std::string failures;
    for (const AppleEventDescriptor* file : fileReferencesIn(event.param(ae::keyDirectObject))) {
        auto reference = file->type() == ae::typeFileReference ? FileReference::fromBytes(file->data()) : std::nullopt;
        auto path = reference ? reference->path() : std::nullopt;
        const platform::Outcome opened = path ? openProject(*path) : platform::Failure{"The file cannot be found.", {}};
        if (!opened)
            failures += (failures.empty() ? "" : " ") + path.value_or("?") + ": " + opened.failure().text();
    }
    if (!failures.empty())
        fail(reply, status::fnfErr, failures);
}

void StandInService::listProjects(AppleEvent& reply)
{
    AppleEventDescriptor list = AppleEventDescriptor::list();
    for (const StandInProject& project : m_projects) {
        auto reference = FileReference::fromPath(project.path());
        if (!reference)
            continue; // The file went away under the open project.
        AppleEventDescriptor record = AppleEventDescriptor::record();
        auto field = AppleEventDescriptor::create(ae::typeFileReference, reference->bytes());
        record.setField(keyProjectReference, std::move(field).value());
        record.setField(keyProjectModified, AppleEventDescriptor::fromBoolean(project.hasUnsavedEdits()));
        list.append(std::move(record));
        // The count is 1 only right after the first record, so the text goes in once, as the
        // second item: two projects give record, text, record.
        if (m_nextReply == ReplyShape::SecondItemNotARecord && list.count() == 1)
            list.append(AppleEventDescriptor::fromText("not a record", ae::typeUTF8Text));
    }
    // The shape is used up even when no project was there to list. Other shapes stay pending,
    // since they concern XML replies.
    if (m_nextReply == ReplyShape::SecondItemNotARecord)
        m_nextReply = ReplyShape::Normal;
    reply.setParam(keyOpenProjects, std::move(list));
}

// Applies the pending shape to a copy, so the project's own text is never altered.
void StandInService::replyWithXML(AppleEvent& reply, const std::string& xml)
{
    std::string data = xml;
    switch (m_nextReply) {
    case ReplyShape::Empty:
        data.clear();
        break;
    case ReplyShape::ZeroTerminated:
        data.push_back('\0');
        break;
    case ReplyShape::Malformed:
        data = kMalformedXML;
        break;
    default:
        break;
    }
    // The list shape has no effect on XML and stays pending for the next listing; all others are
    // used up here.
    if (m_nextReply != ReplyShape::SecondItemNotARecord)
        m_nextReply = ReplyShape::Normal;
    reply.setParam(keyXMLData, AppleEventDescriptor::fromText(data, ae::typeUTF8Text));
}

void StandInService::editProject(const AppleEvent& event, AppleEvent& reply)
{
    OSStatus status = status::noErr;
    StandInProject* project = projectFor(event, status);
    const AppleEventDescriptor* xml = event.param(keyXMLData, ae::typeUTF8Text);
    // The checks run from the project to the content to its form, and the first that fails decides
    // the error. The new content stays in memory as unsaved edits until a save or close writes it.
    if (!project)
        fail(reply, status, "The project is not open.");
    else if (!xml)
        fail(reply, status::paramErr, "No new content for the project.");
    else if (platform::Outcome replaced = project->replaceContents(xml->stringValue()); !replaced)
        fail(reply, status::errAECorruptData, replaced.failure().text());
}

void StandInService::handleProjectEvent(const AppleEvent& event, AppleEvent& reply)
{
    OSStatus status = status::noErr;
    StandInProject* project = projectFor(event, status);
    // This comes before the event ID is looked at, so even an unknown event of this class is
    // answered with "not open" when no project is found.
    if (!project) {
        fail(reply, status, "The project is not open.");
        return;
    }
    const AppleEventDescriptor* item = event.param(keyItemUUID, ae::typeUTF8Text);
    switch (event.eventID()) {
    case kSaveProject:
        if (platform::Outcome saved = project->save(); !saved)
            fail(reply, status::ioErr, saved.failure().text());
        break;
    case kCloseProject: {
        const AppleEventDescriptor* discard = event.param(keyDiscardChanges, ae::typeSInt32);
        // Only a value of 1 discards the edits. With 0, as StandInClient::close sends, or with no
        // flag at all, the project is saved first.
        const bool discarding = discard && discard->int32Value() == 1;
        if (platform::Outcome saved = discarding ? platform::Outcome{} : project->save(); !saved) {
            // A failed save leaves the project open, so its edits are not lost.
            fail(reply, status::ioErr, saved.failure().text());
            break;
        }
        // The project pointer is invalid after this call.
        closeProject(*project);
        break;
    }
    case kExportXML:
        replyWithXML(reply, project->xml());
        break;
    case kExportTableOfContents:
        replyWithXML(reply, project->tableOfContents());
        break;
    case kExportItemXML:
    case kOpenItem: {
        // A missing UUID gives paramErr and an unknown one errAENoSuchObject. Without a window,
        // opening an item comes down to making its project frontmost.
        auto sequence = item ? project->sequenceXML(item->stringValue()) : std::nullopt;
        if (!sequence)
            fail(reply, item ? status::errAENoSuchObject : status::paramErr, "No such item.");
        else if (event.eventID() == kExportItemXML)
            replyWithXML(reply, *sequence);
        else
            m_frontmostPath = project->path();
        break;
    }
    case kImportXML: {
        // The import changes the text in memory; the file stays as it is until the project is
        // saved.
        const AppleEventDescriptor* xml = event.param(keyXMLData, ae::typeUTF8Text);
        if (!xml)
            fail(reply, status::paramErr, "No XML to import.");
        else if (platform::Outcome imported = project->importXML(xml->stringValue()); !imported)
            fail(reply, status::errAECorruptData, imported.failure().text());
        break;
    }
    default:
        fail(reply, status::errAEEventNotHandled, "The stand-in does not know this event.");
    }
}

} // namespace standin
