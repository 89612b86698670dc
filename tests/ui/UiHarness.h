#pragma once

#include "TestPaths.h"

#include "app/AppController.h"
#include "platform/desktop/Workspace.h"
#include "ui/MainWindow.h"
#include "ui/ProgressSheet.h"
#include "ui/QtWindowBridge.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QAbstractButton>
#include <QPushButton>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// What the window tests share: the real controller on the window's bridge in the test's throwaway
// home, XMEML projects written there, and the stand-in editor on the private bus.
// Runs a helper that checks with QVERIFY or QCOMPARE, and ends the test when one of its checks
// failed: a check returns only from the helper, and the test would go on to wait for what never comes.
#define CHECKED(call)                                                                                                  \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

// Ends the test when the shared XMEML samples are missing: a skip that names the folder, or a
// failure under CI.
#define REQUIRE_SAMPLES()                                                                                              \
    do {                                                                                                               \
        const std::string missing = testpaths::missingSample(testpaths::xmemlSamplesDir());                            \
        if (!missing.empty() && testpaths::dataRequired())                                                             \
            QFAIL(missing.c_str());                                                                                    \
        if (!missing.empty())                                                                                          \
            QSKIP(missing.c_str());                                                                                    \
    } while (false)

namespace uitest {

inline constexpr const char* kFinalCutPro = "com.apple.FinalCutPro";

struct Sequence {
    std::string uuid;
    std::string name;
};

inline QString home() { return QDir::homePath(); }

// Lets the window's workers end and runs the main-thread calls they left queued, before the test
// frees the controller they use. A queued call may start another refresh, so this goes on until no
// worker is left.
inline void settleWorkers(std::chrono::milliseconds timeout = std::chrono::milliseconds(20000))
{
    do {
        (void)QTest::qWaitFor([] { return reelkeep::ui::Workers::running() == 0; }, static_cast<int>(timeout.count()));
        QCoreApplication::sendPostedEvents();
    } while (reelkeep::ui::Workers::running() > 0);
}

// Removes everything the last test left in the home folder; only ever in the throwaway home the test
// runner made, since run by hand in a real home it would empty that.
inline void clearHome()
{
    if (QDir::cleanPath(qEnvironmentVariable("REELKEEP_THROWAWAY_HOME")) != QDir::cleanPath(home()))
        qFatal("These tests empty their home folder, here %s: run them through ctest or tests/run-isolated.sh",
               qPrintable(home()));
    QDir folder(home());
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        QFileInfo(folder.filePath(name)).isDir() ? QDir(folder.filePath(name)).removeRecursively()
                                                 : folder.remove(name);
}

inline std::string writeFile(const QString& relative, const std::string& text)
{
    const QString path = home() + QLatin1Char('/') + relative;
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text.data(), static_cast<qint64>(text.size()));
    return path.toStdString();
}

// An XMEML project; sequences without a UUID are written without one.
inline std::string writeProject(const QString& relative, const std::vector<Sequence>& sequences)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE xmeml>\n<xmeml version=\"5\">\n"
                      "<project><name>Project</name><children>\n";
    int id = 1;
    for (const Sequence& sequence : sequences) {
        xml += "<sequence id=\"sequence-" + std::to_string(id++) + "\">";
        if (!sequence.uuid.empty())
            xml += "<uuid>" + sequence.uuid + "</uuid>";
        xml += "<name>" + sequence.name + "</name><duration>100</duration></sequence>\n";
    }
    return writeFile(relative, xml + "</children></project>\n</xmeml>\n");
}

inline QString toolsDir() { return QString::fromStdString(testpaths::toolsDir().string()); }

// The stand-in editor serving the files, installed as the version given; stopped by its destructor.
class StandIn {
public:
    explicit StandIn(const std::vector<std::string>& files, const QString& version = "7.0.3")
    {
        QProcess::execute(toolsDir() + "/fcp-standin", {"install", "--version", version});
        QStringList arguments{"serve"};
        for (const std::string& file : files)
            arguments << QString::fromStdString(file);
        m_process.start(toolsDir() + "/fcp-standin", arguments);
        m_started = QTest::qWaitFor([] { return platform::Workspace::isApplicationRunning(kFinalCutPro); }, 10000);
    }
    ~StandIn()
    {
        QProcess::execute(toolsDir() + "/fcp-standin", {"quit"});
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        (void)QTest::qWaitFor([] { return !platform::Workspace::isApplicationRunning(kFinalCutPro); }, 5000);
    }
    bool started() const { return m_started; }

private:
    QProcess m_process;
    bool m_started = false;
};

// The window-mode controller on the window's bridge, as the application makes it.
struct Controller {
    reelkeep::ui::QtWindowBridge* bridge = nullptr;
    std::unique_ptr<reelkeep::AppController> controller;

    Controller()
    {
        auto owned = std::make_unique<reelkeep::ui::QtWindowBridge>();
        bridge = owned.get();
        controller = reelkeep::AppController::init(std::move(owned));
    }
};

inline std::string launchAgent(const std::string& name)
{
    return (home() + "/Library/LaunchAgents/").toStdString() + name;
}

// Interview.fcp's version folder in the throwaway home, as the window's tests store versions there.
inline const QString kInterviewVersions = "Library/Application Support/Fernwick/Reelkeep/Versions/Interview.fcp";

// The text of a real export from the shared samples; empty when it is missing.
inline std::string sampleText(const char* name)
{
    QFile file(QString::fromStdString((testpaths::xmemlSamplesDir() / name).string()));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// A real export from the shared samples stored as version number of Interview.fcp.
inline void storeSample(int number, const char* sample)
{
    QFile file(QString::fromStdString((testpaths::xmemlSamplesDir() / sample).string()));
    QVERIFY2(file.open(QIODevice::ReadOnly), "the shared XMEML samples are missing");
    writeFile(kInterviewVersions + QString("/Interview.%1.xml").arg(number, 5, 10, QChar('0')),
              file.readAll().toStdString());
}

// Wakes the window as the application does.
inline void wake(reelkeep::ui::MainWindow& window)
{
    window.awakeFromNib();
    window.awakeFromNib();
}

// A main window of the controller's, attached to its bridge and woken as the application does.
inline std::unique_ptr<reelkeep::ui::MainWindow> wokenWindow(Controller& controller)
{
    auto window = std::make_unique<reelkeep::ui::MainWindow>(*controller.controller);
    controller.bridge->attach(window.get());
    wake(*window);
    return window;
}

// Wakes the window, shows the Versions pane and waits until its list holds count versions and its
// refresh has ended.
inline void openVersions(reelkeep::ui::MainWindow& window, std::size_t count)
{
    wake(window);
    QVERIFY(QTest::qWaitFor([] { return reelkeep::ui::Workers::running() == 0; }, 20000));
    window.toolbarVersions();
    QTRY_COMPARE_WITH_TIMEOUT(window.versionsPane()->versionArray().size(), count, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window.progressSheet()->progressCancelled(), 30000);
}

// A version row's change lines, without the picture row the outline shows above them.
inline QStringList changeLinesOf(const QTreeWidgetItem* item)
{
    QStringList lines;
    for (int row = 0; row < item->childCount(); ++row)
        if (!item->treeWidget()->itemWidget(item->child(row), 0))
            lines << item->child(row)->text(0);
    return lines;
}

} // namespace uitest
