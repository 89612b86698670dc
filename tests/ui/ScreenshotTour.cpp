// Drives the real window through the screens worth looking at and photographs each: the Files pane
// with the watched projects, the Versions pane, the sequence dialog, the progress sheet and an alert. Run by
// scripts/screenshots.sh under a virtual X server, in a throwaway home it has filled.

#include "app/AppController.h"
#include "ui/AboutWindow.h"
#include "ui/CompareCommand.h"
#include "ui/DesktopPalette.h"
#include "ui/FocusRing.h"
#include "ui/ComparisonPage.h"
#include "ui/FWOutlineView.h"
#include "ui/FWAlert.h"
#include "ui/FWOutlineView.h"
#include "ui/FWTableView.h"
#include "ui/MainWindow.h"
#include "foundation/Progress.h"
#include "ui/PerformancePane.h"
#include "ui/PreferencesWindow.h"
#include "ui/ProgressSheet.h"
#include "ui/QtWindowBridge.h"
#include "ui/SequenceDialog.h"
#include "ui/VersionPictureRow.h"
#include "ui/VersionPictures.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"
#include "watch/FWProject.h"
#include "ui/ProjectListModel.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QComboBox>
#include <QToolButton>
#include <QTreeWidget>
#include <QApplication>
#include <QPushButton>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPixmap>
#include <QPrinter>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <functional>

using namespace reelkeep;
using namespace reelkeep::ui;

namespace {

// Checks the condition first, so one that already holds returns at once without handling events.
// The limit is looked at between rounds, so a slow event handler can stretch the wait past it. A
// false result means the time ran out; most callers ignore it and photograph what is there.
bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        // Each round has its own loop that its own timer ends after 20 ms, so waits can be nested,
        // as the restore question below needs.
        QEventLoop round;
        QTimer::singleShot(20, &round, &QEventLoop::quit);
        round.exec();
    }
    return true;
}

void settle()
{
    // A condition that is never true makes this use up the full 400 ms, handling events and
    // painting all the while.
    waitFor([] { return false; }, 400);
}

// The main window and whatever sheet or panel is up on it, as the screen shows them.
bool photograph(const QWidget& window, const QString& path)
{
    settle();
    // The area grows to the rectangle around all visible top-level windows. A window over x 40 to
    // 839 with a dialog over x 700 to 999 gives a picture that starts at 40 and is 960 wide.
    QRect area = window.frameGeometry();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &window)
            area |= top->frameGeometry();
    // Window 0 stands for the whole screen, so whatever lies over the window is in the picture
    // too, which rendering the widget alone would miss.
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    // A grab that fails gives a null pixmap, which cannot be saved, so it too is reported and
    // returned as false.
    const bool saved = shot.save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(path), shot.width(), shot.height());
    return saved;
}

// Every project of the Versions pane with its newest picture open, in the light and the dark palette.
int photographPictures(MainWindow& window, const QDir& output)
{
    // Counts the pictures that could not be written; main adds the count to its own.
    int failures = 0;
    QComboBox* projects = window.versionsPane()->versionFilePopup();
    const QPalette light = QApplication::palette();
    for (int project = 0; project < projects->count(); ++project) {
        projects->setCurrentIndex(project);
        // Qt emits activated only for a choice made by the user, so after setCurrentIndex it is
        // sent by hand.
        emit projects->activated(project);
        waitFor([&] { return !window.versionsPane()->versionArray().empty() && Workers::running() == 0; }, 60000);
        QTreeWidget* outline = window.versionsPane()->versionOutlineView();
        auto* row = window.versionsPane()->pictures()->pictureRow(outline->topLevelItem(0));
        // A project whose newest version has no picture row is passed over and does not count as a
        // failure.
        if (!row)
            continue;
        if (!row->isOpen())
            row->disclosure()->click();
        // Only the last suffix is cut off: "Interview.v2.fcp" gives "Interview.v2".
        const QString name = QFileInfo(projects->itemText(project)).completeBaseName();
        failures += !photograph(window, output.filePath("picture-" + name + "-light.png"));
        QApplication::setPalette(DesktopPalette::darkPalette());
        failures += !photograph(window, output.filePath("picture-" + name + "-dark.png"));
        // The palette belongs to the whole application, so it is put back before the next
        // project's light picture.
        QApplication::setPalette(light);
    }
    return failures;
}

