#pragma once

#include "StandInProject.h"

#include "platform/codes/Failure.h"
#include "platform/events/AppleEvent.h"
#include "platform/codes/OSStatus.h"

#include <string>
#include <vector>

namespace standin {

// The stand-in's state and its answers to every event: the open projects, the frontmost one, and
// the shape tests asked for the next reply.
class StandInService {
public:
    // Opens the project, or brings it to the front when it is open already.
    platform::Outcome openProject(const std::string& path);

    void handle(const platform::AppleEvent& event, platform::AppleEvent& reply);
    bool quitRequested() const { return m_quitRequested; }

private:
    enum class ReplyShape { Normal, Slow, Empty, ZeroTerminated, Malformed, SecondItemNotARecord };

    // The project the event names by 'fcpP', or without one the frontmost project; null with the
    // reason in status when there is none.
    StandInProject* projectFor(const platform::AppleEvent& event, platform::OSStatus& status);
    void shapeNextReply(const platform::AppleEvent& event, platform::AppleEvent& reply);
    void openDocuments(const platform::AppleEvent& event, platform::AppleEvent& reply);
    void listProjects(platform::AppleEvent& reply);
    void handleProjectEvent(const platform::AppleEvent& event, platform::AppleEvent& reply);
    void editProject(const platform::AppleEvent& event, platform::AppleEvent& reply);
    void replyWithXML(platform::AppleEvent& reply, const std::string& xml);
    void closeProject(const StandInProject& project);

    std::vector<StandInProject> m_projects;
    std::string m_frontmostPath;
    ReplyShape m_nextReply = ReplyShape::Normal;
    int m_delaySeconds = 0;
    bool m_quitRequested = false;
};

} // namespace standin
