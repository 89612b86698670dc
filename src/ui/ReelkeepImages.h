#pragma once

#include <QIcon>
#include <QString>

namespace reelkeep::ui {

// The program's own images, drawn rather than shipped so that every size stays sharp: the
// application icon, a project file, a sequence and the Generate XML item.
class ReelkeepImages {
public:
    static QIcon applicationIcon();
    static QIcon projectFileIcon();
    // The images the design names "sequence" and "fcp_xml".
    static QIcon imageNamed(const QString& name);
};

} // namespace reelkeep::ui
