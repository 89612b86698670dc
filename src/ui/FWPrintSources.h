#pragma once

#include "history/ChangelistPrintDocument.h"

#include <QImage>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace reelkeep::ui {

// The icons of the printed change lines, drawn as the window draws them: each kind's image is put
// in images once, under the name the page loads it by. No file is looked up.
std::function<std::optional<PrintSources::Image>(std::string_view line)>
printedLineIcons(std::map<std::string, QImage>& images);
// The icon column of the printed tables, the icon and its cell's padding, in CSS pixels: kept in
// every table, so that the lines of a version without icons line up with those of the others.
int printedIconColumnWidth();
// A printed version's date, worded as the window words it.
std::string printedDate(platform::PlistDate date);

} // namespace reelkeep::ui
