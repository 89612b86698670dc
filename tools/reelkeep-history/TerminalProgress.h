#pragma once

#include "foundation/Progress.h"

#include <chrono>
#include <iosfwd>
#include <string>

namespace reelkeep {

// The progress of a refresh as one line redrawn in place on a terminal:
// "[##########          ]  50/100  Comparing versions". Draws nothing when the stream is not a
// terminal, so that a script's standard error stays clean. An interrupt (Ctrl-C) asks the refresh
// to stop; a second one ends the program at once.
class TerminalProgress final : public Progress {
public:
    // drawing: whether to draw at all, usually whether the stream is a terminal.
    TerminalProgress(std::ostream& stream, bool drawing);
    ~TerminalProgress() override;
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    // Lets an interrupt of the process cancel the operation instead of ending it.
    static void cancelOnInterrupt();

    void startProgress() override;
    void setDeterminateProgress(double maximum) override;
    void incrementProgressBar() override;
    void updateProgressStatus(const std::string& status) override;
    void endProgress() override;
    bool progressCancelled() const override;

private:
    void draw();
    void clearLine();

    std::ostream& m_stream;
    bool m_drawing;
    bool m_shown = false;
    double m_maximum = 0;
    double m_done = 0;
    std::string m_status = "Comparing versions";
};

} // namespace reelkeep
