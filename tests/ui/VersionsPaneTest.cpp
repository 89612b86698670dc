/*
 * Drives the Versions pane of a real main window, then checks its outline, status label and menus
 * and the files left on disk. Tests fill the pane in one of two ways: updateVersionArray() hands
 * it records with no files behind them, while files stored in kFolder are read by the window's
 * workers once the pane is shown. Results from workers arrive later, hence the checks that retry
 * until a timeout. Every row starts from an emptied home with its own controller and window, so
 * nothing carries over except what is global to the process.
 */
#include "UiHarness.h"

#include "foundation/Settings.h"
#include "changes/wording/ChangeIcons.h"
#include "history/ChangelistCacheFile.h"
#include "history/VersionMarks.h"
#include "platform/plist/PropertyList.h"
#include "ui/CellRoles.h"
#include "ui/FWAlert.h"
#include "ui/FWNotificationCenter.h"
#include "ui/FWOutlineView.h"
#include "ui/MainWindow.h"
#include "ui/MarkCommands.h"
#include "ui/FWSegmentedCell.h"
#include "ui/FilteringPane.h"
#include "ui/PreferencesWindow.h"
#include "ui/QuickFilterButton.h"
#include "ui/SettingsBinding.h"
#include "ui/ProgressSheet.h"
#include "ui/ReelkeepImages.h"
#include "ui/VersionOutlineCell.h"
#include "ui/PictureDisclosures.h"
#include "ui/PictureView.h"
#include "ui/VersionPictureRow.h"
#include "ui/VersionPictures.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLocale>
#include <QTimeZone>
#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QProcess>
#include <QTimer>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace reelkeep;
using namespace reelkeep::ui;

