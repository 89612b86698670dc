#pragma once

#include "platform/desktop/DesktopAppearance.h"

#include <QObject>
#include <QPalette>

#include <memory>

namespace reelkeep::ui {

// The window's colours follow the desktop's light or dark choice: read when the application
// starts and followed while it runs. Without a choice the light palette stays.
class DesktopPalette : public QObject {
    Q_OBJECT
public:
    explicit DesktopPalette(QObject* parent = nullptr);
    ~DesktopPalette() override;

    static QPalette lightPalette();
    static QPalette darkPalette();
    // True when the palette draws light text on dark fields.
    static bool isDark(const QPalette& palette);

    void apply(platform::ColorScheme scheme);

private:
    std::unique_ptr<platform::DesktopAppearance> m_watcher;
};

} // namespace reelkeep::ui
