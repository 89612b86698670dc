#pragma once

#include <QStyledItemDelegate>

class QTreeView;

namespace reelkeep::ui {

class FWImageSubtitleCell;
class FWSegmentedCell;

// Draws the version list's rows: a version with its image and subtitle in a 50-point row, a
// "XML copy ... not generated" line as a Generate XML control, every other change line as wrapped
// text with its icon, 18 points for each line of text it needs. Nothing is editable.
class VersionOutlineCell final : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRecordRowHeight = 50;
    static constexpr int kLineHeight = 18;
    static constexpr int kLineIconSize = 16;

    explicit VersionOutlineCell(QTreeView* outline);

    // Whether the change line is drawn as the Generate XML control.
    static bool isMissingXMLLine(const QString& line);
    // The height of a change line's row in a first column of that width.
    static int lineRowHeight(const QString& line, const QFont& font, int columnWidth, int indentation);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&, const QModelIndex&) const override { return nullptr; }
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;
    bool helpEvent(QHelpEvent*, QAbstractItemView*, const QStyleOptionViewItem&, const QModelIndex&) override
    {
        return true; // no tool tips
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

signals:
    // The Generate XML control of the line was pressed.
    void generateXMLClicked(const QModelIndex& line);

private:
    static bool isRecord(const QModelIndex& index);

    QTreeView* m_outline;
    FWImageSubtitleCell* m_recordCell;
    FWSegmentedCell* m_missingXMLCell;
};

} // namespace reelkeep::ui
