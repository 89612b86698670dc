#pragma once

#include <memory>
#include <string>

namespace sdbus {
class IConnection;
class IProxy;
} // namespace sdbus

namespace platform {

// Asks the session bus which well-known names are owned, over one connection kept for the object's
// lifetime so that repeated questions stay cheap.
class SessionBusNames {
public:
    SessionBusNames();
    ~SessionBusNames();
    SessionBusNames(const SessionBusNames&) = delete;
    SessionBusNames& operator=(const SessionBusNames&) = delete;

    // False also when there is no session bus.
    bool hasOwner(const std::string& name);

private:
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IProxy> m_bus;
};

} // namespace platform
