/*
 * A combo box that looks like plain row text until the mouse is over it. Two flags drive its look:
 * the owning cell sets the row highlight, while mouse and pop-up events set the border. Each
 * setter asks for a repaint on a real change, and paintEvent reads both flags.
 */
#include "ui/FWPopUpButton.h"

#include "ui/FWImageSubtitleCell.h"

#include <QStylePainter>

namespace reelkeep::ui {

FWPopUpButton::FWPopUpButton(QWidget* parent) : QComboBox(parent)
{
    setFont(FWImageSubtitleCell::labelFont(font()));
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Clicking the combo box leaves keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void FWPopUpButton::setParentHighlighted(bool highlighted)
{
    if (m_parentHighlighted == highlighted)
        return;
    m_parentHighlighted = highlighted;
    update();
}

void FWPopUpButton::setShowingBorder(bool showing)
{
    if (m_showingBorder == showing)
        return;
    m_showingBorder = showing;
    update();
}

// With the border shown, the button paints its own background, so the highlighted text colour is
// used just for a borderless button in a selected row.
QColor FWPopUpButton::titleColor() const
{
    if (m_parentHighlighted && !m_showingBorder)
        return palette().color(QPalette::HighlightedText);
    return palette().color(QPalette::ButtonText);
}

void FWPopUpButton::showPopup()
{
    setShowingBorder(false);
    QComboBox::showPopup();
}

void FWPopUpButton::enterEvent(QEnterEvent* event)
{
    setShowingBorder(true);
    QComboBox::enterEvent(event);
}

void FWPopUpButton::leaveEvent(QEvent* event)
{
    setShowingBorder(false);
    QComboBox::leaveEvent(event);
}

void FWPopUpButton::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.palette.setColor(QPalette::ButtonText, titleColor());
    option.palette.setColor(QPalette::Text, titleColor());
    if (m_showingBorder) {
        painter.drawComplexControl(QStyle::CC_ComboBox, option);
    } else {
        // Only the arrow, so the pop-up reads as part of the row until the mouse comes near.
        option.frame = false;
        option.subControls = QStyle::SC_ComboBoxArrow;
        const QRect arrow = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this);
        QStyleOption arrowOption = option;
        // A quarter comes off each side, so an arrow area of 20 by 16 becomes 10 by 8.
        arrowOption.rect =
            arrow.adjusted(arrow.width() / 4, arrow.height() / 4, -arrow.width() / 4, -arrow.height() / 4);
        arrowOption.palette.setColor(QPalette::ButtonText, titleColor());
        painter.drawPrimitive(QStyle::PE_IndicatorArrowDown, arrowOption);
    }
    // Neither branch draws the current item's text, so the label comes last, over both.
    painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

} // namespace reelkeep::ui
