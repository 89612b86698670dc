/*
 * Lets the user pick one of a project's sequences, which a worker fetches while the sheet is open.
 * openForProject clears the old list and starts a load whose callbacks hop to the main thread,
 * where they fill m_sequenceArray and the table. Table rows and array entries share the same
 * order, so chooseSequence can use the row as an index. A choice, a cancel and Escape all end in
 * cancelSequenceDialog, which stops the load, empties the list and tells the owner to redraw.
 */
#include "ui/SequenceDialog.h"

#include "foundation/Progress.h"
#include "ui/MainThread.h"
#include "ui/ReelkeepImages.h"
#include "ui/SequenceLoader.h"
#include "ui/Workers.h"
#include "watch/FWProject.h"
#include "watch/WatchList.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace reelkeep::ui {

SequenceDialog::SequenceDialog(QWidget* mainWindow, WatchList& watchList, std::function<void()> listChanged)
    : QDialog(mainWindow), m_watchList(watchList), m_listChanged(std::move(listChanged))
{
    setWindowTitle(QStringLiteral("Choose Sequence"));
    setWindowModality(Qt::WindowModal);
    resize(480, 360);

    m_heading = new QLabel(this);
    // Plain text keeps a path that contains "<" or "&" from being read as markup.
    m_heading->setTextFormat(Qt::PlainText);
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);
    m_status = new QLabel(this);
    m_status->setTextFormat(Qt::PlainText);
    m_status->setWordWrap(true);
    m_spinner = new QProgressBar(this);
    m_spinner->setRange(0, 1);
    m_spinner->setTextVisible(false);
    m_spinner->setMaximumHeight(8);
    m_spinner->setVisible(false);
    m_spinner->setAccessibleName(QStringLiteral("Reading sequences"));
    m_sequenceTable = new QListWidget(this);
    m_sequenceTable->setObjectName(QStringLiteral("sequenceTableView"));
    m_sequenceTable->setIconSize(QSize(16, 16));
    m_sequenceTable->setAccessibleName(QStringLiteral("Sequences"));
    m_sequenceTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_chooseButton = new QPushButton(QStringLiteral("Choose"), this);
    m_chooseButton->setObjectName(QStringLiteral("sequenceChooseButton"));
    m_chooseButton->setEnabled(false);
    m_chooseButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("sequenceCancelButton"));
    // Without this, Cancel would become the default button while it has the focus, and Enter would
    // trigger it instead of Choose.
    m_cancelButton->setAutoDefault(false);

    connect(m_sequenceTable, &QListWidget::itemSelectionChanged, this,
            [this] { m_chooseButton->setEnabled(!m_sequenceTable->selectedItems().isEmpty()); });
    connect(m_sequenceTable, &QListWidget::itemDoubleClicked, this, &SequenceDialog::chooseSequence);
    connect(m_chooseButton, &QPushButton::clicked, this, &SequenceDialog::chooseSequence);
    connect(m_cancelButton, &QPushButton::clicked, this, &SequenceDialog::cancelSequenceDialog);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    buttons->addButton(m_chooseButton, QDialogButtonBox::AcceptRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_status);
    layout->addWidget(m_spinner);
    layout->addWidget(m_sequenceTable, 1);
    layout->addWidget(buttons);
}

SequenceDialog::~SequenceDialog()
{
    // The worker is not waited for: callbacks that arrive later find their QPointer null and do
    // nothing.
    if (m_load)
        m_load->cancel();
}

