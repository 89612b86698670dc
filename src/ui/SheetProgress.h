#pragma once

#include "foundation/Progress.h"

#include <QPointer>

#include <atomic>
#include <memory>

namespace reelkeep::ui {

class ProgressSheet;

// One operation's view of the progress sheet. Its cancel flag is its own: set only by the sheet's
// Cancel and read by the worker without a lock. An operation may show its progress more than once
// (start, end, start again), so ending is not a stop request. Its display calls arrive on the main
// thread; once the sheet is gone they do nothing.
class SheetProgress final : public Progress, public std::enable_shared_from_this<SheetProgress> {
public:
    explicit SheetProgress(ProgressSheet& sheet) : m_sheet(&sheet) {}

    void startProgress() override;
    void setDeterminateProgress(double maximum) override;
    void incrementProgressBar() override;
    void updateProgressStatus(const std::string& status) override;
    void endProgress() override;
    bool progressCancelled() const override { return m_cancelled.load(std::memory_order_relaxed); }

    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }
    bool isRunning() const { return m_running; }

private:
    QPointer<ProgressSheet> m_sheet;
    std::atomic<bool> m_cancelled{false};
    bool m_running = false;
};

} // namespace reelkeep::ui
