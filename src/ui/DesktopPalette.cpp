#include "ui/DesktopPalette.h"

#include <QApplication>
#include <QStyle>

namespace reelkeep::ui {

namespace {

struct RoleColour {
    QPalette::ColorRole role;
    QColor active;
    QColor disabled;
};

// Fields darker than their window, text light enough on both, and a highlight that white text
// reads on; disabled text stays readable but plainly quieter.
const RoleColour kDarkColours[] = {
    {QPalette::Window, QColor(0x32, 0x33, 0x37), QColor(0x32, 0x33, 0x37)},
    {QPalette::WindowText, QColor(0xe6, 0xe7, 0xe9), QColor(0x80, 0x82, 0x88)},
    {QPalette::Base, QColor(0x1f, 0x20, 0x23), QColor(0x2a, 0x2b, 0x2e)},
    {QPalette::AlternateBase, QColor(0x2a, 0x2b, 0x2f), QColor(0x2a, 0x2b, 0x2f)},
    {QPalette::Text, QColor(0xe6, 0xe7, 0xe9), QColor(0x80, 0x82, 0x88)},
    {QPalette::PlaceholderText, QColor(0x9c, 0x9f, 0xa6), QColor(0x6c, 0x6e, 0x74)},
    {QPalette::Button, QColor(0x3c, 0x3d, 0x42), QColor(0x36, 0x37, 0x3b)},
    {QPalette::ButtonText, QColor(0xe6, 0xe7, 0xe9), QColor(0x80, 0x82, 0x88)},
    {QPalette::BrightText, QColor(0xff, 0x6b, 0x6b), QColor(0xff, 0x6b, 0x6b)},
    {QPalette::Light, QColor(0x58, 0x5a, 0x60), QColor(0x4a, 0x4b, 0x50)},
    {QPalette::Midlight, QColor(0x48, 0x49, 0x4e), QColor(0x40, 0x41, 0x46)},
    {QPalette::Mid, QColor(0x5a, 0x5c, 0x63), QColor(0x48, 0x49, 0x4e)},
    {QPalette::Dark, QColor(0x1a, 0x1b, 0x1d), QColor(0x1a, 0x1b, 0x1d)},
    {QPalette::Shadow, QColor(0x0c, 0x0c, 0x0d), QColor(0x0c, 0x0c, 0x0d)},
    {QPalette::Highlight, QColor(0x2f, 0x6f, 0xd0), QColor(0x44, 0x46, 0x4c)},
    {QPalette::HighlightedText, QColor(0xff, 0xff, 0xff), QColor(0xa0, 0xa2, 0xa8)},
    {QPalette::Link, QColor(0x6c, 0xb4, 0xff), QColor(0x5a, 0x7a, 0x9c)},
    {QPalette::LinkVisited, QColor(0xb8, 0x94, 0xff), QColor(0x80, 0x6c, 0xa0)},
    {QPalette::ToolTipBase, QColor(0x45, 0x47, 0x4d), QColor(0x45, 0x47, 0x4d)},
    {QPalette::ToolTipText, QColor(0xee, 0xef, 0xf1), QColor(0x9c, 0x9f, 0xa6)},
};

} // namespace

DesktopPalette::DesktopPalette(QObject* parent) : QObject(parent)
{
    // Followed before it is read, so that no change falls between the two. The desktop's signal
    // arrives on the watcher's thread; palettes change on the main thread.
    m_watcher = platform::DesktopAppearance::watchColorScheme([this](platform::ColorScheme scheme) {
        QMetaObject::invokeMethod(
            this, [this, scheme] { apply(scheme); }, Qt::QueuedConnection);
    });
    apply(platform::DesktopAppearance::colorScheme());
}

// The watcher's thread ends before the object it posts to goes.
DesktopPalette::~DesktopPalette() { m_watcher.reset(); }

QPalette DesktopPalette::lightPalette() { return QApplication::style()->standardPalette(); }

QPalette DesktopPalette::darkPalette()
{
    QPalette palette;
    for (const RoleColour& colour : kDarkColours) {
        palette.setColor(QPalette::Active, colour.role, colour.active);
        palette.setColor(QPalette::Inactive, colour.role, colour.active);
        palette.setColor(QPalette::Disabled, colour.role, colour.disabled);
    }
    return palette;
}

bool DesktopPalette::isDark(const QPalette& palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void DesktopPalette::apply(platform::ColorScheme scheme)
{
    QApplication::setPalette(scheme == platform::ColorScheme::PreferDark ? darkPalette() : lightPalette());
}

} // namespace reelkeep::ui
