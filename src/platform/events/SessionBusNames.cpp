#include "platform/events/SessionBusNames.h"

#include <sdbus-c++/sdbus-c++.h>

namespace platform {

SessionBusNames::SessionBusNames()
{
    try {
        m_connection = sdbus::createSessionBusConnection();
        m_bus = sdbus::createProxy(*m_connection, "org.freedesktop.DBus", "/org/freedesktop/DBus");
    } catch (const sdbus::Error&) {
        m_bus.reset();
        m_connection.reset();
    }
}

SessionBusNames::~SessionBusNames() = default;

bool SessionBusNames::hasOwner(const std::string& name)
{
    if (!m_bus)
        return false;
    try {
        bool owned = false;
        m_bus->callMethod("NameHasOwner").onInterface("org.freedesktop.DBus").withArguments(name).storeResultsTo(owned);
        return owned;
    } catch (const sdbus::Error&) {
        return false;
    }
}

} // namespace platform
