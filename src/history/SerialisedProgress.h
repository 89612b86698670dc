#pragma once

#include "foundation/Progress.h"

#include <mutex>

namespace reelkeep {

class WindowBridge;

// One operation's progress shared by the threads that do its work: their calls reach it one at a
// time, and a cancel request of the operation stops all of them.
class SerialisedProgress final : public Progress {
public:
    SerialisedProgress(WindowBridge& window, Progress& operation);

    void startProgress() override;
    void setDeterminateProgress(double maximum) override;
    void incrementProgressBar() override;
    void updateProgressStatus(const std::string& status) override;
    void endProgress() override;
    bool progressCancelled() const override { return m_operation.progressCancelled(); }

    // Asks the main thread to advance the operation's bar by one, without waiting. The request names
    // the operation's own progress, which outlives this one.
    void advance();

private:
    WindowBridge& m_window;
    Progress& m_operation;
    std::mutex m_lock;
};

} // namespace reelkeep
