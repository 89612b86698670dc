/*
 * Renders the application icon at a set of sizes as PNG files under a hicolor theme folder.
 * Registration writes into the user's data folder and then adds the desktop entry; the export
 * writes into the folder given as its argument. Both go through writeIcons, so the layout is the
 * same.
 */
#include "ui/DesktopIntegration.h"

#include "platform/desktop/LaunchServices.h"
#include "ui/ReelkeepImages.h"

#include <QDir>
#include <QGuiApplication>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>

namespace reelkeep::ui {

namespace {
// The sizes desktops look for in the hicolor theme, from panels and menus to launchers.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

bool writeIcon(const QString& hicolor, int size)
{
    const QString folder = hicolor + QStringLiteral("/%1x%1/apps").arg(size);
    if (!QDir().mkpath(folder))
        return false;
    // QSaveFile replaces the target only at commit, so a failed save leaves an existing icon as it
    // was.
    QSaveFile file(folder + QLatin1Char('/') + QLatin1String(kDesktopFileName) + QStringLiteral(".png"));
    return file.open(QIODevice::WriteOnly) && ReelkeepImages::applicationIcon().pixmap(size, size).save(&file, "PNG") &&
           file.commit();
}

bool writeIcons(const QString& hicolor)
{
    bool written = true;
    // writeIcon stands left of &&, so the remaining sizes are still tried after one fails.
    for (int size : kIconSizes)
        written = writeIcon(hicolor, size) && written;
    return written;
}
} // namespace

bool registerWithDesktop(const std::string& bundlePath)
{
    const bool written = writeIcons(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                                    QStringLiteral("/icons/hicolor"));
    // Registration comes first, so that failed icons do not skip it.
    return platform::registerApplication(bundlePath, kDesktopFileName, "AudioVideo;Video;") && written;
}

int exportIconTheme(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s HICOLOR-FOLDER\n", argv[0]);
        return 2;
    }
    QGuiApplication application(argc, argv);
    return writeIcons(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}

} // namespace reelkeep::ui
