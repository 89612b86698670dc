#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <chrono>

namespace reelkeep::ui {

// Every date the window shows or prints: the user's locale, local time, one format.
inline QString displayDate(const QDateTime& when)
{
    return QLocale().toString(when.toLocalTime(), QLocale::ShortFormat);
}

inline QString displayDate(std::chrono::system_clock::time_point when)
{
    const auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch());
    return displayDate(QDateTime::fromMSecsSinceEpoch(milliseconds.count()));
}

} // namespace reelkeep::ui