namespace {

using uitest::storeSample;

// Relative to the home folder, as writeFile() and writeProject() take it; versionFolder() gives
// the absolute path.
const QString kFolder = uitest::kInterviewVersions;

QString versionFolder() { return uitest::home() + "/" + kFolder; }

// Builds a record in memory only: the file path is filled in, but nothing is written there.
// Version "00002" with the default type gets Interview.00002.xml in versionFolder(). The fixed
// size text turns up in the subtitle that versionDatesFollowTheLocaleInLocalTime() expects.
VersionRecord record(const std::string& version, std::vector<std::string> lines, const std::string& type = "xml")
{
    VersionRecord result;
    result.version = version;
    result.changelist = std::move(lines);
    result.type = type;
    result.size = "12 KB";
    result.file =
        (versionFolder() + "/Interview." + QString::fromStdString(version) + "." + QString::fromStdString(type))
            .toStdString();
    return result;
}

// Reads the items rather than the painted rows, so a row scrolled out of view is listed too, in
// outline order.
QStringList topLevelTitles(const QTreeWidget* outline)
{
    QStringList titles;
    for (int row = 0; row < outline->topLevelItemCount(); ++row)
        titles << outline->topLevelItem(row)->text(0);
    return titles;
}

// A stored version without XML: a project copy, different from the one before it.
void storeProjectCopy(int number)
{
    // The number is padded to five digits, so 2 gives Interview.00002.fcp. It also goes into the
    // sequence's name, which is what makes the copies differ; the empty UUID leaves that element
    // out.
    uitest::writeProject(kFolder + QString("/Interview.%1.fcp").arg(number, 5, 10, QChar('0')),
                         {{"", "Sequence " + std::to_string(number)}});
}

// The trash folder of the freedesktop.org standard at its default place. It does not exist in a
// home just emptied, so its mere presence shows that something was removed.
QString trash() { return uitest::home() + "/.local/share/Trash/files"; }

// Compares the whole text, dots included, and looks only at the menu's own actions, not into
// submenus. Gives null when there is no match.
QAction* actionNamed(const QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// test of the same name, and init() and cleanup() run around each row of it. The helpers further
// down are plain private functions, so they are not taken for tests.
class VersionsPaneTest : public QObject {
    Q_OBJECT
private slots:
    // The home is emptied before the controller is made, so that the controller meets no files of
    // the row before. The window is attached to the bridge but not woken here; openVersions() does
    // that for the tests that need it.
    void init()
    {
        uitest::clearHome();
        m_controller = std::make_unique<uitest::Controller>();
        m_window = std::make_unique<MainWindow>(*m_controller->controller);
        m_controller->bridge->attach(m_window.get());
    }
    void cleanup()
    {
        // deleteKeysPostTheRemoveNotifications() registers this object with closures that refer to
        // its locals. A failed check returns from the test at once, so the observers are taken off
        // here, where it happens in either case.
        FWNotificationCenter::defaultCenter().removeObserver(this, FWNotificationCenter::kDeleteBackup);
        FWNotificationCenter::defaultCenter().removeObserver(this, FWNotificationCenter::kDeleteAllBackups);
        // Workers may have left calls queued for the window or the controller, so both stay alive
        // until these have run. The window goes first, since it was built on a reference to the
        // controller.
        uitest::settleWorkers(std::chrono::milliseconds(60000));
        m_window.reset();
        m_controller.reset();
    }

    // Each row gives the settings to switch, the value to store in them and the lines of
    // allLines() that must remain. filterClips takes the In Point, codec and video clip lines but
    // leaves both subclip lines, although "subclip" contains "clip". filterSequences takes just
    // the line that names a sequence.
    void filtersHideLinesByTheirWording_data()
    {
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<int>("value");
        QTest::addColumn<QStringList>("shown");
        const QStringList all = allLines();
        QTest::newRow("none") << QStringList{} << 1 << all;
        QTest::newRow("filterClips") << QStringList{"filterClips"} << 1
                                     << QStringList{"Subclip Interview width changed to 720", "New subclip added: X",
                                                    "Marker Intro added"};
        QTest::newRow("filterSequences") << QStringList{"filterSequences"} << 1
                                         << QStringList{"In Point of clip Interview removed",
                                                        "Subclip Interview width changed to 720",
                                                        "New subclip added: X", "Clip codec changed to H.264",
                                                        "Marker Intro added"};
        QTest::newRow("two filters") << QStringList{"filterClips", "filterMarkers"} << 1
                                     << QStringList{"Subclip Interview width changed to 720", "New subclip added: X"};
        // A filter is on at exactly 1, so testing the setting for non-zero would be wrong: here 2
        // has to leave all six lines.
        QTest::newRow("a value of 2 is off") << QStringList{"filterClips"} << 2 << all;
    }
    void filtersHideLinesByTheirWording()
    {
        QFETCH(QStringList, filters);
        QFETCH(int, value);
        QFETCH(QStringList, shown);
        // Set before updateVersionArray(), because the outline is read straight after that call
        // without waiting for a later change of the settings to reach it.
        for (const QString& key : filters)
            settings().setValue(key.toStdString(), value);
        VersionsPane* pane = m_window->versionsPane();
        const VersionRecord stored = record("00002", toLines(allLines()));
        pane->updateVersionArray({stored});
        QCOMPARE(uitest::changeLinesOf(pane->versionOutlineView()->topLevelItem(0)), shown);
        QCOMPARE(pane->versionArray().front(), stored); // the filters never change the records
    }

    // The search ignores case and works line by line: "interview" keeps version 00002 with only
    // its In Point line and drops version 00001, whose single line does not match. The records
    // themselves come back in full once the field is empty.
    void searchShowsOnlyMatchingVersionsUntilEmptied()
    {
        VersionsPane* pane = m_window->versionsPane();
        pane->updateVersionArray({record("00002", {"Marker Intro added", "In Point of clip Interview removed"}),
                                  record("00001", {"(Base version)"})});
        m_window->toolbarSearchField()->setText("interview");
        QTRY_VERIFY_WITH_TIMEOUT(pane->versionSearchArray().has_value(), 10000);
        QCOMPARE(topLevelTitles(pane->versionOutlineView()), QStringList{"Version 00002"});
        QCOMPARE(uitest::changeLinesOf(pane->versionOutlineView()->topLevelItem(0)),
                 QStringList{"In Point of clip Interview removed"});

        m_window->toolbarSearchField()->setText("no such words");
        // versionSearchArray() already holds a value from the first search, so it cannot tell when
        // the second one is done. The outline running empty does.
        QTRY_COMPARE_WITH_TIMEOUT(pane->versionOutlineView()->topLevelItemCount(), 0, 10000);

        m_window->toolbarSearchField()->clear();
        // Unlike a search, emptying the field takes effect at once, so neither check here waits.
        QVERIFY(!pane->versionSearchArray().has_value());
        QCOMPARE(topLevelTitles(pane->versionOutlineView()), (QStringList{"Version 00002", "Version 00001"}));
    }

    // The rows cover which message wins when several could apply. An empty status means that the
    // label is hidden as well.
    void emptyStatesSayWhatTheOutlineDoesNot_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("filters");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("status");
        QTest::newRow("no versions") << QStringList{} << QStringList{} << ""
                                     << "No versions yet: save the project in the editor";
        QTest::newRow("nothing hidden") << allLines() << QStringList{} << ""
                                        << "";
        QTest::newRow("one line hidden") << allLines() << QStringList{"filterMarkers"} << ""
                                         << "1 line hidden by the filters";
        // filterClips hides three of the six lines and filterMarkers one more, which makes the 4.
        QTest::newRow("lines hidden") << allLines() << QStringList{"filterClips", "filterMarkers"} << ""
                                      << "4 lines hidden by the filters";
        QTest::newRow("search without a match") << allLines() << QStringList{} << "zebra"
                                                << "No line matches \"zebra\"";
        // "intro" does occur, in "Marker Intro added", but the filter hides that line. The status
        // therefore names the filters instead of saying that no line matches.
        QTest::newRow("search with lines hidden") << allLines() << QStringList{"filterMarkers"} << "intro"
                                                  << "1 line hidden by the filters";
    }
    void emptyStatesSayWhatTheOutlineDoesNot()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, filters);
        QFETCH(QString, search);
        QFETCH(QString, status);
        for (const QString& key : filters)
            settings().setValue(key.toStdString(), 1);
        VersionsPane* pane = m_window->versionsPane();
        std::vector<VersionRecord> versions;
        if (!lines.isEmpty())
            versions.push_back(record("00002", toLines(lines)));
        pane->updateVersionArray(versions);
        m_window->toolbarSearchField()->setText(search);
        // With a search text this waits for the result. Without one the field does not change and
        // no search array exists, so the comparison holds at once.
        QTRY_COMPARE_WITH_TIMEOUT(pane->versionSearchArray().has_value(), !search.isEmpty(), 10000);
        QCOMPARE(pane->statusLabel()->text(), status);
        // The window is not shown in this test, so isVisible() would be false for every row.
        // isVisibleTo() asks whether the label would show if the pane did.
        QCOMPARE(pane->statusLabel()->isVisibleTo(pane), !status.isEmpty());
    }

    // The same short form the Files pane uses, in the user's locale and local time; no raw offset.
    void versionDatesFollowTheLocaleInLocalTime()
    {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        VersionRecord stored = record("00002", {"Marker Intro added"});
        const QDateTime saved = QDateTime::fromSecsSinceEpoch(1799124081, QTimeZone::utc());
        stored.date = std::chrono::system_clock::time_point(std::chrono::seconds(saved.toSecsSinceEpoch()));
        VersionsPane* pane = m_window->versionsPane();
        pane->updateVersionArray({stored});
        const QString subtitle = pane->versionOutlineView()->topLevelItem(0)->data(0, SubtitleRole).toString();
        // Set back before the comparison: a failing QCOMPARE returns at once, and the default
        // locale is shared by the whole process, so German would stay on for the tests that
        // follow.
        QLocale::setDefault(QLocale::c());
        // The expected time goes through toLocalTime() too, so the test holds in whatever time
        // zone it runs. After it come the size from record() and the summary of the single marker
        // line.
        QCOMPARE(subtitle, saved.toLocalTime().toString("dd.MM.yy HH:mm") + "   12 KB   1 change: 1 marker");
    }

    // The quick filter menu and the check box in Preferences are two views of one setting. The
    // test changes it from each side and checks that the other side and the outline follow.
    void quickFiltersSwitchTheSettingsOfPreferences()
    {
        VersionsPane* pane = m_window->versionsPane();
        pane->updateVersionArray({record("00002", toLines(allLines()))});
        m_window->showPrefs();
        // Both the check box and the menu action carry the settings key as their object name,
        // which is how findChild() tells them from the other filters. Either is null when no such
        // child exists.
        QCheckBox* box = m_window->preferencesWindow()->filteringPane()->findChild<QCheckBox*>("filterMarkers");
        auto* toggle = pane->quickFilters()->menu()->findChild<QAction*>("filterMarkers");
        QVERIFY(box && toggle && !box->isChecked());
        toggle->trigger();
        QCOMPARE(SettingsBinding::integerSetting(settings(), "filterMarkers", 0), 1);
        QVERIFY(box->isChecked());
        QVERIFY(!uitest::changeLinesOf(pane->versionOutlineView()->topLevelItem(0)).contains("Marker Intro added"));
        QCOMPARE(pane->statusLabel()->text(), QString("1 line hidden by the filters"));
        box->click(); // and back from Preferences
        QTRY_COMPARE_WITH_TIMEOUT(pane->statusLabel()->text(), QString(), 10000);
        // Emitted by hand in place of opening the menu. After this signal the action has to show
        // the value that the check box has just written.
        emit pane->quickFilters()->menu()->aboutToShow();
        QVERIFY(!toggle->isChecked());
    }

    // Version 00002 is a project copy without XML between two versions that have it. Version 00003
    // is still compared with an XML version, so it shows one change, while the oldest shows only
    // the base line.
    void outlineOfMixedXMLAndProjectCopyVersions()
    {
        REQUIRE_SAMPLES();
        CHECKED(storeSample(1, "enabled.xml"));
        storeProjectCopy(2);
        CHECKED(storeSample(3, "disabled.xml"));
        // Starts the refresh that reads the three stored files; the outline is checked once all
        // three records have arrived.
        m_window->toolbarVersions();
        VersionsPane* pane = m_window->versionsPane();
        QTRY_COMPARE_WITH_TIMEOUT(pane->versionArray().size(), std::size_t(3), 30000);
        FWOutlineView* outline = pane->versionOutlineView();
        // Newest first; the project copy of 00002 and its XML-less line between the XML versions.
        QCOMPARE(topLevelTitles(outline), (QStringList{"Version 00003", "Version 00002", "Version 00001"}));
        QCOMPARE(uitest::changeLinesOf(outline->topLevelItem(1)), QStringList{"XML copy 00002 not generated"});
        QCOMPARE(uitest::changeLinesOf(outline->topLevelItem(2)), QStringList{"(Base version)"});
        for (int row = 0; row < 3; ++row) {
            QTreeWidgetItem* item = outline->topLevelItem(row);
            QVERIFY(item->isExpanded());
            QCOMPARE(outline->visualItemRect(item).height(), VersionOutlineCell::kRecordRowHeight);
            // The summary follows the size where there are changes to count.
            const QString summary = row == 0 ? "   1 change: 1 clip" : "";
            // Only the end is compared, which keeps the date at the front of the subtitle out of
            // the check. Row 0 is the one row with a summary after its size.
            QVERIFY(item->data(0, SubtitleRole)
                        .toString()
                        .endsWith("   " + QString::fromStdString(pane->versionArray()[row].size) + summary));
        }
        // A version without XML has no picture row, so its line is child 0. In version 00003 the
        // picture row takes that place and the change line moves to child 1.
        QVERIFY(VersionOutlineCell::isMissingXMLLine(outline->topLevelItem(1)->child(0)->text(0)));
        // "Clip ... enabled" carries the clip icon.
        QVERIFY(!outline->topLevelItem(0)->child(1)->icon(0).isNull()); // under the picture row
        QVERIFY(m_window->indexOfToolbarItem(m_window->toolbarGenerateXMLItem()) >= 0);
    }

    // Opens the picture, rebuilds the outline and expects it open again, then closes it and
    // expects the same. What is remembered has to outlive the row widgets, since each rebuild
    // makes new ones.
    void pictureDisclosureIsRememberedPerProject()
    {
        REQUIRE_SAMPLES();
        VersionPictureRow* row = openPictureOfDisabledClip();
        QVERIFY(row);
        QVERIFY(row->pictureView()->isVisible());
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        // The row is measured for the picture, above the lines.
        QVERIFY(outline->visualItemRect(outline->topLevelItem(0)->child(0)).height() > row->pictureView()->height());
        m_window->versionsPane()->reloadOutline();
        VersionPictureRow* again = pictureRowOfNewest();
        // A different pointer shows that the row was built anew, so its open state must come from
        // the stored setting and not from the old widget.
        QVERIFY(again && again != row && again->isOpen());
        // The same version number under another project stays closed: the project is part of what
        // is remembered.
        QVERIFY(!PictureDisclosures::isOpen(settings(), "Other.fcp", "00002"));
        QTest::mouseClick(again->disclosure(), Qt::LeftButton);
        m_window->versionsPane()->reloadOutline();
        QVERIFY(!pictureRowOfNewest()->isOpen());
        // The base version has no picture.
        QVERIFY(!m_window->versionsPane()->pictures()->pictureRow(
            m_window->versionsPane()->versionOutlineView()->topLevelItem(1)));
    }

    // Checks the link between picture and outline in both directions: a click on a clip selects
    // that clip's lines, and a selected line marks its clip.
    void clickingAClipSelectsItsLinesAndSelectingALineMarksItsClip()
    {
        REQUIRE_SAMPLES();
        VersionPictureRow* row = openPictureOfDisabledClip();
        QVERIFY(row);
        PictureView* view = row->pictureView();
        const PictureClip* changed = firstClipWithLines(view->picture());
        QVERIFY(changed);
        QStringList expected;
        // A clip holds indexes into the lines of its picture, not the texts, so they are looked up
        // there before being compared with the outline.
        for (std::size_t line : changed->lines)
            expected << QString::fromStdString(view->picture().lines[line]);
        const QPointF centre = view->centreOf(*changed);
        // A click at a negative position would miss the view, and the failure would then show up
        // only in the selection further down.
        QVERIFY(centre.x() >= 0);
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        QTest::mouseClick(view, Qt::LeftButton, {}, centre.toPoint());
        QStringList selected;
        for (const QTreeWidgetItem* item : outline->selectedItems())
            selected << item->text(0);
        QCOMPARE(selected, expected);

        outline->clearSelection();
        // The mark has to go with the selection. Otherwise the last check could pass on the mark
        // left by the click above.
        QVERIFY(!view->markedClip());
        QTreeWidgetItem* version = outline->topLevelItem(0);
        // Starts at 1 because child 0 is the picture row, which is no change line.
        for (int child = 1; child < version->childCount(); ++child)
            if (version->child(child)->text(0) == expected.first())
                outline->setCurrentItem(version->child(child));
        // Compares addresses: the marked clip must be the very object inside the view's picture
        // that firstClipWithLines() found.
        QCOMPARE(view->markedClip(), changed);
    }

    void everyChangeLineIconHasAnImage_data()
    {
        QTest::addColumn<QString>("line");
        for (const char* line :
             {"New bin added: Selects", "Out Point of clip Interview changed", "In Point of clip Interview changed",
              "Marker Chapter 1 added", "New filter added: Gaussian Blur", "New generator added: Slug",
              "Cross Dissolve transition removed", "New subclip added: Take 2", "New multiclip added: Angles",
              "Clip Interview disabled", "Backup sequence changed to Main"})
            QTest::newRow(line) << QString::fromLatin1(line);
    }
    // Goes through both lookups that a line needs: first from its wording to an icon file name,
    // then from that name to an image. A name without an image behind it fails in the second, with
    // the file name as the message.
    void everyChangeLineIconHasAnImage()
    {
        QFETCH(QString, line);
        const std::optional<std::string> file = reelkeep::iconFilenameForString(line.toStdString());
        QVERIFY(file);
        // Images are asked for without folder or extension, so baseName() cuts both off.
        const QIcon image = ReelkeepImages::imageNamed(QFileInfo(QString::fromStdString(*file)).baseName());
        QVERIFY2(!image.isNull(), file->c_str());
    }

    // Length is looked at before width. A line of 69 characters keeps the single height of 18 even
    // in a column of 100 that cannot hold it; at 70 the width decides between 18 and 36.
    void rowHeightsOfChangeLines_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("columnWidth");
        QTest::addColumn<int>("height");
        QTest::newRow("69 characters") << 69 << 100 << 18;
        QTest::newRow("70 characters that fit") << 70 << 4000 << 18;
        QTest::newRow("70 characters on two lines") << 70 << 0 << 36;
    }
    void rowHeightsOfChangeLines()
    {
        QFETCH(int, length);
        QFETCH(int, columnWidth);
        QFETCH(int, height);
        const QFont font;
        const QString line(length, QChar('m'));
        // Zero width here means "room for a little over half the line".
        const int indentation = 20;
        // Derived from the font's own measure, so the case does not depend on which font is
        // installed. If the line measures 700, the width is 420 + 20 + 55 = 495: more than half
        // the line fits after the deductions, so the text takes two lines and not three.
        const int width = columnWidth > 0
                              ? columnWidth
                              : static_cast<int>(QFontMetricsF(font).horizontalAdvance(line) * 0.6) + indentation + 55;
        QCOMPARE(VersionOutlineCell::lineRowHeight(line, font, width, indentation), height);
    }

    // Four key presses, two notifications. With nothing selected, Delete alone does nothing and
    // Control with Backspace asks for all. With a change line selected Delete does nothing, and
    // with the version itself selected Backspace asks for that one.
    void deleteKeysPostTheRemoveNotifications()
    {
        std::vector<std::string> posted;
        FWNotificationCenter& center = FWNotificationCenter::defaultCenter();
        center.addObserver(this, FWNotificationCenter::kDeleteBackup, [&](const QVariant& object) {
            posted.push_back("one " + object.value<VersionRecord>().version);
        });
        center.addObserver(this, FWNotificationCenter::kDeleteAllBackups,
                           [&](const QVariant&) { posted.push_back("all"); });
        VersionsPane* pane = m_window->versionsPane();
        pane->updateVersionArray({record("00002", {"Marker Intro added"})});
        FWOutlineView* outline = pane->versionOutlineView();

        outline->clearSelection();
        QTest::keyClick(outline, Qt::Key_Delete);
        QTest::keyClick(outline, Qt::Key_Backspace, Qt::ControlModifier);
        outline->setCurrentItem(outline->topLevelItem(0)->child(0));
        QTest::keyClick(outline, Qt::Key_Delete);
        outline->setCurrentItem(outline->topLevelItem(0));
        QTest::keyClick(outline, Qt::Key_Backspace);
        QCOMPARE(posted, (std::vector<std::string>{"all", "one 00002"}));
    }

    // The answer is the value given to FWAlert: 1 stands for the removing button and 0 for Cancel.
    void removingOneVersion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("removed");
        QTest::newRow("Remove") << 1 << true;
        QTest::newRow("Cancel") << 0 << false;
    }
    void removingOneVersion()
    {
        QFETCH(int, answer);
        QFETCH(bool, removed);
        REQUIRE_SAMPLES();
        CHECKED(storeSample(1, "enabled.xml"));
        CHECKED(storeSample(2, "disabled.xml"));
        CHECKED(openVersions(2));
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        outline->setCurrentItem(outline->topLevelItem(0));
        // Given before the key press, because the question comes up inside keyClick() and would
        // otherwise wait there for a user.
        FWAlert::setNextAnswer(answer);
        QTest::keyClick(outline, Qt::Key_Delete);
        // The file has moved by the time keyClick() returns, so both places are checked at once.
        // Only the list is refreshed later and needs the wait below. After Cancel it simply keeps
        // its two versions.
        QCOMPARE(QFileInfo::exists(trash() + "/Interview.00002.xml"), removed);
        QCOMPARE(QFileInfo::exists(versionFolder() + "/Interview.00002.xml"), !removed);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(removed ? 1 : 2), 30000);
    }

    // Removing all versions also takes the project off the watch list and its changelist cache off
    // the disk. The project is therefore written, watched and cached first, so that each of these
    // has something to lose.
    void removeAllTakesTheProjectAway()
    {
        REQUIRE_SAMPLES();
        uitest::writeProject("Movies/Interview.fcp", {});
        m_controller->controller->watching().watchList().addFileToList("~/Movies/Interview.fcp");
        CHECKED(storeSample(1, "enabled.xml"));
        CHECKED(storeSample(2, "disabled.xml"));
        CHECKED(openVersions(2));
        const QString cache =
            QString::fromStdString(ChangelistCacheFile::pathForProject(versionFolder().toStdString()).value_or(""));
        // Without this wait the cache might not have been written yet, and its absence at the end
        // would prove nothing. An empty path, when there is none for the project, fails here as
        // well.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(cache), 10000);
        const QString watcher = QString::fromStdString(uitest::launchAgent("com.fernwick.Reelkeep.plist"));

        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        outline->clearSelection();
        FWAlert::setNextAnswer(1);
        // "No backups found" follows once the project is gone; answered too.
        FWAlert::setNextAnswer(1);
        QTest::keyClick(outline, Qt::Key_Delete, Qt::ControlModifier);

        // The folder of versions bears the same name as the project file in Movies. isDir() makes
        // sure that it is the folder which went to the trash.
        QVERIFY(QFileInfo(trash() + "/Interview.fcp").isDir());
        QVERIFY(!QFileInfo::exists(versionFolder()));
        QVERIFY(!QFileInfo::exists(cache));
        QVERIFY(m_controller->controller->watching().watchList().fileArray().empty());
        // The launch agent's file may be gone altogether or remain for other reasons; in the
        // second case it must no longer name this project.
        QVERIFY(QFileInfo::exists(watcher) == false || !readFile(watcher).contains("Movies/Interview.fcp"));
        QCOMPARE(m_window->versionsPane()->versionFilePopup()->count(), 0);
    }

    // Return on a removal question answers Cancel: nothing goes.
    void removalQuestionsDefaultToCancel_data()
    {
        QTest::addColumn<bool>("wholeProject");
        QTest::newRow("Remove") << false;
        QTest::newRow("Remove All") << true;
    }
    void removalQuestionsDefaultToCancel()
    {
        QFETCH(bool, wholeProject);
        storeSample(1, "enabled.xml");
        storeSample(2, "disabled.xml");
        openVersions(2);
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        // With no selection and Control held the question is about the whole project; with a
        // version selected and no modifier it is about that version.
        if (wholeProject)
            outline->clearSelection();
        else
            outline->setCurrentItem(outline->topLevelItem(0));
        QString defaultTitle;
        QTimer answer;
        // The message box runs an event loop of its own, so keyClick() below does not return until
        // the question is answered. The timer fires inside that loop every 50 ms and presses
        // Return once the box is visible.
        connect(&answer, &QTimer::timeout, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // A title already recorded means that the question has been answered, so the box gets
            // no second Return while it closes.
            if (!box || !box->isVisible() || !defaultTitle.isEmpty())
                return;
            // "none" keeps the title from staying empty when the box has no default button: the
            // box is still answered once, and the comparison below then fails with a readable
            // value.
            defaultTitle = box->defaultButton() ? box->defaultButton()->text() : QStringLiteral("none");
            QTest::keyClick(box, Qt::Key_Return);
        });
        answer.start(50);
        QTest::keyClick(outline, Qt::Key_Delete, wholeProject ? Qt::ControlModifier : Qt::NoModifier);
        answer.stop();
        QCOMPARE(defaultTitle, QString("Cancel"));
        QVERIFY(QFileInfo::exists(versionFolder() + "/Interview.00001.xml"));
        QVERIFY(QFileInfo::exists(versionFolder() + "/Interview.00002.xml"));
        // The home was empty at the start, so the folder would exist only if something had been
        // moved there.
        QVERIFY(!QFileInfo::exists(trash()));
    }

    // The editor opens a copy named after the version; its save leaves the stored version as it was.
    void openingAVersionOpensACopyTheEditorMaySave()
    {
        // The number 7 shows the two ways of writing it: 00007 in the stored file's name, and a
        // plain 7 in the name of the opened copy.
        storeSample(7, "enabled.xml");
        const QString stored = versionFolder() + "/Interview.00007.xml";
        const QString storedText = readFile(stored);
        openVersions(1);
        // Started with no files, so that whatever it lists later was opened by the window.
        uitest::StandIn editor({});
        QVERIFY(editor.started());
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        // The first-run preferences are up as a modal window, which keeps mouse events from the
        // outline: its activation (a double click or Enter) stands for the user's.
        outline->setCurrentItem(outline->topLevelItem(0));
        emit outline->activated(outline->currentIndex());

        const QString copy =
            uitest::home() + "/Library/Application Support/Fernwick/Reelkeep/Opened Versions/Interview (version 7).fcp";
        // The tool is run again on each try until the editor lists exactly this one path. A
        // further open file would make the output differ.
        QTRY_COMPARE_WITH_TIMEOUT(standIn({"list"}).trimmed(), copy, 30000);
        QCOMPARE(readFile(copy), storedText);
        // The editor writes to the copy here. The stored text staying the same shows that the two
        // are separate files and not links to one.
        standIn({"save", copy});
        QCOMPARE(readFile(stored), storedText);
        QVERIFY(QFileInfo(copy).isWritable());
    }

    void restoreFromTheContextMenu_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("restored");
        QTest::newRow("Restore") << 1 << true;
        QTest::newRow("Cancel") << 0 << false;
    }
    // The project starts with a sequence "Now" and version 1 holds "Sequence 1", so the text alone
    // tells whether the project was replaced.
    void restoreFromTheContextMenu()
    {
        QFETCH(int, answer);
        QFETCH(bool, restored);
        const std::string project = uitest::writeProject("Movies/Interview.fcp", {{"", "Now"}});
        m_controller->controller->watching().watchList().addFileToList("~/Movies/Interview.fcp");
        storeProjectCopy(1);
        openVersions(1);
        const std::string before = readFile(QString::fromStdString(project)).toStdString();
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        outline->setCurrentItem(outline->topLevelItem(0));
        QAction* restore = actionNamed(m_window->versionsPane()->outlineMenu(), "Restore This Version...");
        QVERIFY(restore);
        FWAlert::setNextAnswer(answer);
        restore->trigger();
        const QString copy = versionFolder() + "/Interview.00001.fcp";
        if (restored) {
            // Restoring adds two versions: 00002 keeps the project's text from just before, so the
            // restore can itself be undone, and 00003 holds the restored text. With version 1 that
            // makes the three in the list, the newest of which says where it came from.
            QTRY_COMPARE_WITH_TIMEOUT(readFile(QString::fromStdString(project)), readFile(copy), 20000);
            QCOMPARE(readFile(versionFolder() + "/Interview.00002.fcp").toStdString(), before);
            QCOMPARE(readFile(versionFolder() + "/Interview.00003.fcp"), readFile(copy));
            QTRY_COMPARE_WITH_TIMEOUT(m_window->versionsPane()->versionArray().size(), std::size_t(3), 30000);
            QCOMPARE(m_window->versionsPane()->versionArray().front().changelist.front(),
                     std::string("Restored from version 1"));
        } else {
            // Cancel produces nothing to wait for. The test lets the workers end first, so that a
            // restore started by mistake would have had its chance to write.
            QVERIFY(QTest::qWaitFor([] { return Workers::running() == 0; }, 20000));
            QCOMPARE(readFile(QString::fromStdString(project)).toStdString(), before);
            QVERIFY(!QFileInfo::exists(versionFolder() + "/Interview.00002.fcp"));
        }
    }

    void keepAndNoteFromTheContextMenu()
    {
        storeProjectCopy(1);
        storeProjectCopy(2);
        openVersions(2);
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        // The list is built again after each mark: the row may be missing for a moment.
        const auto firstVersionLines = [outline] {
            const QTreeWidgetItem* row = outline->topLevelItem(1);
            return row ? uitest::changeLinesOf(row) : QStringList();
        };
        outline->setCurrentItem(outline->topLevelItem(1));
        QMenu* menu = m_window->versionsPane()->outlineMenu();
        // Stands in for the dialog that asks for the note. The text is given only for version 1
        // with no note yet; another number or a left-over note yields an empty one, and the check
        // of the lines then fails.
        m_window->markCommands().setNoteAsker([](int number, const std::string& current) {
            return std::optional<std::string>(current.empty() && number == 1 ? "sent to the client" : "");
        });
        actionNamed(menu, "Keep Forever")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(firstVersionLines().value(0), QString("Kept forever"), 30000);
        // Selected again before each command, because the list was rebuilt after the last mark and
        // the commands act on the selected row.
        outline->setCurrentItem(outline->topLevelItem(1));
        actionNamed(menu, "Edit Note...")->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(firstVersionLines().mid(0, 2),
                                  QStringList({"Note: sent to the client", "Kept forever"}), 30000);
        // Kept versions are named by their padded number, while noteOf() below takes the plain
        // one.
        QCOMPARE(VersionMarks::keptVersions(versionFolder().toStdString()), std::set<std::string>{"00001"});

        // The check mark shows the selected version's mark; a second Keep Forever takes it off.
        outline->setCurrentItem(outline->topLevelItem(1));
        // Emitted in place of opening the menu, so that the action takes up the state of the row
        // now selected.
        emit menu->aboutToShow();
        QVERIFY(actionNamed(menu, "Keep Forever")->isChecked());
        actionNamed(menu, "Keep Forever")->trigger();
        // Only the mark goes: the note stays on top, followed by the line of a version without
        // XML, which the first two checks did not look at.
        QTRY_COMPARE_WITH_TIMEOUT(firstVersionLines(),
                                  QStringList({"Note: sent to the client", "XML copy 00001 not generated"}), 30000);
        QVERIFY(VersionMarks::keptVersions(versionFolder().toStdString()).empty());
        QCOMPARE(VersionMarks::noteOf(versionFolder().toStdString(), 1), std::string("sent to the client"));
    }

    // Leaving the Versions pane has to end its observation of the removal notifications. No answer
    // is prepared for FWAlert, since no question may come up.
    void removeNotificationsAreIgnoredInTheFilesPane()
    {
        REQUIRE_SAMPLES();
        CHECKED(storeSample(1, "enabled.xml"));
        CHECKED(openVersions(1));
        m_window->toolbarFiles();
        FWNotificationCenter::defaultCenter().postNotificationName(FWNotificationCenter::kDeleteAllBackups);
        QVERIFY(QFileInfo::exists(versionFolder() + "/Interview.00001.xml")); // no question was asked either
        // This test registers no observer itself, so one found here would be the window's.
        QVERIFY(!FWNotificationCenter::defaultCenter().isObserved(FWNotificationCenter::kDeleteAllBackups));
    }

    void generateXMLControlAsksTheEditorForThatVersion()
    {
        REQUIRE_SAMPLES();
        CHECKED(storeSample(1, "enabled.xml"));
        storeProjectCopy(2);
        // The editor has the stored copy of version 00002 itself open, as the XML has to be made
        // from that version and not from the current project.
        uitest::StandIn editor({(versionFolder() + "/Interview.00002.fcp").toStdString()});
        QVERIFY(editor.started());
        CHECKED(openVersions(2));
        FWOutlineView* outline = m_window->versionsPane()->versionOutlineView();
        QTreeWidgetItem* line = outline->topLevelItem(0)->child(0);
        QCOMPARE(line->text(0), QString("XML copy 00002 not generated"));

        // A click on the title does nothing; one on the control, 210 points in, asks for the XML.
        const QRect rect = outline->visualItemRect(line);
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, rect.topLeft() + QPoint(20, rect.height() / 2));
        // Gives a job started by mistake time to show itself on the progress sheet before the next
        // line checks that none is running.
        QTest::qWait(200);
        QVERIFY(m_window->progressSheet()->progressCancelled());
        // The control's place is asked of the cell class, so the click follows its layout instead
        // of repeating its numbers.
        const QRect button = FWSegmentedCell::segmentRect(rect, outline->font());
        QTest::mouseClick(outline->viewport(), Qt::LeftButton, {}, button.center());
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(versionFolder() + "/Interview.00002.xml"), 60000);
        // The list is refreshed: version 00002 now has its XML and its changes.
        QTRY_VERIFY_WITH_TIMEOUT(!m_window->versionsPane()->versionArray().empty() &&
                                     m_window->versionsPane()->versionArray().front().isXML(),
                                 60000);
        QTRY_VERIFY_WITH_TIMEOUT(m_window->progressSheet()->progressCancelled(), 60000);
        // The first row is fetched anew because the refresh has rebuilt the list; the item in line
        // belongs to the old one.
        QVERIFY(!uitest::changeLinesOf(outline->topLevelItem(0)).contains("XML copy 00002 not generated"));
    }

    void cancelDuringGenerateXMLForAllStopsAfterTheCurrentVersion()
    {
        for (int number = 1; number <= 3; ++number)
            storeProjectCopy(number);
        // All three copies are open in the editor, so a missing XML at the end is due to the
        // cancel and not to a project the editor did not have.
        std::vector<std::string> served;
        for (int number = 1; number <= 3; ++number)
            served.push_back(
                (versionFolder() + QString("/Interview.%1.fcp").arg(number, 5, 10, QChar('0'))).toStdString());
        uitest::StandIn editor(served);
        QVERIFY(editor.started());
        CHECKED(openVersions(3));
        ProgressSheet* sheet = m_window->progressSheet();
        QString status;
        // Cancel as the first version is done, the way a user's click lands between two versions.
        connect(sheet->progressBar(), &QProgressBar::valueChanged, this, [&](int value) {
            // The sheet serves other work too, so the text is compared to make sure that this is
            // the XML run. The recorded status also limits the cancel to one click.
            if (value >= 1 && status.isEmpty() &&
                sheet->statusText() == QLatin1String("Generating XML data. This may take a while...")) {
                status = sheet->statusText();
                sheet->cancelButton()->click();
            }
        });
        m_window->generateXMLForAll();
        QVERIFY(QTest::qWaitFor([] { return Workers::running() == 0; }, 60000));
        // Shows that the cancel was really pressed. Had the progress never matched, status would
        // still be empty.
        QCOMPARE(status, QString("Generating XML data. This may take a while..."));
        // Newest first: 00003 finished; no further version was taken up.
        const QStringList stored = QDir(versionFolder()).entryList(QDir::Files);
        // The folder also holds the three project copies, which the filter leaves out.
        QCOMPARE(stored.filter(".xml"), QStringList{"Interview.00003.xml"});
        // The list was refreshed for that folder.
        QTRY_VERIFY_WITH_TIMEOUT(m_window->versionsPane()->versionArray().front().isXML(), 30000);
    }

