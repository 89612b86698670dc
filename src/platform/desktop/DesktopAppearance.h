#pragma once

#include <functional>
#include <memory>

namespace sdbus {
class IProxy;
} // namespace sdbus

namespace platform {

// The desktop's light or dark choice, as the settings portal numbers it.
enum class ColorScheme { NoPreference = 0, PreferDark = 1, PreferLight = 2 };

// The appearance the desktop asks applications for, read from the settings portal on the session
// bus. Without a portal, or with one that does not know the setting, there is no preference.
class DesktopAppearance {
public:
    using Handler = std::function<void(ColorScheme)>;

    static ColorScheme colorScheme();

    // Follows the desktop's later changes of its choice; the handler runs on a thread of the
    // watcher's own until the watcher is destroyed. None when there is no session bus.
    static std::unique_ptr<DesktopAppearance> watchColorScheme(Handler handler);

    ~DesktopAppearance();
    DesktopAppearance(const DesktopAppearance&) = delete;
    DesktopAppearance& operator=(const DesktopAppearance&) = delete;

private:
    DesktopAppearance() = default;
    std::unique_ptr<sdbus::IProxy> m_portal;
};

} // namespace platform
