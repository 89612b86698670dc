/*
 * Shows a checkable disclosure button with either a picture or an error label beneath it, built on
 * the first opening and then just hidden and shown. A user's click runs showPicture and then emits
 * opened; setOpen changes the same state without that signal. Both paths end in resized, on which
 * the owner measures the row again.
 */
#include "ui/VersionPictureRow.h"

#include "changes/picture/PictureOfFiles.h"
#include "foundation/Progress.h"
#include "platform/text/Format.h"
#include "ui/PictureView.h"

#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace reelkeep::ui {

VersionPictureRow::VersionPictureRow(std::string newFile, std::string oldFile, bool open, QWidget* parent)
    : QWidget(parent), m_newFile(std::move(newFile)), m_oldFile(std::move(oldFile))
{
    m_disclosure = new QToolButton(this);
    m_disclosure->setObjectName(QStringLiteral("pictureDisclosure"));
    m_disclosure->setText(QStringLiteral("Picture"));
    m_disclosure->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_disclosure->setAutoRaise(true);
    m_disclosure->setCheckable(true);
    m_disclosure->setArrowType(Qt::RightArrow);
    m_disclosure->setAccessibleDescription(QStringLiteral("Shows where the changes are on the timeline"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 2, 8, 2);
    layout->setSpacing(2);
    layout->addWidget(m_disclosure, 0, Qt::AlignLeft);
    connect(m_disclosure, &QToolButton::toggled, this, [this](bool on) {
        showPicture(on);
        emit opened(on);
    });
    // A row that starts open makes its picture here and emits resized before a caller can connect,
    // so the caller must measure the new row itself.
    setOpen(open);
}

bool VersionPictureRow::isOpen() const { return m_disclosure->isChecked(); }

void VersionPictureRow::setOpen(bool open)
{
    if (open == isOpen())
        return;
    // Without the blocker, toggled would reach the lambda above and emit opened, as if the user
    // had clicked; showPicture is therefore called directly.
    const QSignalBlocker quiet(m_disclosure);
    m_disclosure->setChecked(open);
    showPicture(open);
}

void VersionPictureRow::showPicture(bool open)
{
    m_disclosure->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    // A failure counts as made too: its label is shown again on later openings and the files are
    // not read anew.
    if (open && !m_view && !m_failure)
        makePicture();
    if (m_view)
        m_view->setVisible(open);
    if (m_failure)
        m_failure->setVisible(open);
    emit resized();
}

void VersionPictureRow::makePicture()
{
    // Runs in the widget's own thread, so the opening waits until the picture or the error is
    // there.
    QuietProgress progress;
    PictureResult result = changePictureForFiles(m_newFile, m_oldFile, progress);
    if (!result.picture) {
        m_failure = new QLabel(
            QString::fromStdString(platform::stringWithFormat("No picture of this version: %@", result.error)), this);
        m_failure->setWordWrap(true);
        layout()->addWidget(m_failure);
        return;
    }
    m_view = new PictureView(std::move(*result.picture), this);
    connect(m_view, &PictureView::clipClicked, this, &VersionPictureRow::clipClicked);
    layout()->addWidget(m_view);
}

} // namespace reelkeep::ui
