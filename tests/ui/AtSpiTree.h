#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// What a screen reader reads: the accessibility tree of this process as the desktop's accessibility
// bus holds it, not as Qt's own objects say.
namespace uitest {

struct AtSpiNode {
    QString role;
    QString name;
    QString description;
    // Names of the ancestors, outermost first.
    QStringList path;
    // A table's column descriptions, as a screen reader announces them.
    QStringList columns;
};

// Every showing node of the application whose process id is pid. Reads on a thread of its own while
// the caller's event loop runs, since the application answers on its main thread. Empty when the
// application is not on the bus within the time limit.
std::vector<AtSpiNode> readAccessibleTree(qint64 pid, int timeoutMs = 20000);

} // namespace uitest
