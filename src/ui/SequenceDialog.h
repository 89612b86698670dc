#pragma once

#include "watch/SequenceEntry.h"

#include <QDialog>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace reelkeep {
class FWProject;
class QuietProgress;
class WatchList;
} // namespace reelkeep

namespace reelkeep::ui {

// The sheet that fetches a project's sequences from Final Cut Pro on a worker and stores the one
// the user chooses as what is backed up.
class SequenceDialog final : public QDialog {
    Q_OBJECT
public:
    // listChanged: the project list must redraw after a choice or a cancel.
    SequenceDialog(QWidget* mainWindow, WatchList& watchList, std::function<void()> listChanged);
    ~SequenceDialog() override;

    // Opens the sheet for the project and starts loading its sequences.
    void openForProject(std::shared_ptr<FWProject> project);
    void updateSequenceStatus(const QString& status);
    void chooseSequence();
    void cancelSequenceDialog();

    // The sequences of the last load; none while nothing was loaded.
    const std::optional<std::vector<SequenceEntry>>& sequenceArray() const { return m_sequenceArray; }
    QString statusText() const;
    QListWidget* sequenceTable() const { return m_sequenceTable; }
    QPushButton* chooseButton() const { return m_chooseButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    bool isSpinnerRunning() const;

signals:
    // A load has finished, whatever its outcome.
    void loadFinished();

protected:
    void reject() override { cancelSequenceDialog(); }

private:
    void reloadSequenceTable();
    void setSpinnerRunning(bool running);

    WatchList& m_watchList;
    std::function<void()> m_listChanged;
    std::shared_ptr<FWProject> m_project;
    std::shared_ptr<QuietProgress> m_load;
    std::optional<std::vector<SequenceEntry>> m_sequenceArray;
    QLabel* m_heading = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_spinner = nullptr;
    QListWidget* m_sequenceTable = nullptr;
    QPushButton* m_chooseButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};

} // namespace reelkeep::ui
