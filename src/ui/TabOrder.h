#pragma once

#include <QObject>

#include <functional>
#include <vector>

class QToolBar;
class QWidget;

namespace reelkeep::ui {

// Tab goes through a window as it reads: its toolbar's items left to right, then the controls
// below in the order given. Kept so while the toolbar gains and loses items.
class TabOrder : public QObject {
    Q_OBJECT
public:
    using Controls = std::function<std::vector<QWidget*>()>;

    TabOrder(QToolBar& toolbar, Controls below);

    // Applies the order now; it is applied again after every change of the toolbar's items.
    void apply();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolBar& m_toolbar;
    Controls m_below;
};

} // namespace reelkeep::ui
