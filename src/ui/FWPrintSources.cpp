#include "ui/FWPrintSources.h"

#include "ui/DisplayDate.h"
#include "ui/ReelkeepImages.h"

namespace reelkeep::ui {

namespace {
// The line's height on the page, in CSS pixels.
constexpr int kPrintedIconSize = 16;
// The page's style sheet pads every cell by 7 pixels on each side.
constexpr int kCellPadding = 7;
// Drawn at four times that, so that the icon stays sharp on paper.
constexpr int kDrawnIconSize = 64;
} // namespace

std::function<std::optional<PrintSources::Image>(std::string_view line)>
printedLineIcons(std::map<std::string, QImage>& images)
{
    return [&images](std::string_view line) -> std::optional<PrintSources::Image> {
        const std::string text(line);
        const QString name = ReelkeepImages::changeLineIconName(text);
        if (name.isEmpty())
            return std::nullopt;
        const std::string source = "icon:" + name.toStdString();
        if (!images.contains(source))
            images[source] = ReelkeepImages::changeLineImage(text, kDrawnIconSize, Qt::white);
        return PrintSources::Image{source, kPrintedIconSize, kPrintedIconSize};
    };
}

int printedIconColumnWidth() { return kPrintedIconSize + 2 * kCellPadding; }

std::string printedDate(platform::PlistDate date) { return displayDate(date).toStdString(); }

} // namespace reelkeep::ui