void SequenceDialog::openForProject(std::shared_ptr<FWProject> project)
{
    m_project = std::move(project);
    // Emptied before the sheet shows, so the sequences of the project opened before never appear
    // under the new heading.
    m_sequenceArray.reset();
    reloadSequenceTable();
    m_heading->setText(QStringLiteral("Sequences of %1").arg(QString::fromStdString(m_project->projectPath())));
    m_status->clear();
    open();
    activateWindow();

    if (m_load)
        m_load->cancel();
    // Each load gets a new cancel object. The earlier worker still holds its own through its
    // cancelled callback, so replacing the member does not undo the cancel above.
    m_load = std::make_shared<QuietProgress>();
    QPointer<SequenceDialog> dialog(this);
    // Runs work on the main thread if the dialog still exists there. The work is captured by
    // reference, so the call has to wait (true); otherwise the worker could leave this function
    // and destroy it first. Waiting also keeps status, list and finish in order.
    auto onMain = [dialog](auto work) {
        performOnMainThread(
            [dialog, &work] {
                if (dialog)
                    work(*dialog);
            },
            true);
    };
    SequenceLoad load;
    load.status = [onMain](const std::string& status) {
        onMain([&](SequenceDialog& d) { d.updateSequenceStatus(QString::fromStdString(status)); });
    };
    load.spinner = [onMain](bool running) { onMain([&](SequenceDialog& d) { d.setSpinnerRunning(running); }); };
    load.loaded = [onMain](std::vector<SequenceEntry> sequences) {
        onMain([&](SequenceDialog& d) {
            d.m_sequenceArray = std::move(sequences);
            d.reloadSequenceTable();
        });
    };
    // Captures the object itself rather than reading m_load, which the main thread may replace
    // while the worker polls.
    load.cancelled = [cancel = m_load] { return cancel->progressCancelled(); };
    // The path is copied here on the main thread, so the worker never touches m_project.
    Workers::start([path = m_project->projectPath(), load, onMain] {
        loadSequencesForProject(path, load);
        onMain([](SequenceDialog& d) { emit d.loadFinished(); });
    });
}

void SequenceDialog::updateSequenceStatus(const QString& status)
{
    m_status->setText(status);
    // Paints the new text at once instead of at the next pass of the event loop.
    m_status->repaint();
}

void SequenceDialog::chooseSequence()
{
    const int row = m_sequenceTable->currentRow();
    // The row is -1 without a current item, and the array is empty until a load has delivered.
    // With three sequences, rows 0 to 2 pass.
    if (row < 0 || !m_project || !m_sequenceArray || static_cast<std::size_t>(row) >= m_sequenceArray->size())
        return;
    // The project receives the fresh list before one of its UUIDs is selected, and the watch list
    // is saved once both are in place.
    m_project->populateSequences(*m_sequenceArray);
    m_project->selectSequenceWithUUID((*m_sequenceArray)[static_cast<std::size_t>(row)].uuid);
    m_watchList.saveWatchList();
    cancelSequenceDialog();
}

void SequenceDialog::cancelSequenceDialog()
{
    if (m_load)
        m_load->cancel();
    // Must name the base class: this class's reject() calls cancelSequenceDialog, so an
    // unqualified call would recurse without end.
    QDialog::reject();
    // The pop-up no longer shows "Choose Sequence..." but the sequence chosen before.
    if (m_project)
        m_project->selectSequenceWithUUID(m_project->selectedUUID());
    m_sequenceArray.reset();
    reloadSequenceTable();
    if (m_listChanged)
        m_listChanged();
}

QString SequenceDialog::statusText() const { return m_status->text(); }

// The range doubles as the running flag: setSpinnerRunning sets the maximum to 0 while busy and to
// 1 when idle.
bool SequenceDialog::isSpinnerRunning() const { return m_spinner->maximum() == 0; }

void SequenceDialog::reloadSequenceTable()
{
    m_sequenceTable->clear();
    if (m_sequenceArray) {
        const QIcon image = ReelkeepImages::imageNamed(QStringLiteral("sequence"));
        for (const SequenceEntry& sequence : *m_sequenceArray)
            m_sequenceTable->addItem(new QListWidgetItem(image, QString::fromStdString(sequence.name)));
    }
    // New items start unselected, so Choose stays off after a reload until the user picks a row.
    m_chooseButton->setEnabled(!m_sequenceTable->selectedItems().isEmpty());
}

void SequenceDialog::setSpinnerRunning(bool running)
{
    // A range of 0 to 0 makes QProgressBar show its moving busy indicator instead of a share done.
    m_spinner->setRange(0, running ? 0 : 1);
    m_spinner->setVisible(running);
}

} // namespace reelkeep::ui
