#pragma once

#include "ui/FWPrintViewController.h"

#include <QImage>
#include <QPointer>
#include <QTextDocument>

#include <map>
#include <string>

class QPrinter;
class QWidget;

namespace reelkeep::ui {

// The one print controller of the program: it holds the printed changelist as a rendered document
// and prints it through the platform's print dialog, or straight to a printer set up by the caller
// (a PDF file, for one).
class FWPrint final {
public:
    static FWPrint& sharedController();
    FWPrint(const FWPrint&) = delete;
    FWPrint& operator=(const FWPrint&) = delete;

    void setPrintViewController(FWPrintViewController* controller) { m_printViewController = controller; }
    FWPrintViewController* printViewController() const { return m_printViewController; }

    // Images the next pages load by name (the change lines' icons, the versions' pictures), in place of files.
    void setImages(std::map<std::string, QImage> images) { m_images = std::move(images); }
    // The first column of every table of the next pages, in CSS pixels; 0 leaves it to its content.
    void setLeadingColumnWidth(int width) { m_leadingColumnWidth = width; }
    // Loads the whole HTML page; returns once it is laid out.
    void setHTMLString(const std::string& html);
    // Replaces the body of the loaded page, keeping its style sheet.
    void updateHTMLString(const std::string& body);
    // The body of the loaded page.
    std::string htmlSource() const { return m_body; }
    const QTextDocument& printView() const { return m_document; }

    // Prints the page fitted to the page width under the job title. With a parent window the
    // print dialog is shown on it first (with the accessory, when set); false when the user
    // cancelled or the printer failed.
    bool printHTML(QPrinter& printer, const std::string& jobTitle, QWidget* parentWindow);

private:
    FWPrint() = default;
    void updatePreview();
    void load(const std::string& html);
    void fixLeadingColumns();

    QTextDocument m_document;
    std::string m_head;
    std::string m_body;
    std::string m_tail;
    std::map<std::string, QImage> m_images;
    int m_leadingColumnWidth = 0;
    QPointer<FWPrintViewController> m_printViewController;
};

} // namespace reelkeep::ui
