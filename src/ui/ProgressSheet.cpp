/*
 * Shows one sheet for however many change detections are running at a time. beginOperation() hands
 * out a shared operation; startProgress() enters it in the list and opens the sheet if needed, and
 * endProgress() takes it out and closes the sheet once none is left. The list holds weak pointers,
 * so the sheet does not keep an operation alive. Cancelling is only a request to the operations:
 * the sheet stays up until they end.
 */
#include "ui/ProgressSheet.h"

#include "changes/changelist/LastDocumentMemo.h"
#include "platform/text/Format.h"
#include "ui/SheetProgress.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace reelkeep::ui {

ProgressSheet::ProgressSheet(QWidget* mainWindow, LastDocumentMemo& lastDocument, ProjectTitle projectTitle)
    : QDialog(mainWindow), m_lastDocument(lastDocument), m_projectTitle(std::move(projectTitle))
{
    setWindowTitle(QStringLiteral("Reelkeep"));
    setWindowModality(Qt::WindowModal);
    setMinimumWidth(420);

    m_statusText = new QLabel(this);
    m_statusText->setTextFormat(Qt::PlainText);
    m_statusText->setWordWrap(true);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setTextVisible(false);
    m_progressBar->setAccessibleName(QStringLiteral("Progress"));
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    // Keeps the Return key from pressing Cancel.
    m_cancelButton->setAutoDefault(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &ProgressSheet::cancelProgress);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_statusText);
    layout->addWidget(m_progressBar);
    layout->addWidget(buttons);
}

ProgressSheet::~ProgressSheet() = default;

std::shared_ptr<Progress> ProgressSheet::beginOperation() { return std::make_shared<SheetProgress>(*this); }

void ProgressSheet::startProgress(SheetProgress& operation)
{
    std::erase_if(m_running, [](const std::weak_ptr<SheetProgress>& running) { return running.expired(); });
    // weak_from_this() gives a usable pointer only for an object owned by a shared_ptr, as those
    // from beginOperation() are.
    m_running.push_back(operation.weak_from_this());
    m_statusText->setText(
        QString::fromStdString(platform::stringWithFormat("Detecting changes for %@...", m_projectTitle())));
    // When the sheet is already up for another operation, only the text changes; the bar and the
    // Cancel button keep their state.
    if (isVisible())
        return;
    // Busy until the worker knows its number of steps.
    m_progressBar->setRange(0, 0);
    m_cancelButton->setEnabled(true);
    open();
    activateWindow();
}

void ProgressSheet::setDeterminateProgress(double maximum)
{
    m_progressBar->setRange(0, static_cast<int>(maximum));
    m_progressBar->setValue(0);
}

void ProgressSheet::incrementProgressBar()
{
    m_progressBar->setValue(m_progressBar->value() + 1);
    // Paints at once instead of waiting for the event loop to get to it.
    m_progressBar->repaint();
}

void ProgressSheet::updateProgressStatus(const std::string& status)
{
    m_statusText->setText(QString::fromStdString(status));
    m_statusText->repaint();
}

void ProgressSheet::cancelProgress()
{
    // Disabled after one press, and enabled again when the sheet is next opened.
    m_cancelButton->setEnabled(false);
    for (const auto& running : m_running)
        if (auto operation = running.lock())
            operation->cancel();
}

void ProgressSheet::endProgress(SheetProgress& operation)
{
    // Besides the one that ended, this drops operations that are gone or no longer running, so a
    // stale entry cannot hold the sheet open.
    std::erase_if(m_running, [&](const std::weak_ptr<SheetProgress>& running) {
        auto other = running.lock();
        return !other || other.get() == &operation || !other->isRunning();
    });
    m_lastDocument.forgetDocument();
    // Another operation still shows its progress here.
    if (!m_running.empty())
        return;
    if (isVisible()) {
        // A range of 0 to 0 is the busy display; a real range ends it.
        m_progressBar->setRange(0, 1);
        // Calls the base class by name, because this class's own reject() cancels instead of
        // closing.
        QDialog::reject();
    }
}

// True when no operation is left that still wants to go on. With two running and one cancelled it
// is false; with an empty list it is true.
bool ProgressSheet::progressCancelled() const
{
    return std::all_of(m_running.begin(), m_running.end(), [](const std::weak_ptr<SheetProgress>& running) {
        auto operation = running.lock();
        return !operation || !operation->isRunning() || operation->progressCancelled();
    });
}

QString ProgressSheet::statusText() const { return m_statusText->text(); }

// Escape and the window's close button arrive here, so they act like Cancel and do not hide the
// sheet while work goes on.
void ProgressSheet::reject() { cancelProgress(); }

} // namespace reelkeep::ui
