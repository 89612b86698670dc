#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace reelkeep {
class FWProject;
class WatchList;
} // namespace reelkeep

namespace reelkeep::ui {

// The watch list as the Files pane's table: the project file's icon, its path with the sequence
// pop-up and a line about its versions, and a snapshot button. Projects are added by dropping
// files or folders on it.
class ProjectListModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { IconColumn, FilenameColumn, SnapshotColumn, ColumnCount };
    static constexpr const char* kSnapshotToolTip = "Generate a backup snapshot of a project";

    // The line under a project's name (its versions); accepting a drop of these paths.
    using Subtitle = std::function<QString(const FWProject&)>;
    using DropAcceptor = std::function<bool(const std::vector<std::string>&)>;

    ProjectListModel(const WatchList& watchList, Subtitle subtitle, DropAcceptor acceptDrop, QObject* parent = nullptr);

    // Takes the watch list as it is now.
    void reload();
    std::shared_ptr<FWProject> projectAt(int row) const;
    int rowOfProject(const FWProject& project) const;
    // "colIcon", "colFilename", "colSnapshot".
    static QString columnIdentifier(int column);
    // "Kind", "Project", "Snapshot".
    static QString columnTitle(int column);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // The titles: what a screen reader says of a column, which the code knows by its identifier.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    // A value set on the snapshot column is a click of its button.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    void snapshotRequested(std::shared_ptr<reelkeep::FWProject> project);

private:
    // What the row backs up, then its versions: the row's pop-up and subtitle in words.
    static QString backupDescription(const FWProject& project, const QString& subtitle);

    const WatchList& m_watchList;
    Subtitle m_subtitle;
    DropAcceptor m_acceptDrop;
    std::vector<std::shared_ptr<FWProject>> m_projects;
    std::vector<QString> m_subtitles;
};

} // namespace reelkeep::ui
