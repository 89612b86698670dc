#include "ui/TabOrder.h"

#include <QEvent>
#include <QToolBar>
#include <QToolButton>

namespace reelkeep::ui {

TabOrder::TabOrder(QToolBar& toolbar, Controls below) : QObject(&toolbar), m_toolbar(toolbar), m_below(std::move(below))
{
    toolbar.installEventFilter(this);
    apply();
}

void TabOrder::apply()
{
    std::vector<QWidget*> order;
    for (QAction* item : m_toolbar.actions()) {
        QWidget* control = m_toolbar.widgetForAction(item);
        // Toolbar buttons take the keyboard's focus but not the pointer's, which stays in the list.
        if (auto* button = qobject_cast<QToolButton*>(control))
            button->setFocusPolicy(Qt::TabFocus);
        if (control && (control->focusPolicy() & Qt::TabFocus))
            order.push_back(control);
    }
    for (QWidget* control : m_below())
        order.push_back(control);
    for (std::size_t index = 1; index < order.size(); ++index)
        QWidget::setTabOrder(order[index - 1], order[index]);
}

bool TabOrder::eventFilter(QObject* watched, QEvent* event)
{
    // The toolbar makes the item's button only as it handles the event: the order follows after.
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionRemoved)
        QMetaObject::invokeMethod(this, &TabOrder::apply, Qt::QueuedConnection);
    return QObject::eventFilter(watched, event);
}

} // namespace reelkeep::ui
