/*
 * Builds the one-line backup state of a version folder from its record and the files in it. A
 * recorded backup error takes precedence and hides the count.
 */
#include "ui/ProjectVersionSummary.h"

#include "backup/VersionFileNames.h"
#include "backup/VersionFolder.h"
#include "backup/VersionFolderRecord.h"
#include "ui/DisplayDate.h"

#include <QDir>
#include <QFileInfo>

#include <set>

namespace reelkeep::ui {

QString projectVersionSummary(const std::string& versionFolder)
{
    if (const auto error = VersionFolderRecord::backupErrorOf(versionFolder))
        return QStringLiteral("Last backup failed: %1").arg(QString::fromStdString(*error));
    const QDir folder(QString::fromStdString(versionFolder));
    // A set, because several files may share a version number: files numbered 3, 3 and 4 count as
    // 2 versions.
    std::set<int> numbers;
    for (const QString& name : folder.entryList(QDir::Files))
        if (isVersionFileName(name.toStdString()))
            numbers.insert(versionNumberOfFile(name.toStdString()));
    const auto newest = newestVersionFileName(versionFolder);
    // The newest name comes from a separate lookup and is dereferenced below, so both results must
    // be present.
    if (numbers.empty() || !newest)
        return QStringLiteral("No versions yet");
    const QDateTime saved = QFileInfo(folder.filePath(QString::fromStdString(*newest))).lastModified();
    const QString when = displayDate(saved);
    if (numbers.size() == 1)
        return QStringLiteral("1 version, last %1").arg(when);
    return QStringLiteral("%1 versions, last %2").arg(numbers.size()).arg(when);
}

} // namespace reelkeep::ui
