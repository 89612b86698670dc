/*
 * Shows the print summary in one word-wrapped label, held at the top by the stretch below it;
 * summary() reads back the text updatePreview() set there, so no second copy exists.
 */
#include "ui/FWPrintViewController.h"

#include <QLabel>
#include <QVBoxLayout>

namespace reelkeep::ui {

FWPrintViewController::FWPrintViewController(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Changelist"));
    m_summary = new QLabel(this);
    m_summary->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addStretch(1);
}

void FWPrintViewController::updatePreview(const QString& summary) { m_summary->setText(summary); }

QString FWPrintViewController::summary() const { return m_summary->text(); }

} // namespace reelkeep::ui
