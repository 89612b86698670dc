/*
 * Connects preference controls to stored settings. Each bind function first shows the stored value
 * and only then connects the signal, so filling in the control does not write the setting back.
 * The handlers keep a reference to the settings, which must outlive the controls.
 */
#include "ui/SettingsBinding.h"

#include "foundation/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

namespace reelkeep::ui {

std::int64_t SettingsBinding::integerSetting(const Settings& settings, const char* key, std::int64_t fallback)
{
    const auto values = settings.dictionary();
    return values ? platform::integerForKey(*values, key, fallback) : fallback;
}

void SettingsBinding::bindCheckBox(Settings& settings, QCheckBox* box, const char* key, std::int64_t fallback,
                                   Changed changed)
{
    // Only exactly 1 counts as on: a stored 2 shows an unchecked box.
    box->setChecked(integerSetting(settings, key, fallback) == 1);
    QObject::connect(box, &QCheckBox::toggled, box, [&settings, key, changed](bool on) {
        settings.setValue(key, on ? 1 : 0);
        if (changed)
            changed();
    });
}

void SettingsBinding::bindSpinBox(Settings& settings, QSpinBox* field, const char* key, std::int64_t fallback)
{
    // QSpinBox clamps to its range, so the range has to be set before binding.
    field->setValue(static_cast<int>(integerSetting(settings, key, fallback)));
    QObject::connect(field, &QSpinBox::valueChanged, field,
                     [&settings, key](int value) { settings.setValue(key, value); });
}

void SettingsBinding::bindComboBox(Settings& settings, QComboBox* popup, const char* key, std::int64_t fallback)
{
    const std::int64_t value = integerSetting(settings, key, fallback);
    // The items must already be in the popup: with three items a stored 2 selects the last, while
    // 3 or -1 falls back to the first.
    popup->setCurrentIndex(value >= 0 && value < popup->count() ? static_cast<int>(value) : 0);
    QObject::connect(popup, &QComboBox::activated, popup,
                     [&settings, key](int index) { settings.setValue(key, index); });
}

} // namespace reelkeep::ui