// The printed history, as a PDF that the script turns into pictures of its pages: the project on
// the screen (its picture above its lines), then the first project (lines with icons and without).
bool printHistory(MainWindow& window, const QDir& output)
{
    // Each document gets its own printer, because the output file is a setting of the printer.
    // With the PDF format set, the pages go to that file and not to a device.
    const auto print = [&](const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output.filePath(name));
        return window.printDocumentWithSettings(printer, false);
    };
    // Prints whatever project the Versions pane shows on entry, so it has to run before the
    // selection moves to index 0.
    bool printed = print(QStringLiteral("printed.pdf"));
    QComboBox* projects = window.versionsPane()->versionFilePopup();
    projects->setCurrentIndex(0);
    emit projects->activated(0);
    waitFor([&] { return !window.versionsPane()->versionArray().empty() && Workers::running() == 0; }, 60000);
    // The call stands to the left of && so that the second document is printed even when the first
    // one failed.
    printed =
        print(QStringLiteral("printed-") + QFileInfo(projects->itemText(0)).completeBaseName() + ".pdf") && printed;
    return printed;
}

// The window in the dark palette, as a desktop that prefers dark shows it: both panes, a search that
// finds nothing, and the panes of Preferences.
int photographDark(MainWindow& window, const QDir& output)
{
    const QPalette light = QApplication::palette();
    QApplication::setPalette(DesktopPalette::darkPalette());
    int failures = 0;
    // The focus ring shows only in the window that has the keyboard.
    window.activateWindow();
    // The window system grants activation some time after the request, so it is waited for before
    // focus is set.
    waitFor([&] { return window.isActiveWindow(); }, 5000);
    window.toolbarFiles();
    window.fileTableView()->selectRow(0);
    // Focus is given with Tab as its reason, as moving by keyboard would give it, and not as a
    // click would.
    window.fileTableView()->setFocus(Qt::TabFocusReason);
    failures += !photograph(window, output.filePath("dark-files.png"));
    window.toolbarVersions();
    // The project whose lines carry icons: its in and out points, its clips.
    QComboBox* projects = window.versionsPane()->versionFilePopup();
    // Gives -1 when no entry contains the word; the pane then stays on the project it already
    // shows.
    const int interview = projects->findText(QStringLiteral("Interview"), Qt::MatchContains);
    if (interview >= 0) {
        projects->setCurrentIndex(interview);
        emit projects->activated(interview);
    }
    // The list of the project shown before goes first.
    settle();
    waitFor([&] { return !window.versionsPane()->versionArray().empty() && Workers::running() == 0; }, 60000);
    window.versionsPane()->versionOutlineView()->expandAll();
    window.versionsPane()->versionOutlineView()->setFocus(Qt::TabFocusReason);
    failures += !photograph(window, output.filePath("dark-versions.png"));
    window.toolbarSearchField()->setText(QStringLiteral("no such change"));
    // An optional that holds an empty list still has a value, so a search without matches ends
    // this wait as well.
    waitFor([&] { return window.versionsPane()->versionSearchArray().has_value() && Workers::running() == 0; }, 30000);
    failures += !photograph(window, output.filePath("dark-versions-no-match.png"));
    window.toolbarSearchField()->clear();
    window.showPrefs();
    PreferencesWindow& preferences = *window.preferencesWindow();
    preferences.move(80, 80);
    // Pairs the method that shows a pane with the name of its picture; another pane needs only
    // another entry here.
    const std::pair<void (PreferencesWindow::*)(), const char*> panes[] = {
        {&PreferencesWindow::toolbarPrefsGeneral, "dark-prefs-general.png"},
        {&PreferencesWindow::toolbarPrefsManagement, "dark-prefs-management.png"},
    };
    for (const auto& [show, name] : panes) {
        (preferences.*show)();
        failures += !photograph(preferences, output.filePath(QString::fromLatin1(name)));
    }
    // Left open, this window would also be drawn into the pictures that follow, since photograph
    // takes in every visible top-level window.
    preferences.close();
    QApplication::setPalette(light);
    return failures;
}

} // namespace

