#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

namespace sdbus {
class IConnection;
class IObject;
} // namespace sdbus

namespace uitest {

// The desktop's settings portal on the test's private bus, answering only the colour-scheme
// setting: with ReadOne and Read as a current portal does, or Read alone as an older one does.
class StandInPortal {
public:
    enum class Version { Current, ReadOnly };

    StandInPortal(std::uint32_t colorScheme, Version version = Version::Current);
    ~StandInPortal();

    bool isServing() const { return m_connection != nullptr; }
    // Takes the new choice and tells the desktop's applications, as the portal does.
    void changeColorScheme(std::uint32_t colorScheme);

private:
    std::unique_ptr<sdbus::IConnection> m_connection;
    std::unique_ptr<sdbus::IObject> m_object;
    std::atomic<std::uint32_t> m_colorScheme;
};

} // namespace uitest
