/*
 * Builds the whole dialog in its constructor as one column: icon, name, version and then the
 * credits or an empty stretch. Whether a credits path is given decides both the last row and the
 * fixed height, so the two tests have to stay in step. The widgets are children of the dialog,
 * which deletes them with itself.
 */
#include "ui/AboutWindow.h"

#include "ui/ReelkeepImages.h"

#include <QLabel>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace reelkeep::ui {

namespace {

constexpr int kWidth = 380;
constexpr int kHeightWithoutCredits = 250;
constexpr int kHeightWithCredits = 340;

} // namespace

AboutWindow::AboutWindow(const AboutDialogText& text, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("aboutWindow"));
    setWindowTitle(QString::fromStdString(text.windowTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignHCenter);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("appIconView"));
    icon->setPixmap(ReelkeepImages::applicationIcon().pixmap(96, 96));
    icon->setAlignment(Qt::AlignHCenter);
    layout->addWidget(icon);

    auto* name = new QLabel(QString::fromStdString(text.appName), this);
    name->setObjectName(QStringLiteral("appNameLabel"));
    QFont bold = name->font();
    bold.setBold(true);
    // Scales the default font instead of setting a size: 10 points become 14.
    bold.setPointSizeF(bold.pointSizeF() * 1.4);
    name->setFont(bold);
    name->setAlignment(Qt::AlignHCenter);
    layout->addWidget(name);

    // Shown as it is: the version strings come from files, not from us.
    auto* version = new QLabel(QString::fromStdString(text.versionLabel), this);
    version->setObjectName(QStringLiteral("verLabel"));
    version->setTextFormat(Qt::PlainText);
    version->setAlignment(Qt::AlignHCenter);
    version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(version);

    if (text.creditsPath) {
        auto* credits = new QTextBrowser(this);
        credits->setObjectName(QStringLiteral("creditsTextView"));
        credits->setSource(QUrl::fromLocalFile(QString::fromStdString(*text.creditsPath)));
        // Links to the web open in the user's browser instead of replacing the credits in this
        // view.
        credits->setOpenExternalLinks(true);
        // The stretch of 1 gives the credits the spare height; the rows above have none.
        layout->addWidget(credits, 1);
    } else {
        // Takes up the spare height so that the labels stay together at the top.
        layout->addStretch(1);
    }
    setFixedSize(kWidth, text.creditsPath ? kHeightWithCredits : kHeightWithoutCredits);
}

} // namespace reelkeep::ui
