/*
 * Serves one settings value over the session bus to clients that call Read or ReadOne. The
 * constructor registers the object, claims the name and starts the event loop on a thread of its
 * own; a bus error on the way leaves both pointers null, which isServing() reports. The value is
 * atomic because that thread reads it while changeColorScheme() writes it.
 */
#include "StandInPortal.h"

#include <sdbus-c++/sdbus-c++.h>

#include <string>

namespace uitest {
namespace {
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
} // namespace

StandInPortal::StandInPortal(std::uint32_t colorScheme, Version version) : m_colorScheme(colorScheme)
{
    try {
        m_connection = sdbus::createSessionBusConnection();
        m_object = sdbus::createObject(*m_connection, "/org/freedesktop/portal/desktop");
        auto value = [this](const std::string& nameSpace, const std::string& key) {
            if (nameSpace != "org.freedesktop.appearance" || key != "color-scheme")
                throw sdbus::Error("org.freedesktop.portal.Error.NotFound", "Requested setting not found");
            return sdbus::Variant(m_colorScheme.load());
        };
        if (version == Version::Current)
            m_object->registerMethod("ReadOne").onInterface(kSettings).implementedAs(value);
        // Read wraps the value in a second variant.
        m_object->registerMethod("Read").onInterface(kSettings).implementedAs(
            [value](const std::string& nameSpace, const std::string& key) {
                return sdbus::Variant(value(nameSpace, key));
            });
        m_object->registerSignal("SettingChanged")
            .onInterface(kSettings)
            .withParameters<std::string, std::string, sdbus::Variant>();
        m_object->finishRegistration();
        // Claimed only once the object is registered, so a client that sees the name also finds
        // its methods.
        m_connection->requestName("org.freedesktop.portal.Desktop");
        m_connection->enterEventLoopAsync();
    } catch (const sdbus::Error&) {
        m_object.reset();
        m_connection.reset();
    }
}

StandInPortal::~StandInPortal()
{
    if (m_connection)
        m_connection->leaveEventLoop();
    // The object leaves the bus before its connection closes.
    m_object.reset();
}

void StandInPortal::changeColorScheme(std::uint32_t colorScheme)
{
    // Stored before the signal goes out: a client that reads again on the signal gets the new
    // value. Needs a serving portal, as m_object is null otherwise.
    m_colorScheme = colorScheme;
    m_object->emitSignal("SettingChanged")
        .onInterface(kSettings)
        .withArguments(std::string("org.freedesktop.appearance"), std::string("color-scheme"),
                       sdbus::Variant(colorScheme));
}

} // namespace uitest
