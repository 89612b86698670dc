#pragma once

#include "ui/FWImageSubtitleCell.h"

#include <functional>
#include <memory>

namespace reelkeep {
class FWProject;
}

namespace reelkeep::ui {

class FWPopUpButton;

// The name column of the project list: the project's path, the label "Backup: " and the project's
// sequence pop-up below it, and a line about its versions to the right of the path. The pop-up is
// the row's persistent editor, so it moves with the row. An export file's row says what it is
// instead of offering sequences.
class FWImagePopupCell final : public FWImageSubtitleCell {
    Q_OBJECT
public:
    static constexpr const char* kBackupLabel = "Backup: ";
    static constexpr const char* kExportFileLabel = "XMEML export: each save is stored as the editor wrote it";
    using ProjectForRow = std::function<std::shared_ptr<FWProject>(int row)>;

    explicit FWImagePopupCell(ProjectForRow projectForRow, QObject* parent = nullptr);

    // Where the pop-up sits in a row's frame.
    static QRect popupFrame(const QRectF& frame);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const override;

    // Fills a pop-up from the project's sequence menu.
    static void fillPopup(FWPopUpButton& popup, const FWProject& project);

signals:
    // The user picked the item at that index of the project's menu.
    void sequenceItemPicked(std::shared_ptr<reelkeep::FWProject> project, int itemIndex);

private:
    ProjectForRow m_projectForRow;
};

} // namespace reelkeep::ui
