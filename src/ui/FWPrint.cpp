#include "ui/FWPrint.h"

#include "ui/FWPrintViewController.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QTextFrame>
#include <QTextTable>

namespace reelkeep::ui {

namespace {
constexpr std::string_view kBodyStart = "<body>";
constexpr std::string_view kBodyEnd = "</body>";
constexpr int kCssPixelsPerInch = 96;
} // namespace

FWPrint& FWPrint::sharedController()
{
    static FWPrint controller;
    return controller;
}

void FWPrint::setHTMLString(const std::string& html)
{
    const std::size_t start = html.find(kBodyStart);
    const std::size_t end = html.rfind(kBodyEnd);
    if (start == std::string::npos || end == std::string::npos || end < start) {
        m_head.clear();
        m_body = html;
        m_tail.clear();
    } else {
        m_head = html.substr(0, start + kBodyStart.size());
        m_body = html.substr(start + kBodyStart.size(), end - start - kBodyStart.size());
        m_tail = html.substr(end);
    }
    load(m_head + m_body + m_tail);
}

void FWPrint::updateHTMLString(const std::string& body)
{
    m_body = body;
    load(m_head + m_body + m_tail);
}

void FWPrint::load(const std::string& html)
{
    m_document.setHtml(QString::fromStdString(html));
    // After the page: a new page clears the document's resources. Their sizes are in the page.
    for (const auto& [name, image] : m_images)
        m_document.addResource(QTextDocument::ImageResource, QUrl(QString::fromStdString(name)), image);
    fixLeadingColumns();
    updatePreview();
}

void FWPrint::fixLeadingColumns()
{
    if (m_leadingColumnWidth <= 0)
        return;
    for (QTextFrame* frame : m_document.rootFrame()->childFrames()) {
        auto* table = qobject_cast<QTextTable*>(frame);
        if (!table || table->columns() == 0)
            continue;
        QTextTableFormat format = table->format();
        QList<QTextLength> widths(table->columns());
        widths[0] = QTextLength(QTextLength::FixedLength, m_leadingColumnWidth);
        format.setColumnWidthConstraints(widths);
        table->setFormat(format);
    }
}

void FWPrint::updatePreview()
{
    if (!m_printViewController)
        return;
    const int pages = m_document.pageCount();
    m_printViewController->updatePreview(
        QStringLiteral("%1\n%2 page(s)").arg(m_document.metaInformation(QTextDocument::DocumentTitle)).arg(pages));
}

bool FWPrint::printHTML(QPrinter& printer, const std::string& jobTitle, QWidget* parentWindow)
{
    printer.setDocName(QString::fromStdString(jobTitle));
    m_document.setMetaInformation(QTextDocument::DocumentTitle, QString::fromStdString(jobTitle));
    updatePreview();
    if (parentWindow) {
        QPrintDialog dialog(&printer, parentWindow);
        dialog.setWindowModality(Qt::WindowModal);
        if (m_printViewController)
            dialog.setOptionTabs({m_printViewController.data()});
        const bool accepted = dialog.exec() == QDialog::Accepted;
        // The dialog would take its tabs with it; the accessory is the window's to keep.
        if (m_printViewController) {
            m_printViewController->setParent(parentWindow, Qt::Widget);
            m_printViewController->hide();
        }
        if (!accepted)
            return false;
    }
    // The page's sizes are CSS pixels, 96 to the inch; at a printer's own resolution the text
    // would shrink to specks.
    printer.setResolution(kCssPixelsPerInch);
    // Laid out again for the printer's page: fitted to its width, from the top.
    m_document.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

} // namespace reelkeep::ui
