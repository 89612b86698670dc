#include "ui/DesktopIntegration.h"

#include "platform/desktop/LaunchServices.h"
#include "ui/ReelkeepImages.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace reelkeep::ui {

namespace {
bool writeIcon(int size)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/icons/hicolor/%1x%1/apps").arg(size);
    if (!QDir().mkpath(folder))
        return false;
    QSaveFile file(folder + QLatin1Char('/') + QLatin1String(kDesktopFileName) + QStringLiteral(".png"));
    return file.open(QIODevice::WriteOnly) && ReelkeepImages::applicationIcon().pixmap(size, size).save(&file, "PNG") &&
           file.commit();
}
} // namespace

bool registerWithDesktop(const std::string& bundlePath)
{
    bool written = true;
    for (int size : {48, 128, 256})
        written = writeIcon(size) && written;
    return platform::registerApplication(bundlePath, kDesktopFileName, "AudioVideo;Video;") && written;
}

} // namespace reelkeep::ui
