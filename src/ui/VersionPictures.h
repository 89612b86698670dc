#pragma once

#include "foundation/VersionRecord.h"
#include "history/ChangelistPrintDocument.h"

#include <QImage>
#include <QObject>
#include <QPointer>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QTreeWidgetItem;

namespace reelkeep {
class Settings;
}

namespace reelkeep::ui {

class FWOutlineView;
class VersionPictureRow;

// The pictures of the Versions pane: a row above each XML version's lines, opened as the project
// remembers it; a clicked clip selects its lines, a selected line marks its clip.
class VersionPictures final : public QObject {
    Q_OBJECT
public:
    VersionPictures(FWOutlineView& outline, Settings& settings, QObject* parent = nullptr);

    // Adds the row to a version's item when the version has lines and an XML version before it.
    void addPictureRow(QTreeWidgetItem* versionItem, const VersionRecord& record, const std::string& projectFolder,
                       const std::vector<VersionRecord>& versions);
    // The picture row of a version's item; none when it has none.
    VersionPictureRow* pictureRow(const QTreeWidgetItem* versionItem) const;

    // The picture of a version as it prints, width CSS pixels wide and sharp on paper; none unless
    // its picture is open in the pane.
    std::optional<QImage> printedPicture(const std::string& version, int width) const;

    // For the printed changelist: each open picture, named in the page and its image put in images.
    std::function<std::optional<PrintSources::Image>(const VersionRecord&)>
    picturesForPrinting(std::map<std::string, QImage>& images) const;

private:
    void selectLines(QTreeWidgetItem* versionItem, const std::vector<std::string>& lines);
    void markSelectedLine();
    void measure(QTreeWidgetItem* pictureItem);
    void measureAll();

    FWOutlineView& m_outline;
    Settings& m_settings;
    QPointer<QWidget> m_lastDisclosure;
};

} // namespace reelkeep::ui
