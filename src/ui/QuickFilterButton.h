#pragma once

#include <QPushButton>

namespace reelkeep {
class Settings;
}

namespace reelkeep::ui {

// The filters of Preferences as a menu beside the search, bound to the same settings: the menu
// reads them each time it opens and stores every switch at once.
class QuickFilterButton final : public QPushButton {
    Q_OBJECT
public:
    explicit QuickFilterButton(Settings& settings, QWidget* parent = nullptr);

    // Shows the settings as they now hold.
    void refresh();

signals:
    void filtersChanged();

private:
    Settings& m_settings;
};

} // namespace reelkeep::ui
