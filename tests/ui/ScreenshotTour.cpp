// Drives the real window through the screens worth looking at and photographs each: the Files pane
// with the watched projects, the Versions pane, the sequence dialog, the progress sheet and an alert. Run by
// scripts/screenshots.sh under a virtual X server, in a throwaway home it has filled.

#include "app/AppController.h"
#include "ui/AboutWindow.h"
#include "ui/CompareCommand.h"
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

bool waitFor(const std::function<bool()>& condition, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > milliseconds)
            return false;
        QEventLoop round;
        QTimer::singleShot(20, &round, &QEventLoop::quit);
        round.exec();
    }
    return true;
}

void settle()
{
    waitFor([] { return false; }, 400);
}

// The main window and whatever sheet or panel is up on it, as the screen shows them.
bool photograph(const QWidget& window, const QString& path)
{
    settle();
    QRect area = window.frameGeometry();
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible() && top != &window)
            area |= top->frameGeometry();
    const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
    const bool saved = shot.save(path);
    std::printf("%s %s (%dx%d)\n", saved ? "wrote" : "could not write", qPrintable(path), shot.width(), shot.height());
    return saved;
}

// A dark palette of the desktop's kind, for the pictures in both palettes.
QPalette darkPalette()
{
    QPalette dark;
    const QColor window(0x2b, 0x2d, 0x30), base(0x1e, 0x1f, 0x22), text(0xe6, 0xe6, 0xe6);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, QColor(0x33, 0x35, 0x39));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::PlaceholderText, QColor(0x9a, 0x9d, 0xa3));
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::Mid, QColor(0x4a, 0x4d, 0x52));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0x8e, 0xe6));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// Every project of the Versions pane with its newest picture open, in the light and the dark palette.
int photographPictures(MainWindow& window, const QDir& output)
{
    int failures = 0;
    QComboBox* projects = window.versionsPane()->versionFilePopup();
    const QPalette light = QApplication::palette();
    for (int project = 0; project < projects->count(); ++project) {
        projects->setCurrentIndex(project);
        emit projects->activated(project);
        waitFor([&] { return !window.versionsPane()->versionArray().empty() && Workers::running() == 0; }, 60000);
        QTreeWidget* outline = window.versionsPane()->versionOutlineView();
        auto* row = window.versionsPane()->pictures()->pictureRow(outline->topLevelItem(0));
        if (!row)
            continue;
        if (!row->isOpen())
            row->disclosure()->click();
        const QString name = QFileInfo(projects->itemText(project)).completeBaseName();
        failures += !photograph(window, output.filePath("picture-" + name + "-light.png"));
        QApplication::setPalette(darkPalette());
        failures += !photograph(window, output.filePath("picture-" + name + "-dark.png"));
        QApplication::setPalette(light);
    }
    return failures;
}

// The printed history, as a PDF that the script turns into pictures of its pages: the project on
// the screen (its picture above its lines), then the first project (lines with icons and without).
bool printHistory(MainWindow& window, const QDir& output)
{
    const auto print = [&](const QString& name) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(output.filePath(name));
        return window.printDocumentWithSettings(printer, false);
    };
    bool printed = print(QStringLiteral("printed.pdf"));
    QComboBox* projects = window.versionsPane()->versionFilePopup();
    projects->setCurrentIndex(0);
    emit projects->activated(0);
    waitFor([&] { return !window.versionsPane()->versionArray().empty() && Workers::running() == 0; }, 60000);
    printed =
        print(QStringLiteral("printed-") + QFileInfo(projects->itemText(0)).completeBaseName() + ".pdf") && printed;
    return printed;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: reelkeep-screenshot-tour OUTPUT-FOLDER PROJECT...\n");
        return 2;
    }
    const QDir output(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(output.path());

    auto ownedBridge = std::make_unique<QtWindowBridge>();
    QtWindowBridge& bridge = *ownedBridge;
    auto controller = AppController::init(std::move(ownedBridge));
    for (int i = 2; i < argc; ++i)
        controller->watching().watchList().addFileToList(argv[i]);

    int failures = 0;
    {
        MainWindow window(*controller);
        bridge.attach(&window);
        window.move(40, 40);
        window.awakeFromNib();
        window.awakeFromNib();
        waitFor([] { return Workers::running() == 0; }, 20000);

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
            versions->topLevelItem(versions->topLevelItemCount() - 2)->setSelected(true);
            QAction* restore = nullptr;
            for (QAction* action : window.versionsPane()->outlineMenu()->actions())
                if (action->text() == QStringLiteral("Restore This Version..."))
                    restore = action;
            bool asked = false;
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
            failures += !restore || !asked;
            settle();
        }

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
        outline->topLevelItem(rows - 1)->setSelected(true);
        outline->topLevelItem(rows - 2)->setSelected(true);
        window.compareCommand().compareSelectedVersions();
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
        operation->setDeterminateProgress(4);
        operation->incrementProgressBar();
        operation->incrementProgressBar();
        failures += !photograph(window, output.filePath("progress.png"));
        operation->endProgress();

        window.toolbarFiles();
        FWAlert::alertSheetWithMessageText("Final Cut Pro needs to be launched. Do you wish to continue?",
                                           {"Launch FCP", "Cancel", ""},
                                           "You must close any Final Cut Pro dialog boxes that pop up in order to "
                                           "generate XML information.",
                                           &window, false);
        failures += !photograph(window, output.filePath("alert.png"));
        if (auto* box = window.findChild<QMessageBox*>())
            box->buttons().first()->click();
        settle();

        // The tour is no bundle itself: the About window shows the bundle built beside it.
        const std::string bundle = (QCoreApplication::applicationDirPath() + "/../Reelkeep.app").toStdString();
        reelkeep::ui::AboutWindow about(reelkeep::AboutDialogText::forBundle(bundle), &window);
        about.show();
        failures += !photograph(about, output.filePath("about.png"));
        about.close();
        bridge.attach(nullptr);
    }
    return failures == 0 ? 0 : 1;
}
