#include "platform/desktop/DesktopAppearance.h"

#include <sdbus-c++/sdbus-c++.h>

#include <chrono>
#include <cstdint>

namespace platform {
namespace {

constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
constexpr const char* kSettings = "org.freedesktop.portal.Settings";
constexpr const char* kAppearance = "org.freedesktop.appearance";
constexpr const char* kColorSchemeKey = "color-scheme";
// Read while the application starts: a portal that does not answer soon must not hold the window.
constexpr std::chrono::milliseconds kReadTimeout{1000};

ColorScheme schemeOf(const sdbus::Variant& value)
{
    // The older Read wraps the value in a second variant.
    if (value.containsValueOfType<sdbus::Variant>())
        return schemeOf(value.get<sdbus::Variant>());
    std::int64_t number = 0;
    if (value.containsValueOfType<std::uint32_t>())
        number = value.get<std::uint32_t>();
    else if (value.containsValueOfType<std::int32_t>())
        number = value.get<std::int32_t>();
    if (number == 1)
        return ColorScheme::PreferDark;
    if (number == 2)
        return ColorScheme::PreferLight;
    return ColorScheme::NoPreference;
}

sdbus::Variant readSetting(sdbus::IProxy& portal, const char* method)
{
    sdbus::Variant value;
    portal.callMethod(method)
        .onInterface(kSettings)
        .withTimeout(kReadTimeout)
        .withArguments(std::string(kAppearance), std::string(kColorSchemeKey))
        .storeResultsTo(value);
    return value;
}

} // namespace

ColorScheme DesktopAppearance::colorScheme()
{
    try {
        auto connection = sdbus::createSessionBusConnection();
        auto portal = sdbus::createProxy(*connection, kPortalName, kPortalPath);
        try {
            return schemeOf(readSetting(*portal, "ReadOne"));
        } catch (const sdbus::Error& failure) {
            // Portals before version 2 only have Read.
            if (failure.getName() != "org.freedesktop.DBus.Error.UnknownMethod")
                throw;
            return schemeOf(readSetting(*portal, "Read"));
        }
    } catch (const sdbus::Error&) {
        return ColorScheme::NoPreference;
    }
}

std::unique_ptr<DesktopAppearance> DesktopAppearance::watchColorScheme(Handler handler)
{
    try {
        std::unique_ptr<DesktopAppearance> watcher(new DesktopAppearance());
        watcher->m_portal = sdbus::createProxy(sdbus::createSessionBusConnection(), kPortalName, kPortalPath);
        watcher->m_portal->uponSignal("SettingChanged")
            .onInterface(kSettings)
            .call([handler = std::move(handler)](const std::string& nameSpace, const std::string& key,
                                                 const sdbus::Variant& value) {
                if (nameSpace == kAppearance && key == kColorSchemeKey)
                    handler(schemeOf(value));
            });
        watcher->m_portal->finishRegistration();
        return watcher;
    } catch (const sdbus::Error&) {
        return nullptr;
    }
}

DesktopAppearance::~DesktopAppearance() = default;

} // namespace platform
