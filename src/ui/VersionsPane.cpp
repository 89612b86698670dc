/*
 * Lists a project's versions with their change lines and lets the user search, filter, open and
 * reveal them. New versions, search results and filter changes are stored first and then all pass
 * through reloadOutline, which rebuilds the whole tree from that state. Work that may block, such
 * as searching or starting another application, runs on Workers with copies of its data. Search
 * results return to the main thread, where they are used only while the pane exists and their
 * ticket is current.
 */
#include "ui/VersionsPane.h"

#include "app/OpenedVersionCopy.h"
#include "foundation/Settings.h"
#include "history/VersionSummary.h"
#include "history/ChangeLineFilter.h"
#include "history/VersionOutline.h"
#include "history/VersionMarks.h"
#include "history/VersionSearch.h"
#include "platform/text/Format.h"
#include "platform/desktop/Workspace.h"
#include "support/FWLog.h"
#include "ui/CellRoles.h"
#include "ui/DisplayDate.h"
#include "ui/FWAlert.h"
#include "ui/FWOutlineView.h"
#include "ui/MainThread.h"
#include "ui/QuickFilterButton.h"
#include "ui/ReelkeepImages.h"
#include "ui/VersionOutlineCell.h"
#include "ui/VersionPictures.h"
#include "ui/Workers.h"

#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QVBoxLayout>

namespace reelkeep::ui {

namespace {
constexpr const char* kFinalCutPro = "com.apple.FinalCutPro";
constexpr const char* kTextEdit = "com.apple.TextEdit";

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

// Opening a version can wait for the application to come up: never on the main thread. Without a
// text editor registered under that identifier, the user's own editor for the file.
void openInTextEditor(const std::string& file)
{
    Workers::start([file] {
        // The second call is tried only when the first fails, and the alert appears only when both
        // have failed.
        if (!platform::Workspace::openFiles({file}, kTextEdit) && !platform::Workspace::openFile(file))
            FWAlert::alertSheetWithMessageText(
                "Unable to open version",
                platform::stringWithFormat(
                    "No application could open the file %@. Choose one for text files in your desktop's settings.",
                    file),
                nullptr);
    });
}

// The editor gets a copy of the version: a save there must not change the stored history.
void openCopyInEditor(const std::string& file)
{
    Workers::start([file] {
        // The copy is made on the worker too; when it fails, nothing is opened, so the stored file
        // is never handed over in its place.
        const platform::Result<std::string> copy = OpenedVersionCopy::copyForOpening(file);
        if (!copy) {
            FWLog::appendLog("Unable to open version: %@", copy.failure().text());
            FWAlert::alertSheetWithMessageText(
                "Unable to open version",
                platform::stringWithFormat("Please check permissions for the folder %@.",
                                           OpenedVersionCopy::openedVersionsFolder().value_or("")),
                nullptr);
            return;
        }
        platform::Workspace::openFiles({*copy}, kFinalCutPro);
    });
}
} // namespace

// The search object is shared because a worker may still hold it after the pane is gone.
VersionsPane::VersionsPane(Settings& settings, QWidget* parent)
    : QWidget(parent), m_settings(settings), m_search(std::make_shared<VersionSearch>())
{
    m_versionFilePopup = new QComboBox(this);
    m_versionFilePopup->setObjectName(QStringLiteral("versionFilePopup"));
    m_versionFilePopup->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_versionFilePopup->setMinimumWidth(240);
    m_versionFilePopup->setIconSize(QSize(16, 16));
    m_versionFilePopup->setAccessibleName(QStringLiteral("Project"));
    m_versionFilePopup->setAccessibleDescription(QStringLiteral("The backed-up project whose versions are listed"));
    // The activated signal comes from the user's choice, not from setCurrentIndex, so filling the
    // popup does not call projectChosen.
    connect(m_versionFilePopup, &QComboBox::activated, this, &VersionsPane::projectChosen);

    m_versionOutlineView = new FWOutlineView(this);
    m_versionOutlineView->setObjectName(QStringLiteral("versionOutlineView"));
    m_versionOutlineView->setHeaderHidden(true);
    m_versionOutlineView->setHeaderLabels({QStringLiteral("Versions")});
    m_versionOutlineView->setAccessibleName(QStringLiteral("Versions"));
    m_versionOutlineView->setAccessibleDescription(
        QStringLiteral("The project's versions, newest first, each with what changed"));
    m_versionOutlineView->setIconSize(QSize(32, 32));
    // Records, wrapped lines and pictures differ in height, so the view must ask for each row's
    // size.
    m_versionOutlineView->setUniformRowHeights(false);
    m_versionOutlineView->setWordWrap(true);
    m_versionOutlineView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A double click opens the version, so it must not also fold the row.
    m_versionOutlineView->setExpandsOnDoubleClick(false);
    m_versionOutlineView->setMouseTracking(false);
    auto* cell = new VersionOutlineCell(m_versionOutlineView);
    m_versionOutlineView->setItemDelegate(cell);
    connect(cell, &VersionOutlineCell::generateXMLClicked, this, [this](const QModelIndex& line) {
        // The line becomes current before the signal goes out, so that selectedMissingXMLRecord
        // finds it when the receiver asks which version is meant.
        m_versionOutlineView->setCurrentIndex(line);
        emit generateXMLRequested();
    });
    // A double click or Enter, as the desktop's item views have it.
    connect(m_versionOutlineView, &QAbstractItemView::activated, this, &VersionsPane::outlineViewDoubleClick);
    // Wrapped lines are measured again in the new width.
    connect(m_versionOutlineView->header(), &QHeaderView::sectionResized, m_versionOutlineView,
            [this] { m_versionOutlineView->doItemsLayout(); });

    m_outlineMenu = new QMenu(this);
    m_outlineMenu->addAction(QStringLiteral("Open in Final Cut Pro"), this, &VersionsPane::outlineViewDoubleClick);
    m_outlineMenu->addAction(QStringLiteral("Reveal in File Manager"), this, &VersionsPane::revealInFinder);
    m_outlineMenu->addAction(QStringLiteral("Open in Text Editor"), this, &VersionsPane::sendToTextEdit);
    m_versionOutlineView->setContextMenu(m_outlineMenu);
    // Must exist before the first reload, since addRecordRow hands each new row to it.
    m_pictures = new VersionPictures(*m_versionOutlineView, m_settings, this);

    auto* chooser = new QHBoxLayout;
    auto* chooserLabel = new QLabel(QStringLiteral("Project:"), this);
    chooserLabel->setBuddy(m_versionFilePopup);
    chooser->addWidget(chooserLabel);
    chooser->addWidget(m_versionFilePopup);
    chooser->addStretch(1);
    m_quickFilters = new QuickFilterButton(m_settings, this);
    connect(m_quickFilters, &QuickFilterButton::filtersChanged, this, [this] {
        // The filters are read from the settings again during the reload, so the versions need not
        // be set anew.
        reloadOutline();
        emit filtersChanged();
    });
    chooser->addWidget(m_quickFilters);
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("outlineStatus"));
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setForegroundRole(QPalette::PlaceholderText);
    m_statusLabel->hide();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(chooser);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_versionOutlineView, 1);
}

