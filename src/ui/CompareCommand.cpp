#include "ui/CompareCommand.h"

#include "foundation/Progress.h"
#include "history/PairComparison.h"
#include "history/VersionRecordSource.h"
#include "platform/files/PathNames.h"
#include "platform/text/Format.h"
#include "ui/ComparisonPage.h"
#include "ui/FWAlert.h"
#include "ui/FWOutlineView.h"
#include "ui/MainThread.h"
#include "ui/Workers.h"

#include <QMenu>
#include <QPointer>

#include <set>

namespace reelkeep::ui {
namespace {

// The numbers of the selected version rows, lowest first.
std::set<int> selectedNumbers(const FWOutlineView& outline)
{
    std::set<int> numbers;
    for (const QTreeWidgetItem* item : outline.selectedItems())
        if (const auto record = FWOutlineView::recordOfItem(item); record && !record->version.empty())
            numbers.insert(std::stoi(record->version));
    return numbers;
}

} // namespace

CompareCommand::CompareCommand(Window window) : m_window(std::move(window))
{
    // Ctrl+click adds a second version to the selection.
    m_window.outline->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_page = new ComparisonPage(*m_window.outline);
}

void CompareCommand::addActionTo(QMenu& menu)
{
    QAction* action = menu.addAction(QStringLiteral("Compare"), [this] { compareSelectedVersions(); });
    QObject::connect(&menu, &QMenu::aboutToShow, action,
                     [this, action] { action->setEnabled(selectedNumbers(*m_window.outline).size() == 2); });
}

void CompareCommand::compareSelectedVersions()
{
    const std::set<int> numbers = selectedNumbers(*m_window.outline);
    if (numbers.size() != 2)
        return;
    const std::string folder = m_window.chosenVersionFolder();
    const int older = *numbers.begin();
    const int newer = *numbers.rbegin();
    const auto olderXml = PairComparison::versionXmlFile(folder, older);
    const auto newerXml = PairComparison::versionXmlFile(folder, newer);
    if (!olderXml || !newerXml) {
        FWAlert::alertSheetWithMessageText(
            "The versions cannot be compared",
            platform::stringWithFormat("Version %i has no XML stored to compare.", olderXml ? newer : older),
            m_window.mainWindow);
        return;
    }
    const std::string title = platform::stringWithFormat("Version %i against version %i of %@", newer, older,
                                                         platform::lastPathComponent(folder));
    std::shared_ptr<Progress> progress = m_window.beginOperation();
    std::shared_ptr<VersionRecordSource> source = m_window.workerSource();
    QPointer<ComparisonPage> page(m_page);
    Workers::start([=] {
        performOnMainThread([progress] { progress->startProgress(); }, true);
        const auto lines = PairComparison::compare(folder, *olderXml, *newerXml, *source, *progress, true);
        performOnMainThread(
            [=] {
                progress->endProgress();
                if (page && lines && !progress->progressCancelled())
                    page->showLines(title, *lines, *newerXml, *olderXml);
            },
            false);
    });
}

} // namespace reelkeep::ui
