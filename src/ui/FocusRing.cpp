/*
 * Keeps one highlight-coloured ring around the widget that has the keyboard focus. The
 * application's focusChanged signal drives follow(), which moves an event filter to the new
 * control; place() then fits the ring, and the filter calls it again when the control moves,
 * resizes, shows or hides. The ring is a sibling of the control, so it is reparented whenever the
 * focus crosses into another parent.
 */
#include "ui/FocusRing.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QWidget>

namespace reelkeep::ui {

namespace {
// The ring stands just outside the control, clear of its own frame.
constexpr int kGap = 1;
// 2 pixels of ring and 1 of gap: the ring widget reaches 3 pixels beyond the control on each side.
constexpr int kOutset = FocusRing::kWidth + kGap;

class RingWidget : public QWidget {
public:
    explicit RingWidget(QWidget* parent) : QWidget(parent)
    {
        // The ring widget covers the whole control, so clicks must pass through it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::Highlight), FocusRing::kWidth));
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path, so the path lies half the width (1 pixel) inside the edge
        // and the stroke is not clipped.
        const qreal half = FocusRing::kWidth / 2.0;
        painter.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), 4, 4);
    }
};

// Windows, and the lists of pop-ups, have nothing around them to draw the ring in.
bool hasRoomForRing(const QWidget* control)
{
    return control && !control->isWindow() && control->parentWidget() && control->window()->windowType() != Qt::Popup;
}
} // namespace

FocusRing::FocusRing()
{
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { follow(now); });
    // The focus may already be somewhere before the first signal arrives.
    follow(QApplication::focusWidget());
}

FocusRing::~FocusRing()
{
    if (m_target)
        m_target->removeEventFilter(this);
    // The QPointer is null if a parent has already deleted the ring, and deleting null does
    // nothing.
    delete m_ring.data();
}

QWidget* FocusRing::target() const { return ring() ? m_target.data() : nullptr; }

QWidget* FocusRing::ring() const { return m_ring && m_ring->isVisible() ? m_ring.data() : nullptr; }

void FocusRing::follow(QWidget* control)
{
    // The filter leaves the old control first, so only the current target triggers place().
    if (m_target)
        m_target->removeEventFilter(this);
    m_target = hasRoomForRing(control) ? control : nullptr;
    if (m_target)
        m_target->installEventFilter(this);
    place();
}

void FocusRing::place()
{
    if (!m_target || !m_target->isVisible()) {
        if (m_ring)
            m_ring->hide();
        return;
    }
    if (!m_ring)
        m_ring = new RingWidget(m_target->parentWidget());
    else if (m_ring->parentWidget() != m_target->parentWidget())
        m_ring->setParent(m_target->parentWidget());
    // geometry() is in the parent's coordinates, which suit the ring because it has the same
    // parent.
    m_ring->setGeometry(m_target->geometry().adjusted(-kOutset, -kOutset, kOutset, kOutset));
    m_ring->raise();
    // Reparenting hides a widget, so it has to be shown again.
    m_ring->show();
    m_ring->update();
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_target) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            place();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace reelkeep::ui
