/*
 * Builds one check box for each entry of the change-line filter table and ties it to that entry's
 * setting. The loop index also picks the title, so the titles must stay in the table's order. Each
 * box carries its settings key as its object name, which refresh() uses to read the setting back.
 */
#include "ui/FilteringPane.h"

#include "history/ChangeLineFilter.h"
#include "ui/FilterTitles.h"
#include "ui/SettingsBinding.h"

#include <QCheckBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace reelkeep::ui {

FilteringPane::FilteringPane(Settings& settings, std::function<void()> prefsFilterChanged, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Hide these changes in the version list:"), this));
    const auto& kinds = changeLineFilterKinds();
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        auto* box = new QCheckBox(filterTitle(index), this);
        box->setObjectName(
            QString::fromLatin1(kinds[index].key.data(), static_cast<qsizetype>(kinds[index].key.size())));
        SettingsBinding::bindCheckBox(settings, box, kinds[index].key.data(), 0, prefsFilterChanged);
        layout->addWidget(box);
        m_boxes.push_back(box);
    }
    layout->addStretch(1);
}

void FilteringPane::refresh(const Settings& settings)
{
    for (QCheckBox* box : m_boxes) {
        // Without the blocker, a box whose state changes here would emit its signals as if the
        // user had clicked it.
        const QSignalBlocker quiet(box);
        box->setChecked(SettingsBinding::integerSetting(settings, box->objectName().toLatin1().constData(), 0) == 1);
    }
}

} // namespace reelkeep::ui
