/*
 * Builds the form for four settings and ties each control to one integer key: the XML limit,
 * duplicate removal, the autosave switch and its interval. The constructor creates the widgets,
 * fills them through load() and then connects the handlers that write user changes back. The two
 * autosave controls also run the autosaveChanged callback after writing. load() can be called
 * again at a later time to refresh the controls, and it does so without setting off those
 * handlers.
 */
#include "ui/PerformancePane.h"

#include "foundation/Settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace reelkeep::ui {

namespace {
// The XML export rule's values, 0 to 7: a project size limit and how many versions are skipped.
const char* const kXmlLimitChoices[] = {
    "Never",
    "Projects under 1 MB, every third version",
    "Projects under 3 MB, every third version",
    "Projects under 5 MB, every other version",
    "Projects under 10 MB, every other version",
    "Projects under 15 MB, every version",
    "Projects under 20 MB, every version",
    "Projects under 30 MB, every version",
};

// Gives the fallback when the settings have no dictionary at all, and otherwise passes it on to
// the platform lookup for that key.
std::int64_t integerSetting(const Settings& settings, const char* key, std::int64_t fallback)
{
    const auto values = settings.dictionary();
    return values ? platform::integerForKey(*values, key, fallback) : fallback;
}
} // namespace

PerformancePane::PerformancePane(Settings& settings, std::function<void()> autosaveChanged, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_autosaveChanged(std::move(autosaveChanged))
{
    // The row number of a choice is the number stored as "xmlLimit", so the order of the choices
    // must follow the values of the rule: row 0 is "Never" and row 5 is "Projects under 15 MB".
    m_xmlLimit = new QComboBox(this);
    for (const char* choice : kXmlLimitChoices)
        m_xmlLimit->addItem(QString::fromLatin1(choice));
    m_removeDuplicates = new QCheckBox(QStringLiteral("Remove a version that is identical to the one before it"), this);
    m_autosaveEnabled = new QCheckBox(QStringLiteral("Save open projects in Final Cut Pro every"), this);
    m_autosaveInterval = new QSpinBox(this);
    m_autosaveInterval->setRange(1, 240);
    m_autosaveInterval->setSuffix(QStringLiteral(" minutes"));
    m_autosaveInterval->setAccessibleName(QStringLiteral("Autosave interval"));
    m_closeButton = new QPushButton(QStringLiteral("Close"), this);
    m_closeButton->setObjectName(QStringLiteral("prefsPerformanceCloseBtn"));
    m_xmlLimit->setObjectName(QStringLiteral("prefsXMLLimit"));
    m_removeDuplicates->setObjectName(QStringLiteral("prefsRemoveDuplicates"));
    m_autosaveEnabled->setObjectName(QStringLiteral("prefsAutosaveEnabled"));
    m_autosaveInterval->setObjectName(QStringLiteral("prefsAutosaveInterval"));
    // Hidden explicitly, so that showing the pane does not bring the button up with the other
    // children. An owner that wants it makes it visible through closeButton().
    m_closeButton->setVisible(false);

    auto* intro = new QLabel(QStringLiteral("Reelkeep copies each saved project and, when asked, its XML, which is "
                                            "what the change lists are made from. Large projects take longer."),
                             this);
    intro->setWordWrap(true);
    auto* exportNote = new QLabel(QStringLiteral("Exported XMEML files on the watch list are stored as their editor "
                                                 "wrote them: XML and autosave apply to Final Cut Pro projects only."),
                                  this);
    exportNote->setObjectName(QStringLiteral("exportFilesNote"));
    exportNote->setWordWrap(true);
    exportNote->setForegroundRole(QPalette::PlaceholderText);
    auto* autosave = new QHBoxLayout;
    autosave->addWidget(m_autosaveEnabled);
    autosave->addWidget(m_autosaveInterval);
    autosave->addStretch(1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Store XML for:"), m_xmlLimit);
    form->addRow(QString(), m_removeDuplicates);
    form->addRow(QStringLiteral("Autosave:"), autosave);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(exportNote);
    layout->addStretch(1);
    layout->addLayout(buttons);

    load();
    // activated fires on a choice by the user, not when code sets the index, so the row shown by
    // load() is not written back.
    connect(m_xmlLimit, &QComboBox::activated, this, [this](int index) { m_settings.setValue("xmlLimit", index); });
    connect(m_removeDuplicates, &QCheckBox::toggled, this,
            [this](bool on) { m_settings.setValue("removeDuplicates", on ? 1 : 0); });
    // The switch is stored before the callback runs, so a callback that reads the settings finds
    // the new state. The callback may be empty, hence the test.
    connect(m_autosaveEnabled, &QCheckBox::toggled, this, [this](bool on) {
        m_settings.setValue("autosaveEnabled", on ? 1 : 0);
        if (m_autosaveChanged)
            m_autosaveChanged();
    });
    // editingFinished comes on Return or when the field loses focus, not on each key. Typing 120
    // therefore stores 120 once, and not 1 and 12 on the way there.
    connect(m_autosaveInterval, &QSpinBox::editingFinished, this, [this] {
        m_settings.setValue("autosaveInterval", m_autosaveInterval->value());
        if (m_autosaveChanged)
            m_autosaveChanged();
    });
    connect(m_closeButton, &QPushButton::clicked, this, &PerformancePane::closeRequested);
}

// The blockers silence the controls until the function returns. Without them a second load() would
// fire toggled, write the values straight back and run the autosave callback.
void PerformancePane::load()
{
    const QSignalBlocker quietLimit(m_xmlLimit);
    const QSignalBlocker quietDuplicates(m_removeDuplicates);
    const QSignalBlocker quietAutosave(m_autosaveEnabled);
    const QSignalBlocker quietInterval(m_autosaveInterval);
    const auto limit = integerSetting(m_settings, "xmlLimit", 5);
    // A stored limit outside 0 to 7 has no row, so 9 or -1 shows row 5, the same as when nothing
    // is stored.
    m_xmlLimit->setCurrentIndex(limit >= 0 && limit <= 7 ? static_cast<int>(limit) : 5);
    m_removeDuplicates->setChecked(integerSetting(m_settings, "removeDuplicates", 1) != 0);
    // The switch counts as on for exactly 1, while duplicate removal above is on for any value but
    // 0. Their fallbacks differ too: autosave starts off, duplicate removal on.
    m_autosaveEnabled->setChecked(integerSetting(m_settings, "autosaveEnabled", 0) == 1);
    // Raises anything below 1 to 1, and the spin box's own range caps the top: a stored 0 shows 1
    // minute and a stored 500 shows 240. The stored value stays as it is until the user edits the
    // field.
    m_autosaveInterval->setValue(
        static_cast<int>(std::max<std::int64_t>(1, integerSetting(m_settings, "autosaveInterval", 15))));
}

} // namespace reelkeep::ui
