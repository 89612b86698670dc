/*
 * Makes one check box for each entry of changeLineFilterKinds() and binds it to that entry's
 * settings key, passing prefsFilterChanged along. The key is also the box's object name.
 */
#include "ui/FilteringPane.h"

#include "history/ChangeLineFilter.h"
#include "ui/SettingsBinding.h"

#include <QCheckBox>
#include <QLabel>
#include <QVBoxLayout>

namespace reelkeep::ui {

namespace {
// What each filter hides, in the order of the filter table.
const char* const kFilterTitles[] = {
    "In point changes", "Out point changes", "Marker changes",  "Filter, generator and transition changes",
    "Sequence changes", "Clip changes",      "Subclip changes", "Freeze frame changes",
    "Bin changes",      "Multiclip changes",
};
} // namespace

FilteringPane::FilteringPane(Settings& settings, std::function<void()> prefsFilterChanged, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Hide these changes in the version list:"), this));
    const auto& kinds = changeLineFilterKinds();
    for (std::size_t index = 0; index < kinds.size(); ++index) {
        // Titles and kinds are matched by position alone: a kind added or moved in the filter
        // table needs the same change in kFilterTitles, whose ten entries are the limit for this
        // index.
        auto* box = new QCheckBox(QString::fromLatin1(kFilterTitles[index]), this);
        box->setObjectName(
            QString::fromLatin1(kinds[index].key.data(), static_cast<qsizetype>(kinds[index].key.size())));
        // The key's length is not passed on, so the key's text must end in a null character.
        SettingsBinding::bindCheckBox(settings, box, kinds[index].key.data(), 0, prefsFilterChanged);
        layout->addWidget(box);
        m_boxes.push_back(box);
    }
    layout->addStretch(1);
}

} // namespace reelkeep::ui
