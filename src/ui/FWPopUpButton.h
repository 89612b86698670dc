#pragma once

#include <QComboBox>

namespace reelkeep::ui {

// A project's sequence pop-up in the project list: borderless until the mouse is over it, and
// drawn in the selection's text colour while its row is selected and the mouse is elsewhere.
class FWPopUpButton final : public QComboBox {
    Q_OBJECT
public:
    explicit FWPopUpButton(QWidget* parent = nullptr);

    bool isParentHighlighted() const { return m_parentHighlighted; }
    void setParentHighlighted(bool highlighted);
    bool isShowingBorder() const { return m_showingBorder; }
    void setShowingBorder(bool showing);

    // The colour the title is drawn in now.
    QColor titleColor() const;

    void showPopup() override;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_parentHighlighted = false;
    bool m_showingBorder = false;
};

} // namespace reelkeep::ui
