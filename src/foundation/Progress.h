#pragma once

#include <atomic>
#include <string>

namespace reelkeep {

// What one long operation (a comparison, a cache refresh, XML for every version, retention) shows of
// its progress, and how it learns that it should stop. Each operation is handed its own, so two
// operations never share a cancel request. The core makes the calls through the window bridge's
// main-thread hand-off, in the order the progress display expects them.
class Progress {
public:
    virtual ~Progress() = default;

    virtual void startProgress() = 0;
    virtual void setDeterminateProgress(double maximum) = 0;
    virtual void incrementProgressBar() = 0;
    virtual void updateProgressStatus(const std::string& status) = 0;
    virtual void endProgress() = 0;
    // True once the operation was asked to stop; polled by workers without a lock.
    virtual bool progressCancelled() const = 0;
};

// Shows nothing, as in the background modes; its owner may still cancel it. Not final: test doubles
// override only what they observe.
class QuietProgress : public Progress {
public:
    void startProgress() override {}
    void setDeterminateProgress(double) override {}
    void incrementProgressBar() override {}
    void updateProgressStatus(const std::string&) override {}
    void endProgress() override {}
    bool progressCancelled() const override { return m_cancelled.load(std::memory_order_relaxed); }

    void cancel() { m_cancelled.store(true, std::memory_order_relaxed); }

private:
    std::atomic<bool> m_cancelled{false};
};

} // namespace reelkeep