std::vector<QWidget*> VersionsPane::controlsInReadingOrder() const
{
    // Follows the layout from the chooser line down to the list, in the form that TabOrder takes
    // for the controls below a toolbar.
    return {m_versionFilePopup, m_quickFilters, m_versionOutlineView};
}

// Ends a search that may still be running; its worker keeps the shared search object alive and
// finds its QPointer to the pane null.
VersionsPane::~VersionsPane() { m_search->end(); }

bool VersionsPane::populateVersionFiles(const std::string& storageRoot, const std::string& lastProject)
{
    m_versionFilePopup->clear();
    const QDir root(QString::fromStdString(storageRoot));
    for (const QString& name : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString folder = root.filePath(name);
        if (!holdsVersionFile(QDir(folder)))
            continue;
        // The full folder path travels as the item's data, since the visible name alone does not
        // say where the project is stored.
        m_versionFilePopup->addItem(ReelkeepImages::projectFileIcon(), name, folder);
        // Compared as whole paths, so lastProject must be written the way QDir::filePath builds
        // it. If none matches, the popup stays on the first project added.
        if (folder.toStdString() == lastProject)
            m_versionFilePopup->setCurrentIndex(m_versionFilePopup->count() - 1);
    }
    return m_versionFilePopup->count() > 0;
}

std::string VersionsPane::chosenVersionFolder() const
{
    // An empty popup has index -1 and gives an empty path.
    return m_versionFilePopup->currentIndex() < 0 ? std::string()
                                                  : m_versionFilePopup->currentData().toString().toStdString();
}

std::string VersionsPane::chosenProjectTitle() const { return m_versionFilePopup->currentText().toStdString(); }

void VersionsPane::updateVersionArray(const std::vector<VersionRecord>& versions)
{
    // The marks are taken for the folder chosen at this moment, so the popup must already show the
    // project these versions belong to.
    m_versionArray = VersionMarks::withMarks(versions, chosenVersionFolder());
    reloadOutline();
}

void VersionsPane::updateVersionSearchArray(std::optional<std::vector<VersionRecord>> results)
{
    // No value means that no search is active; an empty vector is a search that found nothing. The
    // two must stay distinct for the list and the status text.
    m_versionSearchArray = std::move(results);
    reloadOutline();
}

