#include "UiHarness.h"

#include "ui/CellRoles.h"
#include "ui/FWPrint.h"
#include "ui/DesktopPalette.h"
#include "ui/ReelkeepImages.h"
#include "ui/MainWindow.h"
#include "ui/ProgressSheet.h"
#include "ui/FWOutlineView.h"
#include "ui/VersionsPane.h"
#include "ui/Workers.h"

#include <QPrinter>
#include <QRegularExpression>
#include <QTreeWidgetItem>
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
    // Every record carries the same fixed time, so the printed page does not depend on the clock.
    result.date = platform::PlistDate{std::chrono::system_clock::from_time_t(1700000000)};
    return result;
}

// The text of a PDF as poppler reads it, page layout kept.
QString pdfText(const QString& pdf)
{
    QProcess process;
    // The last argument "-" sends the text to standard output, where it is read once the tool has
    // ended. If the tool cannot start, the result is empty and the callers' text checks fail.
    process.start("pdftotext", {"-layout", pdf, "-"});
    process.waitForFinished(20000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfTitle(const QString& pdf)
{
    QProcess process;
    process.start("pdfinfo", {pdf});
    process.waitForFinished(20000);
    // mid(6) drops the six characters of "Title:" and trimmed() the padding after them: "Title:
    // Untitled Changelist" gives "Untitled Changelist". Without such a line the result is empty.
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n'))
        if (line.startsWith("Title:"))
            return line.mid(6).trimmed();
    return {};
}

// Where on its page the first word that starts with the text begins, in points; none without it.
std::optional<double> wordLeft(const QString& pdf, const QString& word)
{
    QProcess process;
    process.start("pdftotext", {"-bbox", pdf, "-"});
    process.waitForFinished(20000);
    const QRegularExpression box(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>") + QRegularExpression::escape(word));
    const QRegularExpressionMatch match = box.match(QString::fromUtf8(process.readAllStandardOutput()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toDouble();
}

// What JPEG compression may change in an icon's colours, on average (0 to 255).
constexpr double kCompressionLoss = 8;

// The images a PDF draws, in the order its pages draw them, as poppler extracts them (their masks
// left out); each drawing of an image is listed, a shared one as often as it is drawn.
struct PdfImage {
    QString object;
    QImage image;
};

std::vector<PdfImage> pdfImages(const QString& pdf, const QString& folder)
{
    QProcess list;
    list.start("pdfimages", {"-list", pdf});
    list.waitForFinished(20000);
    QProcess extract;
    extract.start("pdfimages", {"-png", pdf, folder + "/image"});
    extract.waitForFinished(20000);
    std::vector<PdfImage> images;
    // Two heading lines, then: page num type width height color comp bpc enc interp object ...
    const QStringList rows = QString::fromUtf8(list.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).mid(2);
    for (const QString& row : rows) {
        const QStringList fields = row.simplified().split(' ');
        if (fields.size() > 10 && fields[2] == "image")
            images.push_back(
                {fields[10], QImage(QStringLiteral("%1/image-%2.png").arg(folder).arg(fields[1], 3, '0'))});
    }
    return images;
}

// How far the printed image is from the window's drawing: the mean difference of its colour channels
// wherever the drawing is opaque (the PDF keeps the transparency in a mask of its own, and its
// colours are compressed with loss); none when the sizes differ.
std::optional<double> differenceFromDrawing(const QImage& printed, const QIcon& icon)
{
    const QImage drawn = icon.pixmap(printed.size()).toImage().convertToFormat(QImage::Format_ARGB32);
    if (printed.isNull() || drawn.size() != printed.size())
        return std::nullopt;
    const QImage page = printed.convertToFormat(QImage::Format_RGB32);
    double total = 0;
    int channels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
        for (int x = 0; x < drawn.width(); ++x) {
            const QRgb want = drawn.pixel(x, y);
            const QRgb got = page.pixel(x, y);
            if (qAlpha(want) != 255)
                continue;
            total += std::abs(qRed(want) - qRed(got)) + std::abs(qGreen(want) - qGreen(got)) +
                     std::abs(qBlue(want) - qBlue(got));
            channels += 3;
        }
    }
    if (channels == 0)
        return std::nullopt;
    return total / channels;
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
        // An empty search result matches no version, so a page that followed the search would lose
        // both headings.
        m_window->versionsPane()->updateVersionSearchArray(std::vector<VersionRecord>{});

        const QString pdf = m_pdfFolder.filePath("two.pdf");
        QVERIFY(printTo(pdf));
        const QString text = pdfText(pdf);
        QVERIFY2(text.contains("Interview Changelist"), qPrintable(text));
        const auto newer = text.indexOf("Version 00002");
        const auto older = text.indexOf("Version 00001");
        // indexOf gives -1 for missing text, so these two conditions prove both that the headings
        // are there and that the newer one comes first.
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
        // The HTML is checked as well as the page: "<" has to be escaped in the source for the
        // name to come out as plain text.
        QVERIFY(QString::fromStdString(FWPrint::sharedController().htmlSource()).contains("A&lt;B"));
    }

    void everyLineWithAKindPrintsTheWindowsIcon()
    {
        const std::vector<std::string> lines = {"Marker Intro added", "In Point of clip Interview changed",
                                                "New clip added: Street", "Project settings changed",
                                                "Clip Cutaway disabled"};
        m_window->versionsPane()->updateVersionArray({record("00002", lines), record("00001", {"(Base version)"})});
        const QString pdf = m_pdfFolder.filePath("icons.pdf");
        QVERIFY(printTo(pdf));

        const std::vector<PdfImage> images = pdfImages(pdf, m_pdfFolder.path());
        // One per line of a kind; "(Base version)" has none.
        QCOMPARE(images.size(), lines.size());
        // Each printed icon is its line's drawing, nearer to it than to the drawing of any other kind.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const auto own = differenceFromDrawing(images[i].image, ReelkeepImages::changeLineIcon(lines[i]));
            QVERIFY2(own && *own < kCompressionLoss, lines[i].c_str());
            for (const std::string& other : lines) {
                const auto difference = differenceFromDrawing(images[i].image, ReelkeepImages::changeLineIcon(other));
                if (ReelkeepImages::changeLineIconName(other) != ReelkeepImages::changeLineIconName(lines[i]))
                    QVERIFY2(!difference || *difference > *own, (lines[i] + " looks like " + other).c_str());
            }
        }
        // Lines of one kind share one image.
        QCOMPARE(images[2].object, images[4].object);
        QVERIFY(images[0].object != images[1].object && images[1].object != images[2].object);
    }

    void aDarkScreenPrintsTheIconsOfLightPaper()
    {
        const QPalette light = QApplication::palette();
        QApplication::setPalette(DesktopPalette::darkPalette());
        const std::string line = "In Point of clip Interview changed";
        m_window->versionsPane()->updateVersionArray({record("00002", {line})});
        const QString pdf = m_pdfFolder.filePath("dark.pdf");
        const bool printed = printTo(pdf);
        QApplication::setPalette(light);
        QVERIFY(printed);

        const std::vector<PdfImage> images = pdfImages(pdf, m_pdfFolder.path());
        QCOMPARE(images.size(), std::size_t(1));
        // The bracket's strokes are as dark as on a light screen, not the dark palette's light text.
        const auto difference = differenceFromDrawing(images[0].image, ReelkeepImages::changeLineIcon(line));
        QVERIFY(difference && *difference < kCompressionLoss);
    }

    // As in the window, a line without an icon stands where the lines with one do.
    void linesWithoutIconsLineUpWithTheOthers()
    {
        m_window->versionsPane()->updateVersionArray(
            {record("00002", {"Clip Interview disabled"}), record("00001", {"(Base version)"})});
        const QString pdf = m_pdfFolder.filePath("columns.pdf");
        QVERIFY(printTo(pdf));
        const auto withIcon = wordLeft(pdf, "Clip");
        const auto withoutIcon = wordLeft(pdf, "(Base");
        QVERIFY(withIcon && withoutIcon);
        QCOMPARE(*withoutIcon, *withIcon);
    }

    // The window's short form, in the user's locale and local time; no raw offset.
    void datesPrintAsTheWindowShowsThem_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("date");
        // 1700000000 is 2023-11-14 22:13:20 UTC.
        QTest::newRow("American in UTC") << QLocale(QLocale::English, QLocale::UnitedStates) << QByteArray("UTC")
                                         << "11/14/23 10:13 PM";
        QTest::newRow("German in Berlin")
            << QLocale(QLocale::German, QLocale::Germany) << QByteArray("Europe/Berlin") << "14.11.23 23:13";
        QTest::newRow("British in Kolkata, the next day")
            << QLocale(QLocale::English, QLocale::UnitedKingdom) << QByteArray("Asia/Kolkata") << "15/11/2023 03:43";
        QTest::newRow("Japanese in Tokyo")
            << QLocale(QLocale::Japanese, QLocale::Japan) << QByteArray("Asia/Tokyo") << "2023/11/15 7:13";
    }
    void datesPrintAsTheWindowShowsThem()
    {
        QFETCH(QLocale, locale);
        QFETCH(QByteArray, zone);
        QFETCH(QString, date);
        QLocale::setDefault(locale);
        qputenv("TZ", zone);
        tzset();
        m_window->versionsPane()->updateVersionArray({record("00001", {"(Base version)"})});
        QVERIFY(printTo(m_pdfFolder.filePath("dates.pdf")));
        const QString shown =
            m_window->versionsPane()->versionOutlineView()->topLevelItem(0)->data(0, SubtitleRole).toString();
        QLocale::setDefault(QLocale::c());
        QVERIFY2(QString::fromStdString(FWPrint::sharedController().htmlSource()).contains("<h3>" + date + "</h3>"),
                 FWPrint::sharedController().htmlSource().c_str());
        QVERIFY2(shown.startsWith(date + "   "), qPrintable(shown));
    }

private:
    bool printTo(const QString& pdf)
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // The size is read after printing has returned. It is 0 for a missing file, so a job that
        // reports success but writes nothing still counts as failed.
        return m_window->printDocumentWithSettings(printer, false) && QFileInfo(pdf).size() > 0;
    }

    // Lives as long as the test object, so the tests share it and each uses its own file name.
    QTemporaryDir m_pdfFolder;
    std::unique_ptr<uitest::Controller> m_controller;
    std::unique_ptr<MainWindow> m_window;
};

QTEST_MAIN(PrintTest)
#include "PrintTest.moc"