// Takes the output folder and then the projects, so "out a.fcp b.fcp" watches two files. Returns 2
// when arguments are missing, 1 when any step failed and 0 otherwise. The steps share one window,
// so their order matters: each leaves behind the pane, project and selection that the next one
// starts from.
int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // Kept in a named variable so that it lives as long as the tour, and declared after the
    // application so that it goes first.
    const FocusRing focusRing;
    if (argc < 3) {
        std::fprintf(stderr, "usage: reelkeep-screenshot-tour OUTPUT-FOLDER PROJECT...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(output.path());

    auto ownedBridge = std::make_unique<QtWindowBridge>();
    // Taken before ownership moves to the controller; moving the unique_ptr hands over the pointer
    // and leaves the bridge itself where it is.
    QtWindowBridge& bridge = *ownedBridge;
    auto controller = AppController::init(std::move(ownedBridge));
    // The projects are added before the window exists, so its first list can already show them.
    for (int i = 2; i < argc; ++i)
        controller->watching().watchList().addFileToList(argv[i]);

    int failures = 0;
    {
        // The inner block ends the window's life before the controller it refers to.
        MainWindow window(*controller);
        bridge.attach(&window);
        window.move(40, 40);
        window.awakeFromNib();
        window.awakeFromNib();
        waitFor([] { return Workers::running() == 0; }, 20000);

        // When this sheet is up it is photographed and closed, or it would cover the pictures
        // after it.
        if (window.performanceSheet()) {
            failures += !photograph(window, output.filePath("first-run.png"));
            window.performanceSheet()->closeButton()->click();
        }
        failures += !photograph(window, output.filePath("files.png"));

        window.fileTableView()->selectRow(0);
        failures += !photograph(window, output.filePath("files-selected.png"));

        window.showSequenceDialog(window.projectList()->projectAt(0));
        waitFor([&] { return window.sequenceDialog()->sequenceArray().has_value(); }, 30000);
        failures += !photograph(window, output.filePath("sequence-dialog.png"));
        window.sequenceDialog()->cancelSequenceDialog();

        window.toolbarVersions();
        waitFor([&] { return !window.versionsPane()->versionArray().empty() && Workers::running() == 0; }, 60000);
        failures += !photograph(window, output.filePath("versions.png"));

        // The question that restoring a version asks, from the version's context menu; answered
        // Cancel, so nothing is restored.
        {
            FWOutlineView* versions = window.versionsPane()->versionOutlineView();
            versions->clearSelection();
            // Takes the last row but one, index 1 of three, so the project on show needs at least
            // two versions.
            versions->topLevelItem(versions->topLevelItemCount() - 2)->setSelected(true);
            QAction* restore = nullptr;
            for (QAction* action : window.versionsPane()->outlineMenu()->actions())
                if (action->text() == QStringLiteral("Restore This Version..."))
                    restore = action;
            bool asked = false;
            // Queued before the action is triggered, because trigger may not return until the
            // question is answered. The slot then runs from the question's own event loop,
            // photographs it and clicks Cancel.
            QTimer::singleShot(0, &window, [&] {
                asked = waitFor([&] { return window.findChild<QMessageBox*>() != nullptr; }, 10000);
                if (!asked)
                    return;
                failures += !photograph(window, output.filePath("restore-question.png"));
                for (QAbstractButton* button : window.findChild<QMessageBox*>()->buttons())
                    if (button->text() == QStringLiteral("Cancel"))
                        button->click();
            });
            if (restore)
                restore->trigger();
            // A missing menu entry and a question that never came add one failure between them,
            // not two.
            failures += !restore || !asked;
            // If the menu entry was missing, the queued slot runs only now, so this pause must
            // stay inside the block where the variables it refers to still exist.
            settle();
        }

        // Leaves the last project selected, so the search, the comparison and the first printed
        // document are all about that one.
        failures += photographPictures(window, output);

        // A search that finds nothing says so.
        window.toolbarSearchField()->setText(QStringLiteral("no such change"));
        waitFor([&] { return window.versionsPane()->versionSearchArray().has_value() && Workers::running() == 0; },
                30000);
        failures += !photograph(window, output.filePath("versions-no-match.png"));
        window.toolbarSearchField()->clear();

        // Versions 1 and 2 compared, in place of the list.
        FWOutlineView* outline = window.versionsPane()->versionOutlineView();
        const int rows = outline->topLevelItemCount();
        // The oldest versions stand at the bottom: with five rows, indexes 4 and 3 are versions 1
        // and 2.
        outline->topLevelItem(rows - 1)->setSelected(true);
        outline->topLevelItem(rows - 2)->setSelected(true);
        window.compareCommand().compareSelectedVersions();
        // Both conditions count: the page has to be up and the workers idle, so that no job is
        // still running when the picture is taken.
        waitFor([&] { return window.compareCommand().page()->isVisible() && Workers::running() == 0; }, 60000);
        failures += !photograph(window, output.filePath("comparison.png"));
        window.compareCommand().page()->goBack();

        failures += !printHistory(window, output);

        window.showPrefs();
        PreferencesWindow& preferences = *window.preferencesWindow();
        preferences.move(80, 80);
        const std::pair<void (PreferencesWindow::*)(), const char*> panes[] = {
            {&PreferencesWindow::toolbarPrefsGeneral, "prefs-general.png"},
            {&PreferencesWindow::toolbarPrefsPerformance, "prefs-performance.png"},
            {&PreferencesWindow::toolbarPrefsManagement, "prefs-management.png"},
            {&PreferencesWindow::toolbarPrefsFiltering, "prefs-filtering.png"},
        };
        for (const auto& [show, name] : panes) {
            (preferences.*show)();
            failures += !photograph(preferences, output.filePath(QString::fromLatin1(name)));
        }
        preferences.close();

        // The progress sheet as a long comparison shows it, halfway.
        auto operation = window.progressSheet()->beginOperation();
        operation->startProgress();
        // Four steps with two of them taken put the bar at one half.
        operation->setDeterminateProgress(4);
        operation->incrementProgressBar();
        operation->incrementProgressBar();
        failures += !photograph(window, output.filePath("progress.png"));
        operation->endProgress();

        window.toolbarFiles();
        // Unlike the restore question, this alert needs no timer: the call returns while the alert
        // is still up, and the code below photographs and answers it.
        FWAlert::alertSheetWithMessageText("Final Cut Pro needs to be launched. Do you wish to continue?",
                                           {"Launch FCP", "Cancel", ""},
                                           "You must close any Final Cut Pro dialog boxes that pop up in order to "
                                           "generate XML information.",
                                           &window, false);
        failures += !photograph(window, output.filePath("alert.png"));
        if (auto* box = window.findChild<QMessageBox*>())
            box->buttons().first()->click();
        settle();

        failures += photographDark(window, output);

        // The tour is no bundle itself: the About window shows the bundle built beside it.
        const std::string bundle = (QCoreApplication::applicationDirPath() + "/../Reelkeep.app").toStdString();
        // Has the window as parent but lives on the stack; declared later, it is destroyed first
        // and so is never deleted by its parent.
        reelkeep::ui::AboutWindow about(reelkeep::AboutDialogText::forBundle(bundle), &window);
        about.show();
        failures += !photograph(about, output.filePath("about.png"));
        about.close();
        bridge.attach(nullptr);
    }
    // The count is reduced to 0 or 1 because a Unix exit status keeps only eight bits, and 256
    // failures would read as success.
    return failures == 0 ? 0 : 1;
}
