#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QTreeWidget;

namespace reelkeep::ui {

// The lines between two chosen versions, shown in place of the version list until the user goes
// back; the list itself, with each version's own lines, is left as it is underneath.
class ComparisonPage final : public QWidget {
    Q_OBJECT
public:
    // Takes the list's place in its layout, hidden until show is called.
    explicit ComparisonPage(QTreeWidget& list);

    void showLines(const std::string& title, const std::vector<std::string>& lines);
    void goBack();

    QLabel* title() const { return m_title; }
    QListWidget* lines() const { return m_lines; }

private:
    QTreeWidget& m_list;
    QLabel* m_title = nullptr;
    QListWidget* m_lines = nullptr;
};

} // namespace reelkeep::ui
