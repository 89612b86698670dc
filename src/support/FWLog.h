#pragma once

#include "platform/text/Format.h"
#include "platform/process/SerialQueue.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace reelkeep {

// The process's log: "~/Library/Logs/Fernwick/<name>.1.log", rotated through five files at every
// start and after 500,000 bytes, written by one serial writer so that callers rarely wait on disk.
// Failures of the log itself go to the system console only.
class FWLog {
public:
    static FWLog& sharedController();

    static void createNewLog() { createNewLog(std::nullopt); }
    // Opens a fresh log; the first name given in the process names it for good.
    static void createNewLog(const std::optional<std::string>& name);

    // Formats the message (printf semantics, %@ for text) and queues it. Text built elsewhere is
    // passed as an argument of "%@", never as the format.
    template <class... Args> static void appendLog(std::string_view format, Args&&... args)
    {
        sharedController().queueMessage(platform::stringWithFormat(format, std::forward<Args>(args)...));
    }
    // appendLog, and the same text on the system console.
    template <class... Args> static void appendLogAndPrint(std::string_view format, Args&&... args)
    {
        sharedController().logAndPrint(platform::stringWithFormat(trim(format), std::forward<Args>(args)...));
    }
    // Blocks until every queued line is written.
    static void finishWriting() { sharedController().waitForWriter(); }

    // The log's name; the executable's name when none was given.
    std::string appName() const;
    // Path of the current (.1) log file of this process.
    std::string currentLogPath() const;

    static std::string trim(std::string_view text);

    FWLog(const FWLog&) = delete;
    FWLog& operator=(const FWLog&) = delete;

private:
    FWLog() = default;
    ~FWLog();

    struct QueuedLine {
        std::string message;
        size_t length;
    };

    void queueMessage(std::string message);
    void logAndPrint(std::string message);
    // On the writer: the queued lines in rounds, each flushed once, until a round finds none.
    void writeQueuedLines();
    // Cuts the writer's gathering short and waits until everything queued is written.
    void waitForWriter();
    // On the writer, or on the caller while the writer is idle and m_queuedLock is held.
    void appendLogOnThread(const std::string& message, size_t length);
    void flushFile();
    // The date of a line: the same text for every line of one second.
    const std::string& lineDate();
    // Rotation, header and opening: the part of createNewLog that the writer repeats when it rolls.
    void startNewFile();
    bool rotate(const std::string& folder, const std::string& name);
    std::string header() const;
    void closeFile();

    mutable std::mutex m_nameLock;
    std::optional<std::string> m_appName;
    std::FILE* m_fileHandle = nullptr;
    std::uint32_t m_bytesWritten = 0;
    std::atomic<std::uint32_t> m_bytesInQueue{0};
    // Lines wait here for the writer, which takes all there are at once and then gathers the next
    // round for a moment: a burst of lines costs a wake-up and a write to the file per round, not per
    // line.
    std::mutex m_queuedLock;
    std::condition_variable m_hurried;
    std::vector<QueuedLine> m_queued;
    bool m_writerCalled = false;
    int m_waiting = 0;
    std::time_t m_dateSecond = -1;
    std::string m_date;
    std::mutex m_createLock;
    platform::SerialQueue m_writeQueue;
};

} // namespace reelkeep
