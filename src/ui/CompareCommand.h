#pragma once

#include <functional>
#include <memory>
#include <string>

class QMenu;
class QWidget;

namespace reelkeep {
class Progress;
class VersionRecordSource;
} // namespace reelkeep

namespace reelkeep::ui {

class ComparisonPage;
class FWOutlineView;

// "Compare": the two versions selected in the list (Ctrl+click), the newer's lines against the
// older's, computed on a worker under the progress sheet and shown in place of the list.
class CompareCommand {
public:
    struct Window {
        QWidget* mainWindow;
        FWOutlineView* outline;
        std::function<std::string()> chosenVersionFolder;
        std::function<std::shared_ptr<Progress>()> beginOperation;
        // Makes a comparison's own record source for its worker.
        std::function<std::unique_ptr<VersionRecordSource>()> workerSource;
    };

    explicit CompareCommand(Window window);

    void addActionTo(QMenu& menu);
    void compareSelectedVersions();
    ComparisonPage* page() const { return m_page; }

private:
    Window m_window;
    ComparisonPage* m_page = nullptr;
};

} // namespace reelkeep::ui
