#pragma once

#include "platform/codes/Failure.h"
#include "platform/events/AppleEvent.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace sdbus {
class IConnection;
class IObject;
} // namespace sdbus

namespace platform {

// The receiving end of AppleEventTransport: owns an application's bus name and hands every event
// sent to it to one handler, one at a time, on the thread that runs it.
class AppleEventReceiver {
public:
    // Fills the reply (an 'errn' parameter for a failure); an exception becomes errAEEventFailed.
    using Handler = std::function<void(const AppleEvent& event, AppleEvent& reply)>;

    // Claims the bus name; a failure with the bus's reason (its path is the name) when another
    // process owns it already or there is no session bus.
    static Result<std::unique_ptr<AppleEventReceiver>> claim(const std::string& busName, Handler handler);
    ~AppleEventReceiver();
    AppleEventReceiver(const AppleEventReceiver&) = delete;
    AppleEventReceiver& operator=(const AppleEventReceiver&) = delete;

    // Answers events until stop() is called (also from within the handler) or the bus goes away;
    // false when the bus went away.
    bool run();
    void stop();

private:
    AppleEventReceiver(std::unique_ptr<sdbus::IConnection> connection, Handler handler);

    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IObject> m_object;
    Handler m_handler;
};

} // namespace platform
