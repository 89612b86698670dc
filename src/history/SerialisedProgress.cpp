#include "history/SerialisedProgress.h"

#include "foundation/WindowBridge.h"

namespace reelkeep {

SerialisedProgress::SerialisedProgress(WindowBridge& window, Progress& operation)
    : m_window(window), m_operation(operation)
{
}

void SerialisedProgress::startProgress()
{
    const std::lock_guard guard(m_lock);
    m_operation.startProgress();
}

void SerialisedProgress::setDeterminateProgress(double maximum)
{
    const std::lock_guard guard(m_lock);
    m_operation.setDeterminateProgress(maximum);
}

void SerialisedProgress::incrementProgressBar()
{
    const std::lock_guard guard(m_lock);
    m_operation.incrementProgressBar();
}

void SerialisedProgress::updateProgressStatus(const std::string& status)
{
    const std::lock_guard guard(m_lock);
    m_operation.updateProgressStatus(status);
}

void SerialisedProgress::endProgress()
{
    const std::lock_guard guard(m_lock);
    m_operation.endProgress();
}

// Without a window the hand-off runs the request at once, on the calling thread: the lock keeps two
// workers from advancing the bar together.
void SerialisedProgress::advance()
{
    const std::lock_guard guard(m_lock);
    m_window.performOnMainThread([&operation = m_operation] { operation.incrementProgressBar(); }, false);
}

} // namespace reelkeep
