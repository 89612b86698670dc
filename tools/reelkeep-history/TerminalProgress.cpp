/*
 * Each update stores its value and then redraws the whole line, so draw() needs nothing but the
 * current members. Cancelling runs apart from the object: the signal handler sets one flag for the
 * process, and progressCancelled() reads it, so the operation has to poll.
 */
#include "TerminalProgress.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <ostream>

namespace reelkeep {
namespace {

constexpr int kBarWidth = 30;

// Nothing sets this back to false, so startProgress() does not undo an interrupt.
std::atomic<bool> interrupted{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

void onInterrupt(int) { interrupted.store(true); }

} // namespace

TerminalProgress::TerminalProgress(std::ostream& stream, bool drawing) : m_stream(stream), m_drawing(drawing) {}

TerminalProgress::~TerminalProgress() { clearLine(); }

void TerminalProgress::cancelOnInterrupt()
{
    struct sigaction action {};
    action.sa_handler = onInterrupt;
    // The second interrupt finds the default action back and ends the program.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, nullptr);
}

void TerminalProgress::startProgress()
{
    // With a maximum of 0 draw() leaves the bar out and shows the status alone.
    m_maximum = 0;
    m_done = 0;
    draw();
}

void TerminalProgress::setDeterminateProgress(double maximum)
{
    m_maximum = maximum;
    draw();
}

void TerminalProgress::incrementProgressBar()
{
    m_done += 1;
    draw();
}

void TerminalProgress::updateProgressStatus(const std::string& status)
{
    m_status = status;
    draw();
}

void TerminalProgress::endProgress() { clearLine(); }

bool TerminalProgress::progressCancelled() const { return interrupted.load(); }

void TerminalProgress::draw()
{
    if (!m_drawing)
        return;
    m_stream << '\r';
    if (m_maximum > 0) {
        const double fraction = std::clamp(m_done / m_maximum, 0.0, 1.0);
        // The cast rounds down: 50 of 100 fills 15 cells, 99 of 100 fills 29.
        const int filled = static_cast<int>(fraction * kBarWidth);
        m_stream << '[' << std::string(static_cast<size_t>(filled), '#')
                 << std::string(static_cast<size_t>(kBarWidth - filled), ' ') << "]  "
                 << static_cast<long long>(std::min(m_done, m_maximum)) << '/' << static_cast<long long>(m_maximum)
                 << "  ";
    }
    // Erases what a longer line before left behind.
    m_stream << m_status << "\033[K" << std::flush;
    m_shown = true;
}

void TerminalProgress::clearLine()
{
    // Makes a second call harmless, as when the destructor follows endProgress(), and writes
    // nothing if no line was drawn.
    if (!m_shown)
        return;
    m_stream << "\r\033[K" << std::flush;
    m_shown = false;
}

} // namespace reelkeep
