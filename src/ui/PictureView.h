#pragma once

#include "changes/picture/ChangePicture.h"
#include "ui/PicturePainter.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

namespace reelkeep::ui {

// A version's picture on the timeline, painted from the core layout at the widget's width, so it
// stays sharp at any scale. Hovering a clip shows its lines; clicking it tells which lines it owns.
class PictureView final : public QWidget {
    Q_OBJECT
public:
    explicit PictureView(ChangePicture picture, QWidget* parent = nullptr);

    const ChangePicture& picture() const { return m_picture; }
    // Marks the clip that owns the line with this text; an unknown text marks none.
    void markClipOfLine(const std::string& line);
    const PictureClip* markedClip() const { return m_marked; }
    // The centre of a clip's box at the present width, for the tests and the tour.
    QPointF centreOf(const PictureClip& clip) const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    // The texts of the lines the clicked clip owns.
    void clipClicked(const std::vector<std::string>& lines);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const PictureDrawing& drawing() const;

    ChangePicture m_picture;
    mutable std::unique_ptr<PictureDrawing> m_drawing;
    const PictureClip* m_marked = nullptr;
};

} // namespace reelkeep::ui
