#include "UiHarness.h"

#include "ui/FWPrint.h"
#include "ui/MainWindow.h"
#include "ui/ProgressSheet.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QPrinter>
#include <QTemporaryDir>

using namespace reelkeep;
using namespace reelkeep::ui;

namespace {

VersionRecord record(const std::string& version, std::vector<std::string> lines)
{
    VersionRecord result;
    result.version = version;
    result.changelist = std::move(lines);
    result.type = "xml";
    result.date = platform::PlistDate{std::chrono::system_clock::from_time_t(1700000000)};
    return result;
}

// The text of a PDF as poppler reads it, page layout kept.
QString pdfText(const QString& pdf)
{
    QProcess process;
    process.start("pdftotext", {"-layout", pdf, "-"});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfTitle(const QString& pdf)
{
    QProcess process;
    process.start("pdfinfo", {pdf});
    process.waitForFinished(20000);
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Title:"))
            return line.mid(6).trimmed();
    return {};
}

} // namespace

class PrintTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        uitest::clearHome();
        m_controller = std::make_unique<uitest::Controller>();
        m_window = std::make_unique<MainWindow>(*m_controller->controller);
        m_controller->bridge->attach(m_window.get());
        QVERIFY(m_pdfFolder.isValid());
    }
    void cleanup()
    {
        uitest::settleWorkers();
        m_window.reset();
        m_controller.reset();
    }

    void twoVersionsPrintToPDFNewestFirst()
    {
        m_controller->controller->settings().setValue("lastProject", "/storage/Interview.fcp");
        // A search and a filter on the screen do not reach the printed page.
        m_controller->controller->settings().setValue("filterMarkers", 1);
        m_window->versionsPane()->updateVersionArray(
            {record("00002", {"Marker Intro added", "In Point of clip Interview changed"}), record("00001", {})});
        m_window->versionsPane()->updateVersionSearchArray(std::vector<VersionRecord>{});

        const QString pdf = m_pdfFolder.filePath("two.pdf");
        QVERIFY(printTo(pdf));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Interview Changelist"), qPrintable(text));
        const auto newer = text.indexOf("Version 00002");
        const auto older = text.indexOf("Version 00001");
        QVERIFY(newer >= 0 && older > newer);
        QVERIFY(text.indexOf("Marker Intro added") > newer);
        QVERIFY(text.contains("In Point of clip Interview changed"));
        QVERIFY(text.contains("Generated with Reelkeep by Fernwick"));
        QCOMPARE(pdfTitle(pdf), QString("Interview Changelist"));
    }

    void withoutAProjectTheJobIsUntitled()
    {
        m_window->versionsPane()->updateVersionArray({record("00001", {"(Base version)"})});
        const QString pdf = m_pdfFolder.filePath("untitled.pdf");
        QVERIFY(printTo(pdf));
        QCOMPARE(pdfTitle(pdf), QString("Untitled Changelist"));
    }

    void namesPrintAsText()
    {
        m_controller->controller->settings().setValue("lastProject", "/storage/Cut & <Run>.fcp");
        m_window->versionsPane()->updateVersionArray({record("00002", {"Clip A<B added"})});
        const QString pdf = m_pdfFolder.filePath("markup.pdf");
        QVERIFY(printTo(pdf));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Clip A<B added"), qPrintable(text));
        QVERIFY(text.contains("Cut & <Run> Changelist"));
        QVERIFY(QString::fromStdString(FWPrint::sharedController().htmlSource()).contains("A&lt;B"));
    }

private:
    bool printTo(const QString& pdf)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        return m_window->printDocumentWithSettings(printer, false) && QFileInfo(pdf).size() > 0;
    }

    QTemporaryDir m_pdfFolder;
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
