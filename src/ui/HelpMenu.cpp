/*
 * Fills the Help menu with actions that forward to the controller's support object. The two log
 * viewers are started on workers, while the other commands run directly on the main thread.
 */
#include "ui/HelpMenu.h"

#include "app/AppController.h"
#include "ui/AboutWindow.h"
#include "ui/Workers.h"

#include <QMenu>
#include <QMenuBar>

namespace reelkeep::ui {

void addHelpMenu(QMenuBar& menuBar, AppController& controller, QWidget& window)
{
    // The actions keep a reference to this object, so the controller must outlive the window. The
    // window is the context of each connection, which ends when the window is destroyed.
    SupportActions& support = controller.support();
    QMenu* help = menuBar.addMenu(QStringLiteral("&Help"));
    help->addAction(QStringLiteral("Reelkeep &Help"), &window, [&support] { support.helpUserManual(); })
        ->setShortcut(QKeySequence::HelpContents);
    help->addAction(QStringLiteral("Reelkeep Home Page"), &window, [&support] { support.helpAppHome(); });
    help->addAction(QStringLiteral("Fernwick Home Page"), &window, [&support] { support.helpFWHome(); });
    help->addAction(QStringLiteral("Suggest a Feature..."), &window, [&support] { support.helpSuggestFeature(); });
    help->addAction(QStringLiteral("Report a Bug..."), &window, [&support] { support.helpReportBug(); });
    help->addSeparator();
    // Run on a worker so that the window stays responsive until the call returns; its result is
    // dropped.
    help->addAction(QStringLiteral("View Log"), &window,
                    [&support] { Workers::start([&support] { (void)support.viewLog(); }); });
    help->addAction(QStringLiteral("View Task Log"), &window,
                    [&support] { Workers::start([&support] { (void)support.viewTaskLog(); }); });
    help->addAction(QStringLiteral("Gather Logs"), &window, [&support] { support.gatherLogs(); });
    help->addAction(QStringLiteral("Trash Caches..."), &window, [&support] { support.trashCaches(); });
    help->addSeparator();
    help->addAction(QStringLiteral("Check for Updates..."), &window, [&support] { support.manualUpdateCheck(); });
    help->addSeparator();
    QAction* about = help->addAction(QStringLiteral("&About Reelkeep"), &window, [&support, &window] {
        // Each use makes a new dialog, which is deleted when closed. The text is fetched at that
        // moment, not when the menu is built.
        auto* dialog = new AboutWindow(support.aboutDialogText(), &window);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->show();
    });
    // On macOS this role moves the item into the application menu.
    about->setMenuRole(QAction::AboutRole);
    about->setObjectName(QStringLiteral("showAboutDialog"));
}

} // namespace reelkeep::ui
