/*
 * Reads the running window through the desktop's accessibility bus and fails when a control would
 * be announced without a name or by an internal identifier. A home folder with one project and two
 * stored versions is laid out once, and the window opened on it serves the whole run. The test
 * goes from the versions pane to the file list and on to the preference panes, reading the tree
 * again after each switch because a reading holds only what was showing at that moment. Each
 * reading is first judged as a whole, then searched for single nodes whose exact role and name
 * matter.
 */
#include "AtSpiTree.h"
#include "UiHarness.h"

#include "foundation/Settings.h"
#include "ui/MainWindow.h"
#include "ui/PreferencesWindow.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QCoreApplication>
#include <QRegularExpression>

using namespace reelkeep::ui;

namespace {

// Roles a screen reader announces by their name: one without a name is heard as its role alone.
const QStringList kNamedRoles{"push button",   "toggle button", "check box", "radio button", "combo box",
                              "text",          "spin button",   "table",     "tree",         "tree table",
                              "list",          "progress bar",  "tree item", "list item",    "cell",
                              "column header", "page tab",      "dialog",    "frame"};

// A nameless button under App and Main comes out as: App > Main > [push button] "".
QString describe(const uitest::AtSpiNode& node)
{
    return node.path.join(" > ") + " > [" + node.role + "] \"" + node.name + "\"";
}

// Nodes a screen reader would read badly: nameless controls and the code's own identifiers.
QStringList badlyNamed(const std::vector<uitest::AtSpiNode>& nodes)
{
    // Matches whole names such as colKind or 42: "col" followed by a capital, or nothing but
    // digits. The anchors let "Version 00002" and "column" pass.
    static const QRegularExpression identifier(QStringLiteral("^(col[A-Z]\\w*|\\d+)$"));
    QStringList found;
    // A name made only of spaces counts as none, but just for the roles in kNamedRoles; an
    // identifier is reported whatever the role.
    for (const uitest::AtSpiNode& node : nodes)
        if ((kNamedRoles.contains(node.role) && node.name.trimmed().isEmpty()) ||
            identifier.match(node.name).hasMatch())
            found << describe(node);
    return found;
}

// Gives the first exact match in reading order, or null. The pointer leads into nodes, so that
// vector has to outlive it.
const uitest::AtSpiNode* find(const std::vector<uitest::AtSpiNode>& nodes, const QString& role, const QString& name)
{
    for (const uitest::AtSpiNode& node : nodes)
        if (node.role == role && node.name == name)
            return &node;
    return nullptr;
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        uitest::clearHome();
        const std::string first = uitest::sampleText("enabled.xml");
        const std::string second = uitest::sampleText("disabled.xml");
        QVERIFY2(!first.empty() && !second.empty(), "the shared XMEML samples are missing");
        const QString versions = "Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp/";
        // Two different samples in one project folder make the two versions the test waits for;
        // the second is later looked up as "Version 00002".
        uitest::writeFile(versions + "Interview.00001.xml", first);
        uitest::writeFile(versions + "Interview.00002.xml", second);
        uitest::writeFile("Movies/Interview.fcp", first);
        m_controller = std::make_unique<uitest::Controller>();
        reelkeep::Settings& settings = m_controller->controller->settings();
        // The settings are in place before the window is woken. The path is stored with its tilde,
        // the same form the file table is later expected to show.
        settings.setValue("firstRun", false);
        settings.setValue("filelist", platform::PlistArray{
                                          platform::PlistDictionary{{"path", std::string("~/Movies/Interview.fcp")}}});
        m_window = uitest::wokenWindow(*m_controller);
    }
    void cleanupTestCase()
    {
        (void)QTest::qWaitFor([] { return Workers::running() == 0; }, 20000);
        // Delivers events still queued for the window and controller while both exist.
        QCoreApplication::sendPostedEvents();
        m_window.reset();
        m_controller.reset();
    }

    // One walk through the window: the accessibility bus is joined once per process.
    void everyControlHasAName()
    {
        // Nodes that are not showing are left out of a reading, so the window has to be on screen
        // first.
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->toolbarVersions();
        // The rows may arrive after the switch. Reading before both versions are in could miss the
        // tree items looked up below.
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(2), 20000);
        const auto versions = uitest::readAccessibleTree(QCoreApplication::applicationPid());
        // An empty reading would pass the name check without anything having been checked, so it
        // is ruled out first.
        QVERIFY2(!versions.empty(), "the window is not on the accessibility bus");
        QVERIFY2(badlyNamed(versions).isEmpty(), qPrintable(badlyNamed(versions).join('\n')));
        // A chooser is read as its choice, then its description.
        const auto* chooser = find(versions, "combo box", "Interview.fcp");
        QVERIFY(chooser && !chooser->description.isEmpty());
        QVERIFY(find(versions, "text", "Search changes"));
        // The outline may be exposed under either role; both are accepted.
        QVERIFY(find(versions, "tree", "Versions") || find(versions, "tree table", "Versions"));
        const auto* version = find(versions, "tree item", "Version 00002");
        QVERIFY(version);
        QVERIFY2(!version->description.isEmpty(), "a version is described by its date and size");

        m_window->toolbarFiles();
        const auto files = uitest::readAccessibleTree(QCoreApplication::applicationPid());
        QVERIFY2(badlyNamed(files).isEmpty(), qPrintable(badlyNamed(files).join('\n')));
        const auto* table = find(files, "table", "Watched projects");
        QVERIFY(table);
        // Compares order as well as text. Columns are filled in only for nodes whose role is
        // "table".
        QCOMPARE(table->columns, QStringList({"Kind", "Project", "Snapshot"}));
        const auto* project = find(files, "cell", "~/Movies/Interview.fcp");
        QVERIFY(project);
        QVERIFY2(project->description.contains("Backs up: Entire Project"), qPrintable(project->description));
        QVERIFY(find(files, "cell", "Take Snapshot"));

        m_window->showPrefs();
        QVERIFY(QTest::qWaitForWindowExposed(m_window->preferencesWindow()));
        using Pane = void (PreferencesWindow::*)();
        // A pane has to be brought forward before its controls can be judged, so each one gets a
        // reading of its own.
        for (const Pane pane :
             {&PreferencesWindow::toolbarPrefsGeneral, &PreferencesWindow::toolbarPrefsPerformance,
              &PreferencesWindow::toolbarPrefsManagement, &PreferencesWindow::toolbarPrefsFiltering}) {
            (m_window->preferencesWindow()->*pane)();
            const auto nodes = uitest::readAccessibleTree(QCoreApplication::applicationPid());
            QVERIFY2(badlyNamed(nodes).isEmpty(), qPrintable(badlyNamed(nodes).join('\n')));
        }
    }

private:
    // Declared before the window so that it is destroyed after it, also when cleanupTestCase has
    // not reset them.
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(AccessibilityTest)
#include "AccessibilityTest.moc"