void VersionsPane::search(const QString& text)
{
    // Kept for the status text, which reloadOutline builds later when the results arrive.
    m_searchText = text;
    if (text.isEmpty()) {
        // Ended before the list is restored, so that a worker still searching cannot put its
        // results over the full list.
        m_search->end();
        updateVersionSearchArray(std::nullopt);
        return;
    }
    const VersionSearch::Ticket ticket = m_search->start();
    QPointer<VersionsPane> pane(this);
    // The text and the versions are copied, so the worker never reads the pane's members while the
    // main thread changes them.
    Workers::start([pane, search = m_search, ticket, text = text.toStdString(), versions = m_versionArray] {
        auto results = search->beginSearch(ticket, text, versions);
        if (!results)
            return;
        performOnMainThread(
            [pane, search, ticket, results = std::move(*results)]() mutable {
                // Checked here and not on the worker: the pane lives on the main thread and cannot
                // vanish between the test and the call. If the user typed "a" and then "ab", late
                // results for "a" fail the ticket test and are dropped.
                if (pane && search->isCurrent(ticket))
                    pane->updateVersionSearchArray(std::move(results));
            },
            false);
    });
}

void VersionsPane::reloadOutline()
{
    // Missing settings count as an empty dictionary, so the filter is still built.
    const ChangeLineFilter filter =
        ChangeLineFilter::fromSettings(m_settings.dictionary().value_or(platform::PlistDictionary{}));
    // Items, selection and picture rows go with the old tree, so no item pointer may be kept
    // across a reload. Whether a picture was open is read back from the settings as its row is
    // added.
    m_versionOutlineView->clear();
    for (const VersionRecord& record : shownVersions(m_versionArray, m_versionSearchArray, filter))
        addRecordRow(record);
    // Comes after the rows are in, as it expands only the items that exist when it is called.
    m_versionOutlineView->expandAll();
    const QString status = QString::fromStdString(
        outlineStatusText(m_versionArray, m_versionSearchArray, m_searchText.toStdString(), filter));
    m_statusLabel->setText(status);
    m_statusLabel->setAccessibleName(status);
    m_statusLabel->setVisible(!status.isEmpty());
}

void VersionsPane::addRecordRow(const VersionRecord& record)
{
    auto* row = new QTreeWidgetItem(m_versionOutlineView);
    row->setText(0, QString::fromStdString(platform::stringWithFormat("Version %@", record.version)));
    QFont title = m_versionOutlineView->font();
    title.setBold(true);
    title.setPointSizeF(title.pointSizeF() + 0.5);
    row->setFont(0, title);
    row->setIcon(0, record.isXML() ? ReelkeepImages::imageNamed(QStringLiteral("fcp_xml"))
                                   : ReelkeepImages::projectFileIcon());
    const std::string summary = versionSummary(record.changelist);
    QString subtitle = QStringLiteral("%1   %2").arg(displayDate(record.date), QString::fromStdString(record.size));
    if (!summary.empty())
        subtitle += QStringLiteral("   ") + QString::fromStdString(summary);
    row->setData(0, SubtitleRole, subtitle);
    // The runs of three spaces that separate date, size and summary are for the eye; simplified
    // turns them into single ones for screen readers.
    row->setData(0, Qt::AccessibleDescriptionRole, subtitle.simplified());
    // This value is what makes VersionOutlineCell treat the row as a record; change lines must not
    // carry it.
    row->setData(0, VersionRecordRole, QVariant::fromValue(record));
    for (const std::string& line : record.changelist) {
        // The text goes in unchanged, because isMissingXMLLine and the matching of clicked clips
        // both compare it literally.
        auto* child = new QTreeWidgetItem(row, QStringList{QString::fromStdString(line)});
        child->setIcon(0, ReelkeepImages::changeLineIcon(line));
        child->setFlags(child->flags() & ~Qt::ItemIsEditable);
    }
    // Given the full array, not the shown versions, so a picture is compared with the right older
    // version even when a search or filter hides that one. Called after the lines are in, it
    // places its row above them.
    m_pictures->addPictureRow(row, record, chosenVersionFolder(), m_versionArray);
}

void VersionsPane::outlineViewDoubleClick()
{
    // Serves the double click, Enter and the menu alike; without a selected record nothing
    // happens.
    if (auto record = m_versionOutlineView->selectedRecord())
        openCopyInEditor(record->file);
}

void VersionsPane::revealInFinder()
{
    const auto record = m_versionOutlineView->selectedRecord();
    // The file manager may take its time to answer the bus.
    if (record && !record->file.empty())
        Workers::start([file = record->file] { (void)platform::Workspace::selectFile(file); });
}

void VersionsPane::sendToTextEdit()
{
    const auto record = m_versionOutlineView->selectedRecord();
    if (record && !record->file.empty())
        openInTextEditor(record->file);
}

std::optional<VersionRecord> VersionsPane::selectedMissingXMLRecord() const
{
    const QList<QTreeWidgetItem*> selected = m_versionOutlineView->selectedItems();
    // Uses the same test as the delegate, so a record is returned exactly for lines drawn with the
    // Generate XML control.
    if (selected.isEmpty() || !VersionOutlineCell::isMissingXMLLine(selected.first()->text(0)))
        return std::nullopt;
    // The selected item is a change line; the record is stored on the version item above it.
    return FWOutlineView::recordOfItem(selected.first()->parent());
}

} // namespace reelkeep::ui
