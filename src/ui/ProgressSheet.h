#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QLabel;
class QProgressBar;
class QPushButton;

namespace reelkeep {
class LastDocumentMemo;
class Progress;
} // namespace reelkeep

namespace reelkeep::ui {

class SheetProgress;

// The one progress sheet of the main window for long operations on workers (detecting changes,
// generating XML). Each operation gets its own Progress from beginOperation; the sheet stays up
// while any of them runs, and Cancel stops every one of them. Main thread only: workers reach it
// through the main-thread hand-off and wait.
class ProgressSheet final : public QDialog {
    Q_OBJECT
public:
    using ProjectTitle = std::function<std::string()>;

    // projectTitle: the title of the project chosen in the Versions pane.
    ProgressSheet(QWidget* mainWindow, LastDocumentMemo& lastDocument, ProjectTitle projectTitle);
    ~ProgressSheet() override;

    // A new operation's handle; it shows nothing until its startProgress.
    std::shared_ptr<Progress> beginOperation();

    // Cancels every running operation; the button stays disabled until the next start.
    void cancelProgress();
    // True when no operation runs or every running one was cancelled: nothing is in progress.
    bool progressCancelled() const;

    QProgressBar* progressBar() const { return m_progressBar; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QString statusText() const;

protected:
    // Escape cancels like the button instead of hiding the sheet under a running worker.
    void reject() override;

private:
    friend class SheetProgress;
    void startProgress(SheetProgress& operation);
    void setDeterminateProgress(double maximum);
    void incrementProgressBar();
    void updateProgressStatus(const std::string& status);
    void endProgress(SheetProgress& operation);

    LastDocumentMemo& m_lastDocument;
    ProjectTitle m_projectTitle;
    std::vector<std::weak_ptr<SheetProgress>> m_running;
    QLabel* m_statusText = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace reelkeep::ui
