#pragma once

#include "changes/picture/ChangePicture.h"
#include "changes/picture/PictureLayout.h"

#include <QPalette>
#include <QRectF>

#include <optional>
#include <vector>

class QPainter;

namespace reelkeep::ui {

// A version's picture laid out at one width: each changed sequence under its title, then the legend.
// The boxes are those of the core layout, so the pane, the print and the SVG agree.
class PictureDrawing {
public:
    PictureDrawing(const ChangePicture& picture, double width);

    double height() const { return m_height; }
    // The clip under a point; none over a merged run, a mark or the background.
    const PictureClip* clipAt(QPointF point) const;
    // The clip that owns a line of the picture; none when a mark or a sequence owns it.
    const PictureClip* clipOfLine(std::size_t line) const;
    // Paints with the palette's colours; marked is drawn with a highlight ring.
    void paint(QPainter& painter, const QPalette& palette, const PictureClip* marked) const;

private:
    struct Placed {
        const PictureSequence* sequence;
        SequenceLayout layout;
        double top;
    };
    void paintSequence(QPainter& painter, const QPalette& palette, const Placed& placed,
                       const PictureClip* marked) const;
    void paintLegend(QPainter& painter, const QPalette& palette) const;
    int legendRows() const;

    const ChangePicture& m_picture;
    std::vector<Placed> m_sequences;
    double m_width = 0;
    double m_legendTop = 0;
    double m_height = 0;
};

} // namespace reelkeep::ui
