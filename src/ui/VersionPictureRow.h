#pragma once

#include <QWidget>

#include <string>
#include <vector>

class QLabel;
class QToolButton;

namespace reelkeep::ui {

class PictureView;

// The row above a version's lines: a disclosure, and under it, once opened, the picture of the
// version against the one before it. The picture is made the first time it is opened.
class VersionPictureRow final : public QWidget {
    Q_OBJECT
public:
    VersionPictureRow(std::string newFile, std::string oldFile, bool open, QWidget* parent = nullptr);

    bool isOpen() const;
    void setOpen(bool open);
    QToolButton* disclosure() const { return m_disclosure; }
    // None until the picture was made.
    PictureView* pictureView() const { return m_view; }

signals:
    void opened(bool open);
    void clipClicked(const std::vector<std::string>& lines);
    // The row's height changed: its item must be measured again.
    void resized();

private:
    void showPicture(bool open);
    void makePicture();

    std::string m_newFile;
    std::string m_oldFile;
    QToolButton* m_disclosure = nullptr;
    PictureView* m_view = nullptr;
    QLabel* m_failure = nullptr;
};

} // namespace reelkeep::ui
