#pragma once

#include <QColor>
#include <QIcon>
#include <QImage>
#include <QString>

#include <string>

namespace reelkeep::ui {

// The program's own images, drawn rather than shipped so that every size stays sharp: the
// application icon, a project file, the Generate XML item and the icons of the change lines.
class ReelkeepImages {
public:
    static QIcon applicationIcon();
    static QIcon projectFileIcon();
    // The Preferences panes of general settings and of version management.
    static QIcon generalPreferencesIcon();
    static QIcon managementPreferencesIcon();
    // The images the design names "sequence", "fcp_xml", "clip", "subclip", "multiclip", "bin",
    // "inpoint", "outpoint", "marker" and "filter"; none for any other name.
    static QIcon imageNamed(const QString& name);
    // The icon of a change line, chosen by its words; none for a line of no kind.
    static QIcon changeLineIcon(const std::string& line);
    // The same drawing as an image of that size, for a page of that background colour (paper is
    // light whatever the screen's palette); a null image for a line of no kind.
    static QImage changeLineImage(const std::string& line, int size, const QColor& background);
    // The name of that icon: "project" or one of the names above; empty for a line of no kind.
    static QString changeLineIconName(const std::string& line);
};

} // namespace reelkeep::ui
