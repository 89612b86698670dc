/*
 * Builds the General preferences: a read-only storage path with a folder chooser, and two check
 * boxes that write their settings as soon as they are toggled. The chooser opens without blocking;
 * its finished signal passes the result code and folder to prefsBrowsePanelDidEnd(), which updates
 * the field and the setting together.
 */
#include "ui/GeneralPane.h"

#include "foundation/Settings.h"
#include "support/FWException.h"
#include "ui/SettingsBinding.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reelkeep::ui {

GeneralPane::GeneralPane(Settings& settings, std::function<void()> autoBackupChanged, QWidget* parent)
    : QWidget(parent), m_settings(settings)
{
    m_storagePath = new QLineEdit(this);
    m_storagePath->setObjectName(QStringLiteral("prefsStoragePath"));
    // The path changes only through the chooser, so half-typed text never becomes the storage
    // folder.
    m_storagePath->setReadOnly(true);
    m_storagePath->setAccessibleName(QStringLiteral("Store versions in"));
    const auto values = settings.dictionary();
    // The default path stands in both when the settings cannot be read and when they hold no
    // storagePath.
    m_storagePath->setText(QString::fromStdString(
        values ? platform::stringForKey(*values, "storagePath", defaultStoragePath()) : defaultStoragePath()));
    m_browse = new QPushButton(QStringLiteral("Choose..."), this);
    m_browse->setObjectName(QStringLiteral("prefsStorageBrowse"));
    m_browse->setAccessibleDescription(QStringLiteral("Choose the folder versions are stored in"));
    connect(m_browse, &QPushButton::clicked, this, &GeneralPane::prefsDirectoryBrowse);

    auto* autoBackup = new QCheckBox(QStringLiteral("Back up watched projects whenever they are saved"), this);
    autoBackup->setObjectName(QStringLiteral("prefsAutoBackup"));
    // Missing means on for this key: only 0 turns the watcher off.
    autoBackup->setChecked(SettingsBinding::integerSetting(settings, "autoBackup", 1) != 0);
    // Connected after the initial setChecked, so that filling in the box writes nothing. The
    // setting is stored before the callback runs, so the callback already finds the new value.
    connect(autoBackup, &QCheckBox::toggled, this, [this, autoBackupChanged](bool on) {
        m_settings.setValue("autoBackup", on ? 1 : 0);
        if (autoBackupChanged)
            autoBackupChanged();
    });
    auto* updates = new QCheckBox(QStringLiteral("Check for updates at start"), this);
    updates->setObjectName(QStringLiteral("prefsCheckForUpdates"));
    // As with autoBackup, a missing key counts as on.
    updates->setChecked(SettingsBinding::integerSetting(settings, "SUCheckAtStartup", 1) != 0);
    connect(updates, &QCheckBox::toggled, this, [this](bool on) { m_settings.setValue("SUCheckAtStartup", on); });

    auto* storage = new QHBoxLayout;
    storage->addWidget(m_storagePath, 1);
    storage->addWidget(m_browse);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Store versions in:"), storage);
    form->addRow(QString(), autoBackup);
    form->addRow(QString(), updates);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch(1);
}

void GeneralPane::prefsDirectoryBrowse()
{
    FWException::guard("-[AppController prefsDirectoryBrowse:]", [&] {
        auto* panel = new QFileDialog(window(), QStringLiteral("Choose Storage Folder"), m_storagePath->text());
        // The panel is made anew for each use and deletes itself once closed.
        panel->setAttribute(Qt::WA_DeleteOnClose);
        panel->setFileMode(QFileDialog::Directory);
        panel->setOption(QFileDialog::ShowDirsOnly);
        panel->setWindowModality(Qt::WindowModal);
        connect(panel, &QFileDialog::finished, this, [this, panel](int result) {
            // Read while the panel still exists; an empty selection becomes an empty folder, which
            // the handler ignores.
            const QStringList chosen = panel->selectedFiles();
            prefsBrowsePanelDidEnd(result, chosen.isEmpty() ? QString() : chosen.first());
        });
        // open() returns at once, so nothing after it may count on a chosen folder.
        panel->open();
    });
}

void GeneralPane::prefsBrowsePanelDidEnd(int returnCode, const QString& folder)
{
    FWException::guard("-[AppController prefsBrowsePanelDidEnd:returnCode:contextInfo:]", [&] {
        // Cancelling leaves both the field and the setting as they were.
        if (returnCode != QDialog::Accepted || folder.isEmpty())
            return;
        m_storagePath->setText(folder);
        // Written at once, so that the next background pass stores there.
        m_settings.setValue("storagePath", folder.toStdString());
    });
}

} // namespace reelkeep::ui
