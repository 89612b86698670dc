/*
 * Fills a pop-up with the storage folders that hold version files and shows a project's versions
 * as an expanded two-level tree. Each pop-up item carries its folder path as data, which
 * chosenVersionFolder() later returns. A pick only emits projectChosen; the versions come back in
 * through updateVersionArray(), which keeps a copy and rebuilds the whole tree.
 */
#include "ui/VersionsPane.h"

#include "platform/DateDescription.h"
#include "platform/Format.h"
#include "ui/CellRoles.h"
#include "ui/FWImageSubtitleCell.h"
#include "ui/ReelkeepImages.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace reelkeep::ui {

namespace {
// Looks only at names directly inside the folder and ignores case: "Cut.FCP" counts, a version
// file in a subfolder does not.
bool holdsVersionFile(const QDir& folder)
{
    for (const QString& name : folder.entryList(QDir::Files)) {
        const QString lower = name.toLower();
        if (lower.endsWith(QLatin1String(".fcp")) || lower.endsWith(QLatin1String(".xml")) ||
            lower.endsWith(QLatin1String(".motn")))
            return true;
    }
    return false;
}
} // namespace

VersionsPane::VersionsPane(QWidget* parent) : QWidget(parent)
{
    m_versionFilePopup = new QComboBox(this);
    m_versionFilePopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_versionFilePopup->setMinimumWidth(240);
    // QComboBox sends activated for a user's pick, not for changes made in code, so filling the
    // pop-up and restoring the last project do not emit projectChosen.
    connect(m_versionFilePopup, &QComboBox::activated, this, &VersionsPane::projectChosen);

    m_versionOutlineView = new QTreeWidget(this);
    m_versionOutlineView->setHeaderHidden(true);
    m_versionOutlineView->setIconSize(QSize(32, 32));
    m_versionOutlineView->setItemDelegate(new FWImageSubtitleCell(m_versionOutlineView));
    // With uniform heights the view would give each row the height of the first, although versions
    // and wrapped change lines differ.
    m_versionOutlineView->setUniformRowHeights(false);
    m_versionOutlineView->setWordWrap(true);

    auto* chooser = new QHBoxLayout;
    chooser->addWidget(new QLabel(QStringLiteral("Project:"), this));
    chooser->addWidget(m_versionFilePopup);
    chooser->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooser);
    layout->addWidget(m_versionOutlineView, 1);
}

bool VersionsPane::populateVersionFiles(const std::string& storageRoot, const std::string& lastProject)
{
    m_versionFilePopup->clear();
    const QDir root(QString::fromStdString(storageRoot));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = root.filePath(name);
        if (!holdsVersionFile(QDir(folder)))
            continue;
        m_versionFilePopup->addItem(ReelkeepImages::projectFileIcon(), name, folder);
        // The path text must match exactly. QComboBox makes the first item added to an empty list
        // current, so without a match the first project in name order stays selected.
        if (folder.toStdString() == lastProject)
            m_versionFilePopup->setCurrentIndex(m_versionFilePopup->count() - 1);
    }
    return m_versionFilePopup->count() > 0;
}

std::string VersionsPane::chosenVersionFolder() const
{
    return m_versionFilePopup->currentIndex() < 0 ? std::string()
                                                  : m_versionFilePopup->currentData().toString().toStdString();
}

std::string VersionsPane::chosenProjectTitle() const { return m_versionFilePopup->currentText().toStdString(); }

void VersionsPane::updateVersionArray(const std::vector<VersionRecord>& versions)
{
    m_versionArray = versions;
    m_versionOutlineView->clear();
    for (const VersionRecord& record : versions) {
        // Passing the tree as parent appends the row and gives the tree ownership, so the next
        // clear() deletes it together with its change lines.
        auto* row = new QTreeWidgetItem(m_versionOutlineView);
        row->setText(0, QString::fromStdString(platform::stringWithFormat("Version %@", record.version)));
        QFont bold = m_versionOutlineView->font();
        bold.setBold(true);
        row->setFont(0, bold);
        row->setIcon(0, record.isXML() ? ReelkeepImages::imageNamed(QStringLiteral("fcp_xml"))
                                       : ReelkeepImages::projectFileIcon());
        row->setData(0, SubtitleRole,
                     QString::fromStdString(
                         platform::stringWithFormat("%@   %@", platform::dateDescription(record.date), record.size)));
        for (const std::string& line : record.changelist)
            new QTreeWidgetItem(row, QStringList{QString::fromStdString(line)});
    }
    // New items start collapsed, and expandAll() reaches only rows that exist, so it has to follow
    // the loop.
    m_versionOutlineView->expandAll();
}

} // namespace reelkeep::ui
