#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace reelkeep::ui {

// A ring in the highlight colour around whichever control has the keyboard's focus, so that the
// eye finds it as on the desktop's own controls; one for the application, following the focus.
class FocusRing : public QObject {
    Q_OBJECT
public:
    // The ring follows the focus from now on, for as long as this lives.
    FocusRing();
    ~FocusRing() override;

    // The control the ring is around; none when it shows nowhere.
    QWidget* target() const;
    // The ring itself, drawn in the target's parent; none when it shows nowhere.
    QWidget* ring() const;

    static constexpr int kWidth = 2;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(QWidget* control);
    void place();

    QPointer<QWidget> m_target;
    // Drawn in the target's parent, which may close and take it along.
    QPointer<QWidget> m_ring;
};

} // namespace reelkeep::ui
