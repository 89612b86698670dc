/*
 * Checks the shade of the open windows in two cases: a portal value that is there before the
 * window opens, and one that changes while it is open. The portal, when there is one, is started
 * first, then the palette, then the window, so that the first colours already reflect the answer.
 * Verdicts come from widget palettes and from one pixel of an icon, not from a reported setting.
 */
#include "StandInPortal.h"
#include "UiHarness.h"

#include "ui/DesktopPalette.h"
#include "ui/FWTableView.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesWindow.h"
#include "ui/ReelkeepImages.h"

#include <QApplication>
#include <QImage>

using namespace reelkeep::ui;

namespace {

enum class Shade { Light, Dark };

// The shade the widgets are drawn in, read from the colours they paint with.
Shade shadeOf(const QWidget* widget) { return DesktopPalette::isDark(widget->palette()) ? Shade::Dark : Shade::Light; }

// How light the in point's bracket is drawn: its upright stroke, in the icon's left part.
int inPointInkLightness()
{
    // Fetched again at each call, so the pixel shows the icon as the current palette draws it.
    const QImage image = ReelkeepImages::imageNamed("inpoint").pixmap(32, 32).toImage();
    // Row 16 is halfway down the 32-pixel icon. Lightness runs from 0 to 255: above 128 is the
    // light ink of a dark palette, below it the dark ink of a light one.
    return image.pixelColor(7, 16).lightness();
}

} // namespace

// Lets Shade travel through the QVariant behind the test's data columns. It stands outside the
// unnamed namespace because the macro specialises a Qt template.
Q_DECLARE_METATYPE(Shade)

// The window's colours follow the desktop's light or dark choice, read from a stand-in settings
// portal on the test's private bus.
class DesktopPaletteTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        uitest::clearHome();
        m_controller = std::make_unique<uitest::Controller>();
        m_controller->controller->settings().setValue("firstRun", false);
    }
    void cleanup()
    {
        uitest::settleWorkers();
        m_window.reset();
        m_palette.reset();
        m_controller.reset();
        // The application's palette outlives the window, so a dark row would otherwise leave its
        // colours to the next test.
        QApplication::setPalette(DesktopPalette::lightPalette());
    }

    void theStartingPaletteIsTheDesktopsChoice_data()
    {
        QTest::addColumn<int>("portal"); // the portal's answer; -1 when no portal runs
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<Shade>("shade");
        // Only the value 1 is expected to give dark; 2, 0, 7 and no portal at all end in light.
        QTest::newRow("prefers dark") << 1 << false << Shade::Dark;
        QTest::newRow("prefers light") << 2 << false << Shade::Light;
        QTest::newRow("no preference") << 0 << false << Shade::Light;
        QTest::newRow("an older portal prefers dark") << 1 << true << Shade::Dark;
        QTest::newRow("a value the portal does not define") << 7 << false << Shade::Light;
        QTest::newRow("nothing answers") << -1 << false << Shade::Light;
    }
    void theStartingPaletteIsTheDesktopsChoice()
    {
        QFETCH(int, portal);
        QFETCH(bool, readOnly);
        QFETCH(Shade, shade);
        std::unique_ptr<uitest::StandInPortal> standIn;
        // With -1 the pointer stays null and no portal is started.
        if (portal >= 0) {
            standIn = std::make_unique<uitest::StandInPortal>(std::uint32_t(portal),
                                                              readOnly ? uitest::StandInPortal::Version::ReadOnly
                                                                       : uitest::StandInPortal::Version::Current);
            // Without this check the rows that expect light could pass although no portal had
            // answered.
            QVERIFY(standIn->isServing());
        }
        CHECKED(openWindow());
        QCOMPARE(shadeOf(m_window.get()), shade);
        QCOMPARE(shadeOf(m_window->fileTableView()), shade);
        // The viewport is a widget of its own with its own palette, and it is where the rows are
        // painted, so it is checked apart from the table.
        QCOMPARE(shadeOf(m_window->fileTableView()->viewport()), shade);
        m_window->showPrefs();
        QCOMPARE(shadeOf(m_window->preferencesWindow()), shade);
        // One comparison covers both shades: dark needs a lightness above 128, light needs 128 or
        // less.
        QCOMPARE(inPointInkLightness() > 128, shade == Shade::Dark);
    }

    void aChangeWhileRunningRepaintsTheOpenWindows()
    {
        uitest::StandInPortal standIn(2);
        QVERIFY(standIn.isServing());
        CHECKED(openWindow());
        // Opened before the change, so that a second window is already standing when the colours
        // switch.
        m_window->showPrefs();
        QCOMPARE(shadeOf(m_window.get()), Shade::Light);

        standIn.changeColorScheme(1);
        // The change travels over the bus, so the first check waits. Once the main window has
        // turned, the others are expected to have turned with it.
        QTRY_COMPARE(shadeOf(m_window.get()), Shade::Dark);
        QCOMPARE(shadeOf(m_window->fileTableView()->viewport()), Shade::Dark);
        QCOMPARE(shadeOf(m_window->preferencesWindow()), Shade::Dark);
        // The icons already shown are drawn again in the new palette.
        QVERIFY(inPointInkLightness() > 128);

        // Having no preference has to bring light back, not keep the dark shade that came before.
        standIn.changeColorScheme(0);
        QTRY_COMPARE(shadeOf(m_window.get()), Shade::Light);
        QCOMPARE(shadeOf(m_window->preferencesWindow()), Shade::Light);
        QVERIFY(inPointInkLightness() < 128);
    }

private:
    void openWindow()
    {
        // Made before the window, so that the window is drawn in the desktop's shade from the
        // start.
        m_palette = std::make_unique<DesktopPalette>();
        m_window = uitest::wokenWindow(*m_controller);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }

    // Declared in order of creation; destruction runs the other way, with the window first.
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<DesktopPalette> m_palette;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(DesktopPaletteTest)
#include "DesktopPaletteTest.moc"
