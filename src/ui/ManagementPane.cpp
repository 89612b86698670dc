/*
 * Builds the form for the retention settings, binding its controls to keys in Settings and greying
 * out the form when automatic management is off. The constructor does the work in a fixed order:
 * create the controls, bind them, lay them out, then collect in m_managed those that follow the
 * master check box. The two small factories serve the creation step, and label() also records its
 * result in m_labels, which is copied into m_managed near the end.
 */
#include "ui/ManagementPane.h"

#include "foundation/Settings.h"
#include "ui/SettingsBinding.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace reelkeep::ui {

// Keeps a reference to the settings, so they have to outlive the pane: the removal-type handler
// writes through it on later clicks.
ManagementPane::ManagementPane(Settings& settings, QWidget* parent) : QWidget(parent), m_settings(settings)
{
    m_enabled = new QCheckBox(QStringLiteral("Manage backups automatically"), this);
    m_enabled->setObjectName(QStringLiteral("prefsManagementEnabled"));

    // Plain local pointers are enough from here on. The pane is the parent and deletes these
    // controls, and later code reaches them through m_managed.
    auto* minLimitSet = new QCheckBox(QStringLiteral("Leave projects alone with"), this);
    QSpinBox* minLimit = numberField(9999, QStringLiteral("Fewest versions managed"));
    minLimitSet->setObjectName(QStringLiteral("prefsManagementMinLimitSet"));
    minLimit->setObjectName(QStringLiteral("prefsManagementMinLimit"));
    QLabel* minLimitText = label(QStringLiteral("versions or fewer"));

    QLabel* currentText1 = label(QStringLiteral("Versions from the last"));
    QSpinBox* currentVal = numberField(999, QStringLiteral("Days of current versions"));
    currentVal->setObjectName(QStringLiteral("prefsManagementCurrentVal"));
    QLabel* currentText2 = label(QStringLiteral("days before the newest are current"));
    auto* currentLimitSet = new QCheckBox(QStringLiteral("Keep at most"), this);
    QSpinBox* currentLimit = numberField(9999, QStringLiteral("Most current versions kept"));
    currentLimitSet->setObjectName(QStringLiteral("prefsManagementCurrentLimitSet"));
    currentLimit->setObjectName(QStringLiteral("prefsManagementCurrentLimit"));
    QLabel* currentLimitText = label(QStringLiteral("current versions"));

    QLabel* oldText1 = label(QStringLiteral("Of older versions keep"));
    QSpinBox* oldVal = numberField(999, QStringLiteral("Older versions kept per period"));
    oldVal->setObjectName(QStringLiteral("prefsManagementOldVal"));
    QLabel* oldText2 = label(QStringLiteral("per"));
    auto* oldType = new QComboBox(this);
    oldType->addItems({QStringLiteral("day"), QStringLiteral("week"), QStringLiteral("month")});
    oldType->setAccessibleName(QStringLiteral("Period"));
    oldType->setObjectName(QStringLiteral("prefsManagementOldType"));
    auto* oldLimitSet = new QCheckBox(QStringLiteral("Keep at most"), this);
    QSpinBox* oldLimit = numberField(9999, QStringLiteral("Most older versions kept"));
    oldLimitSet->setObjectName(QStringLiteral("prefsManagementOldLimitSet"));
    oldLimit->setObjectName(QStringLiteral("prefsManagementOldLimit"));
    QLabel* oldLimitText = label(QStringLiteral("older versions"));

    auto* deleteSet = new QCheckBox(QStringLiteral("Remove older versions after"), this);
    QSpinBox* deleteVal = numberField(9999, QStringLiteral("Days before older versions are removed"));
    deleteSet->setObjectName(QStringLiteral("prefsManagementDeleteSet"));
    deleteVal->setObjectName(QStringLiteral("prefsManagementDeleteVal"));
    QLabel* deleteText = label(QStringLiteral("days"));

    auto* toTrash = new QRadioButton(QStringLiteral("Move removed versions to the Trash"), this);
    auto* toDelete = new QRadioButton(QStringLiteral("Delete removed versions"), this);
    // The two cells of the removal-type matrix.
    toTrash->setObjectName(QStringLiteral("prefsManagementRemovalType0"));
    toDelete->setObjectName(QStringLiteral("prefsManagementRemovalType1"));
    // The button ids are the numbers stored under "removalType". When the setting is read back, 1
    // checks the delete button and any other number, say 2, checks the Trash button.
    m_removalType = new QButtonGroup(this);
    m_removalType->addButton(toTrash, 0);
    m_removalType->addButton(toDelete, 1);

    // The callback reads m_enabled, so the check box must exist by now. While the bindings are set
    // up m_managed is still empty and the callback would change nothing, which is why the
    // constructor calls the same method once more at its end.
    SettingsBinding::bindCheckBox(settings, m_enabled, "manageBackups", 1,
                                  [this] { enableDisableManagementDialogControls(); });
    SettingsBinding::bindCheckBox(settings, minLimitSet, "backupManagementMinLimitSet", 1);
    SettingsBinding::bindSpinBox(settings, minLimit, "backupManagementMinLimit", 25);
    SettingsBinding::bindSpinBox(settings, currentVal, "currentDayCount", 3);
    SettingsBinding::bindCheckBox(settings, currentLimitSet, "currentBackupLimitSet", 0);
    SettingsBinding::bindSpinBox(settings, currentLimit, "currentBackupLimit", 30);
    SettingsBinding::bindSpinBox(settings, oldVal, "oldBackupCount", 1);
    SettingsBinding::bindComboBox(settings, oldType, "oldBackupType", 0);
    SettingsBinding::bindCheckBox(settings, oldLimitSet, "oldBackupLimitSet", 1);
    SettingsBinding::bindSpinBox(settings, oldLimit, "oldBackupLimit", 30);
    SettingsBinding::bindCheckBox(settings, deleteSet, "deleteBackupSet", 1);
    SettingsBinding::bindSpinBox(settings, deleteVal, "deleteBackupCount", 90);
    (SettingsBinding::integerSetting(settings, "removalType", 0) == 1 ? toDelete : toTrash)->setChecked(true);
    // idClicked reports clicks by the user, not setChecked(), so showing the stored choice above
    // does not write it back.
    connect(m_removalType, &QButtonGroup::idClicked, this, [this](int id) { m_settings.setValue("removalType", id); });

    auto* grid = new QGridLayout;
    int row = 0;
    // Fills one row from column 0 and then moves on, so after a call the row just filled is row -
    // 1.
    const auto addRow = [&](std::initializer_list<QWidget*> widgets) {
        int column = 0;
        for (QWidget* widget : widgets)
            grid->addWidget(widget, row, column++);
        ++row;
    };
    addRow({minLimitSet, minLimit, minLimitText});
    addRow({currentText1, currentVal, currentText2});
    addRow({currentLimitSet, currentLimit, currentLimitText});
    addRow({oldText1, oldVal});
    // The third cell of this row holds two widgets and so needs a layout of its own. Four rows
    // have been added by now, row is 4, and the layout goes into row 3, column 2.
    auto* period = new QHBoxLayout;
    period->addWidget(oldText2);
    period->addWidget(oldType);
    period->addStretch(1);
    grid->addLayout(period, row - 1, 2);
    addRow({oldLimitSet, oldLimit, oldLimitText});
    addRow({deleteSet, deleteVal, deleteText});
    // Column 3 holds no widget. It takes the spare width, so the fields stay next to their words.
    grid->setColumnStretch(3, 1);
    // A new control must be listed here to follow the master switch. The switch itself stays out,
    // since once disabled it could not be turned on again.
    m_managed.insert(m_managed.end(), {minLimitSet, minLimit, currentVal, currentLimitSet, currentLimit, oldVal,
                                       oldType, oldLimitSet, oldLimit, deleteSet, deleteVal, toTrash, toDelete});
    // This copies the labels made so far; one created after this point would not be greyed out
    // with the rest.
    m_managed.insert(m_managed.end(), m_labels.begin(), m_labels.end());

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_enabled);
    layout->addLayout(grid);
    layout->addWidget(toTrash);
    layout->addWidget(toDelete);
    layout->addStretch(1);
    // Sets the first enabled state, now that the check box is bound and m_managed is complete.
    enableDisableManagementDialogControls();
}

// Labels that should follow the master switch have to be made here, as a bare QLabel would not
// enter m_labels.
QLabel* ManagementPane::label(const QString& text)
{
    auto* label = new QLabel(text, this);
    m_labels.push_back(label);
    return label;
}

// Zero is accepted in each of these fields. The range must be set before a value is bound, because
// a new QSpinBox stops at 99 and would cut a stored 250 down to that.
QSpinBox* ManagementPane::numberField(int maximum, const QString& name)
{
    auto* field = new QSpinBox(this);
    // The words around the field are labels of their own: a screen reader needs its name.
    field->setAccessibleName(name);
    field->setRange(0, maximum);
    return field;
}

// Only the enabled state changes. Ticks and numbers stay as they are, so turning management off
// and on again brings back the same form.
void ManagementPane::enableDisableManagementDialogControls()
{
    // Disabled labels take the palette's disabled text colour.
    const bool enabled = m_enabled->checkState() == Qt::Checked;
    for (QWidget* control : m_managed)
        control->setEnabled(enabled);
}

} // namespace reelkeep::ui