private:
    // The wordings are chosen so that each filter hides some lines and leaves others. Several
    // tests count on them: filterClips hides three, filterMarkers and filterSequences one each. A
    // line added or changed here alters the expected lines and the "hidden by the filters" counts.
    static QStringList allLines()
    {
        return {
            "In Point of clip Interview removed", "Subclip Interview width changed to 720",    "New subclip added: X",
            "Clip codec changed to H.264",        "New video clip added for sequence Main: X", "Marker Intro added"};
    }
    static std::vector<std::string> toLines(const QStringList& lines)
    {
        std::vector<std::string> result;
        for (const QString& line : lines)
            result.push_back(line.toStdString());
        return result;
    }
    // A file that cannot be opened gives an empty text, the same as an empty file.
    static QString readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static QString standIn(const QStringList& arguments)
    {
        QProcess tool;
        tool.start(uitest::toolsDir() + "/fcp-standin", arguments);
        tool.waitForFinished(10000);
        return QString::fromUtf8(tool.readAllStandardOutput());
    }
    Settings& settings() { return m_controller->controller->settings(); }
    // Versions 1 and 2 of the project, a clip disabled between them, with the newest picture opened.
    VersionPictureRow* openPictureOfDisabledClip()
    {
        // Gives null when a step fails, because the bare return in QVERIFY cannot leave a function
        // that has a result; the callers check the pointer instead.
        storeSample(1, "enabled.xml");
        storeSample(2, "disabled.xml");
        openVersions(2);
        m_window->show();
        // The callers check what is visible and click inside the picture, so the window has to be
        // on screen first.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            return nullptr;
        VersionPictureRow* row = pictureRowOfNewest();
        // A picture that is already open counts as a failure: the click below would close it.
        if (!row || row->isOpen())
            return nullptr;
        QTest::mouseClick(row->disclosure(), Qt::LeftButton);
        return row->isOpen() && row->pictureView() ? row : nullptr;
    }

    // Looks the row up each time it is called, since reloadOutline() replaces the row widgets.
    VersionPictureRow* pictureRowOfNewest()
    {
        VersionsPane* pane = m_window->versionsPane();
        return pane->pictures()->pictureRow(pane->versionOutlineView()->topLevelItem(0));
    }

    // The result points into the picture passed in and is valid only as long as that picture is.
    // Gives null when no clip has a line.
    static const PictureClip* firstClipWithLines(const ChangePicture& picture)
    {
        for (const PictureSequence& sequence : picture.sequences)
            for (const PictureTrack& track : sequence.tracks)
                for (const PictureClip& clip : track.clips)
                    if (!clip.lines.empty())
                        return &clip;
        return nullptr;
    }

    void openVersions(std::size_t count) { uitest::openVersions(*m_window, count); }

    std::unique_ptr<uitest::Controller> m_controller;
    // Declared after the controller, so it is destroyed before it, in the same order as cleanup()
    // uses.
    std::unique_ptr<MainWindow> m_window;
};

// Makes the application object and runs the slots. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(VersionsPaneTest)
#include "VersionsPaneTest.moc"
