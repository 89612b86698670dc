#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QTreeWidget;
class QVBoxLayout;

namespace reelkeep::ui {

class VersionPictureRow;

// The lines between two chosen versions, shown in place of the version list until the user goes
// back; the list itself, with each version's own lines, is left as it is underneath. Above the lines,
// the picture of the pair: a clicked clip selects its lines, a selected line marks its clip.
class ComparisonPage final : public QWidget {
    Q_OBJECT
public:
    // Takes the list's place in its layout, hidden until show is called.
    explicit ComparisonPage(QTreeWidget& list);

    // The lines of the newer XML against the older, with the picture of the pair above them.
    void showLines(const std::string& title, const std::vector<std::string>& lines, const std::string& newerXml,
                   const std::string& olderXml);
    void goBack();

    QLabel* title() const { return m_title; }
    QListWidget* lines() const { return m_lines; }
    VersionPictureRow* picture() const { return m_picture; }

private:
    void selectLines(const std::vector<std::string>& lines);
    void markSelectedLine();

    QTreeWidget& m_list;
    QVBoxLayout* m_layout = nullptr;
    QLabel* m_title = nullptr;
    VersionPictureRow* m_picture = nullptr;
    QListWidget* m_lines = nullptr;
};

} // namespace reelkeep::ui
