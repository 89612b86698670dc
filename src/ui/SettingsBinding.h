#pragma once

#include <cstdint>
#include <functional>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace reelkeep {
class Settings;
}

namespace reelkeep::ui {

// Preference controls bound to one settings key each: they show the stored value (the registered
// default until the user changes it) and store every change at once, as a number. A switch is on
// only for exactly 1, as the background readers take it.
class SettingsBinding {
public:
    using Changed = std::function<void()>;

    static std::int64_t integerSetting(const Settings& settings, const char* key, std::int64_t fallback);
    static void bindCheckBox(Settings& settings, QCheckBox* box, const char* key, std::int64_t fallback,
                             Changed changed = {});
    static void bindSpinBox(Settings& settings, QSpinBox* field, const char* key, std::int64_t fallback);
    static void bindComboBox(Settings& settings, QComboBox* popup, const char* key, std::int64_t fallback);
};

} // namespace reelkeep::ui
