/*
 * Serves the watch list to the view as a table, out of a copy taken by reload. The projects and
 * their subtitles are two parallel vectors indexed by row and refilled together inside a model
 * reset, so a change in the watch list shows only after the next reload. Snapshot clicks leave the
 * model as a signal, and drops go through droppedPaths to the acceptor given at construction,
 * followed by a reload.
 */
#include "ui/ProjectListModel.h"

#include "ui/CellRoles.h"
#include "ui/ProjectDrop.h"
#include "ui/ReelkeepImages.h"
#include "watch/FWProject.h"
#include "watch/WatchList.h"

#include <QMimeData>

namespace reelkeep::ui {

ProjectListModel::ProjectListModel(const WatchList& watchList, Subtitle subtitle, DropAcceptor acceptDrop,
                                   QObject* parent)
    : QAbstractTableModel(parent), m_watchList(watchList), m_subtitle(std::move(subtitle)),
      m_acceptDrop(std::move(acceptDrop))
{
}

void ProjectListModel::reload()
{
    // The reset tells attached views to drop their indexes, since rows may change in number and
    // order; both vectors must be refilled before endResetModel lets the views read again.
    beginResetModel();
    m_projects = m_watchList.fileArray();
    m_subtitles.clear();
    // Without a subtitle callback an empty string is still stored, because data() indexes
    // m_subtitles by row and needs it as long as m_projects.
    for (const auto& project : m_projects)
        m_subtitles.push_back(m_subtitle ? m_subtitle(*project) : QString());
    endResetModel();
}

std::shared_ptr<FWProject> ProjectListModel::projectAt(int row) const
{
    // An invalid index has row -1 and gets null here, as does a row past the end; data() relies on
    // this as its only bounds check.
    if (row < 0 || static_cast<std::size_t>(row) >= m_projects.size())
        return nullptr;
    return m_projects[static_cast<std::size_t>(row)];
}

int ProjectListModel::rowOfProject(const FWProject& project) const
{
    // Compares addresses, not paths: another object for the same project file is not found and
    // gives -1.
    for (std::size_t row = 0; row < m_projects.size(); ++row)
        if (m_projects[row].get() == &project)
            return static_cast<int>(row);
    return -1;
}

QString ProjectListModel::columnIdentifier(int column)
{
    switch (column) {
    case IconColumn:
        return QStringLiteral("colIcon");
    case FilenameColumn:
        return QStringLiteral("colFilename");
    case SnapshotColumn:
        return QStringLiteral("colSnapshot");
    default:
        return {};
    }
}

int ProjectListModel::rowCount(const QModelIndex& parent) const
{
    // A table's rows have no children, so a valid parent has to report zero; otherwise Qt would
    // take the model for a tree.
    return parent.isValid() ? 0 : static_cast<int>(m_projects.size());
}

int ProjectListModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount; }

QString ProjectListModel::columnTitle(int column)
{
    switch (column) {
    case IconColumn:
        return QStringLiteral("Kind");
    case FilenameColumn:
        return QStringLiteral("Project");
    case SnapshotColumn:
        return QStringLiteral("Snapshot");
    default:
        return {};
    }
}

QVariant ProjectListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The same title answers for display and for screen readers; row headers get nothing.
    if (orientation != Qt::Horizontal || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    return columnTitle(section);
}

QString ProjectListModel::backupDescription(const FWProject& project, const QString& subtitle)
{
    const SequenceMenu menu = project.sequencePopup();
    QString backs = QStringLiteral("Backs up: ");
    // The selection may lie outside the items, for instance when the pop-up is empty; the title is
    // then left out. With a title "Edit 1" and a subtitle "No versions yet" the result is "Backs
    // up: Edit 1; No versions yet".
    if (menu.selectedIndex() < menu.items().size())
        backs += QString::fromStdString(menu.items()[menu.selectedIndex()].title);
    return subtitle.isEmpty() ? backs : backs + QStringLiteral("; ") + subtitle;
}

QVariant ProjectListModel::data(const QModelIndex& index, int role) const
{
    // Holds the row within range for the unchecked m_subtitles lookups below.
    const auto project = projectAt(index.row());
    if (!project)
        return {};
    const QString path = QString::fromStdString(project->projectPath());
    switch (index.column()) {
    case IconColumn:
        // Desktops know no icon for project files: the program's own.
        if (role == Qt::DecorationRole)
            return ReelkeepImages::projectFileIcon();
        if (role == Qt::AccessibleTextRole)
            return QStringLiteral("Project file");
        return {};
    case FilenameColumn:
        if (role == Qt::DisplayRole)
            return path;
        if (role == SubtitleRole)
            return m_subtitles[static_cast<std::size_t>(index.row())];
        if (role == ExportFileRole)
            return project->isExportFile();
        if (role == Qt::AccessibleDescriptionRole)
            return backupDescription(*project, m_subtitles[static_cast<std::size_t>(index.row())]);
        return {};
    case SnapshotColumn:
        if (role == Qt::ToolTipRole || role == Qt::AccessibleDescriptionRole)
            return QString::fromLatin1(kSnapshotToolTip);
        if (role == Qt::AccessibleTextRole)
            return QStringLiteral("Take Snapshot");
        if (role == Qt::DisplayRole)
            return QStringLiteral("Snapshot");
        return {};
    default:
        return {};
    }
}

bool ProjectListModel::setData(const QModelIndex& index, const QVariant&, int role)
{
    // Other columns and roles are refused, so nothing in the table can be edited.
    if (index.column() != SnapshotColumn || role != Qt::EditRole)
        return false;
    // The value is ignored and nothing is stored, hence no dataChanged; the request travels on in
    // the signal with shared ownership of the project.
    if (auto project = projectAt(index.row()))
        emit snapshotRequested(project);
    return true;
}

Qt::ItemFlags ProjectListModel::flags(const QModelIndex& index) const
{
    // The invalid index stands for the area outside the rows; allowing drops there lets files land
    // on an empty list.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
}

QStringList ProjectListModel::mimeTypes() const { return {QStringLiteral("text/uri-list")}; }

Qt::DropActions ProjectListModel::supportedDropActions() const { return Qt::CopyAction; }

bool ProjectListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    // Row and column are ignored, so the answer is the same wherever the drag hovers. An empty
    // optional stops before validateDrop.
    const auto paths = droppedPaths(data);
    return paths && validateDrop(*paths);
}

bool ProjectListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&)
{
    const auto paths = droppedPaths(data);
    // No local paths, no acceptor or a refusal by the acceptor each leave the rows as they are.
    // After success the reload is needed because the model shows its own copy.
    if (!paths || !m_acceptDrop || !m_acceptDrop(*paths))
        return false;
    reload();
    return true;
}

} // namespace reelkeep::ui
