#pragma once

#include "support/FWAboutDialogText.h"

#include <QDialog>

namespace reelkeep::ui {

// The About window: the program's icon, name and version label, and the credits when the bundle
// has them (without, the window is 250 points high).
class AboutWindow final : public QDialog {
    Q_OBJECT
public:
    explicit AboutWindow(const AboutDialogText& text, QWidget* parent = nullptr);
};

} // namespace reelkeep::ui
