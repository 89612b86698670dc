/*
 * Forwards one operation's progress calls to the sheet through a guarded pointer, so a call that
 * comes after the sheet is destroyed changes no display.
 */
#include "ui/SheetProgress.h"

#include "ui/ProgressSheet.h"

namespace reelkeep::ui {

void SheetProgress::startProgress()
{
    if (!m_sheet)
        return;
    m_running = true;
    m_sheet->startProgress(*this);
}

void SheetProgress::setDeterminateProgress(double maximum)
{
    if (m_sheet)
        m_sheet->setDeterminateProgress(maximum);
}

void SheetProgress::incrementProgressBar()
{
    if (m_sheet)
        m_sheet->incrementProgressBar();
}

void SheetProgress::updateProgressStatus(const std::string& status)
{
    if (m_sheet)
        m_sheet->updateProgressStatus(status);
}

void SheetProgress::endProgress()
{
    // Cleared before the pointer is checked, so isRunning() turns false even when the sheet has
    // already gone.
    m_running = false;
    if (m_sheet)
        m_sheet->endProgress(*this);
}

} // namespace reelkeep::ui
