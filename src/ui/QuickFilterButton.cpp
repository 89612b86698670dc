/*
 * Offers the change filters as a checkable menu on a button, with the settings as the only store.
 * Each action carries its settings key as object name: a toggle writes 1 or 0 under that key and
 * emits filtersChanged, and refresh reads the values back through the same name.
 */
#include "ui/QuickFilterButton.h"

#include "foundation/Settings.h"
#include "history/ChangeLineFilter.h"
#include "ui/FilterTitles.h"
#include "ui/SettingsBinding.h"

#include <QMenu>
#include <QSignalBlocker>

namespace reelkeep::ui {

QuickFilterButton::QuickFilterButton(Settings& settings, QWidget* parent) : QPushButton(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("quickFilters"));
    setText(QStringLiteral("Hide"));
    setToolTip(QStringLiteral("Hide these changes in the version list"));
    setAccessibleName(QStringLiteral("Hide changes"));
    setAccessibleDescription(QStringLiteral("The filters of Preferences, switched from here"));
    auto* menu = new QMenu(this);
    const auto& kinds = changeLineFilterKinds();
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        QAction* action = menu->addAction(filterTitle(index));
        action->setCheckable(true);
        // The lambda below keeps this pointer, not a copy, so the key's characters must outlive
        // the menu.
        const char* key = kinds[index].key.data();
        action->setObjectName(QString::fromLatin1(key));
        connect(action, &QAction::toggled, this, [this, key](bool on) {
            m_settings.setValue(key, on ? 1 : 0);
            emit filtersChanged();
        });
    }
    connect(menu, &QMenu::aboutToShow, this, &QuickFilterButton::refresh);
    setMenu(menu);
    // Has to come after setMenu, because refresh finds the actions through menu().
    refresh();
}

void QuickFilterButton::refresh()
{
    for (QAction* action : menu()->actions()) {
        // Without the blocker setChecked would emit toggled, writing the setting back and
        // announcing a filter change nobody made.
        const QSignalBlocker quiet(action);
        action->setChecked(
            SettingsBinding::integerSetting(m_settings, action->objectName().toLatin1().constData(), 0) == 1);
    }
}

} // namespace reelkeep::ui
