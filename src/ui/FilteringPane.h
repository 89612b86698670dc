#pragma once

#include <QWidget>

#include <functional>
#include <vector>

class QCheckBox;

namespace reelkeep {
class Settings;
}

namespace reelkeep::ui {

// The ten kinds of change line the version list can hide, one switch each.
class FilteringPane final : public QWidget {
    Q_OBJECT
public:
    // prefsFilterChanged: a filter was switched; the version list shows itself again.
    FilteringPane(Settings& settings, std::function<void()> prefsFilterChanged, QWidget* parent = nullptr);

    const std::vector<QCheckBox*>& filterBoxes() const { return m_boxes; }
    // Shows the settings as they now hold, after the quick filters changed them.
    void refresh(const Settings& settings);

private:
    std::vector<QCheckBox*> m_boxes;
};

} // namespace reelkeep::ui
