#include "support/FWLog.h"

#include "foundation/FWLocalPaths.h"
#include "platform/desktop/Bundle.h"
#include "platform/diagnostics/Console.h"
#include "platform/text/DateDescription.h"
#include "platform/text/LineEscaping.h"
#include "platform/diagnostics/SystemInfo.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace reelkeep {

namespace fs = std::filesystem;

namespace {

// The line that passes this limit still goes whole into the old file: a count of 499999 stays,
// 500000 rolls.
constexpr std::uint32_t kRollAfterBytes = 499999;
constexpr size_t kShortLine = 99;
// Number 1 is the current log and number 5 the oldest.
constexpr int kLogFileCount = 5;
// How long the writer lets lines gather after writing a round: short, since a line still gathering
// when the program crashes is missing from the log the crash report quotes.
constexpr auto kGatheringTime = std::chrono::milliseconds(1);

// Characters as the platform counts them (UTF-16 units), so the short-line rule matches.
size_t characterCount(const std::string& text)
{
    // Counts each byte that begins a UTF-8 sequence, and four-byte sequences twice: "é" is 1, an
    // emoji such as U+1F600 is 2.
    size_t count = 0;
    for (unsigned char c : text) {
        if ((c & 0xC0) != 0x80)
            ++count;
        if ((c & 0xF8) == 0xF0)
            ++count; // outside the basic plane: a surrogate pair
    }
    return count;
}

std::optional<std::string> logFolder()
{
    return appendingPathComponent(FWLocalPaths::libraryDirectory(true), "Logs/Fernwick");
}

std::string numberedLog(const std::string& folder, const std::string& name, int number)
{
    return folder + platform::stringWithFormat("/%@.%i.log", name, number);
}

} // namespace

FWLog& FWLog::sharedController()
{
    static FWLog instance;
    return instance;
}

FWLog::~FWLog()
{
    // Lines still queued must reach the file first; after that no writer uses the handle that is
    // closed next.
    waitForWriter();
    closeFile();
}

// A message of nothing but blanks becomes an empty string; queueMessage still logs it, as a line
// with a date only.
std::string FWLog::trim(std::string_view text)
{
    const char* space = " \t\n\r\f\v";
    size_t first = text.find_first_not_of(space);
    if (first == std::string_view::npos)
        return {};
    size_t last = text.find_last_not_of(space);
    return std::string(text.substr(first, last - first + 1));
}

std::string FWLog::appName() const
{
    // The name is read by callers and by the write queue, so it has a lock of its own.
    std::lock_guard guard(m_nameLock);
    if (m_appName)
        return *m_appName;
    std::string exe = program_invocation_short_name;
    // Cuts the program's name at its last dot; without a dot rfind gives npos and the whole name
    // stays.
    return exe.substr(0, exe.rfind('.'));
}

// The superuser's log goes to another library folder. An empty string means no folder, and
// appendLogOnThread then opens nothing.
std::string FWLog::currentLogPath() const
{
    const std::string name = appName();
    if (FWLocalPaths::isSuperUser()) {
        auto machineWide = appendingPathComponent(FWLocalPaths::libraryDirectory(false), "Logs/Fernwick");
        return machineWide ? numberedLog(*machineWide, name, 1) : std::string();
    }
    auto folder = logFolder();
    return folder ? numberedLog(*folder, name, 1) : std::string();
}

void FWLog::createNewLog(const std::optional<std::string>& name)
{
    FWLog& log = sharedController();
    std::lock_guard guard(log.m_createLock);
    // The work runs on the write queue, after every line queued before it, so that the writer never
    // sees the file change under it.
    log.waitForWriter();
    // Lines queued meanwhile wait for the new file rather than being written beside the work.
    {
        const std::lock_guard queuedGuard(log.m_queuedLock);
        log.m_writerCalled = true;
    }
    log.m_writeQueue.async([&log, name] {
        log.closeFile();
        {
            std::lock_guard nameGuard(log.m_nameLock);
            if (name && !log.m_appName)
                log.m_appName = *name;
        }
        log.m_bytesWritten = 0;
        log.startNewFile();
        log.writeQueuedLines();
    });
    log.m_writeQueue.waitUntilAllDone();
}

void FWLog::closeFile()
{
    if (m_fileHandle) {
        std::fclose(m_fileHandle);
        m_fileHandle = nullptr;
    }
}

// Moves 4 to 5, then 3 to 4, down to 1 to 2, after removing 5. Going down keeps each target free;
// going up would overwrite the next file before it had moved. Gaps in the numbers are skipped.
bool FWLog::rotate(const std::string& folder, const std::string& name)
{
    std::error_code ignored;
    if (!fs::exists(numberedLog(folder, name, 1), ignored))
        return true;
    fs::remove(numberedLog(folder, name, kLogFileCount), ignored);
    for (int i = kLogFileCount - 1; i >= 1; --i) {
        const std::string from = numberedLog(folder, name, i);
        if (!fs::exists(from, ignored))
            continue;
        const std::string to = numberedLog(folder, name, i + 1);
        std::error_code error;
        fs::rename(from, to, error);
        if (error) {
            platform::consoleLog(platform::stringWithFormat("Unable to move file %@ to %@", from, to));
            // The caller must stop here: writing a new number 1 would replace a log that hasn't
            // been moved.
            return false;
        }
    }
    return true;
}

std::string FWLog::header() const
{
    const std::string now = platform::nowDescription();
    std::string text = platform::stringWithFormat("Log started: %@\n", now);
    if (auto version = platform::Bundle::mainBundleInfoString("CFBundleVersion"))
        text += platform::stringWithFormat("Version: %@\n", *version);
    if (platform::Bundle::mainBundlePath())
        text += platform::stringWithFormat("Path: %@\n", platform::Bundle::executablePath());
    const double gigabytes = static_cast<double>(platform::physicalMemoryBytes()) / 1024.0 / 1024.0 / 1024.0;
    text += platform::stringWithFormat("System: %@ %@, %i CPU(s), %0.2f GB RAM\n", platform::operatingSystemName(),
                                       platform::operatingSystemVersion(), platform::processorCount(), gigabytes);
    text += platform::stringWithFormat("Running in %i-bit mode\n", platform::addressBits());
    return text;
}

void FWLog::startNewFile()
{
    auto folder = logFolder();
    if (!folder)
        return;
    std::error_code error;
    fs::create_directories(*folder, error);
    if (error || !fs::is_directory(*folder)) {
        platform::consoleLog(platform::stringWithFormat("Unable to create folder %@.", *folder));
        return;
    }
    const std::string name = appName();
    if (!rotate(*folder, name))
        return;

    // Written in place, without a temporary file and its flush to disk: a fresh log needs no more
    // care than its lines, and the first line of a short run would wait for the disk.
    const std::string path = currentLogPath();
    const std::string text = header();
    m_fileHandle = std::fopen(path.c_str(), "w");
    if (!m_fileHandle || std::fwrite(text.data(), 1, text.size(), m_fileHandle) != text.size() ||
        std::fflush(m_fileHandle) != 0) {
        platform::consoleLog(
            platform::stringWithFormat("Unable to create log file %@ - %@", path, std::strerror(errno)));
        closeFile();
    }
}

void FWLog::queueMessage(std::string message)
{
    // One entry a line: a project name with a newline or stray bytes must not split or garble it.
    message = platform::escapedForOneLine(trim(message));
    const size_t length = characterCount(message);
    const std::uint32_t pending = m_bytesInQueue += static_cast<std::uint32_t>(length);
    const bool waits = length >= 1 && length <= kShortLine && pending <= kShortLine;
    bool writerCalled = false;
    {
        const std::lock_guard guard(m_queuedLock);
        // A short line with nothing before it is written here: it waits for its write either way,
        // and handing it to the writer would add the writer's wake-up, slow on a busy machine.
        if (waits && !m_writerCalled) {
            appendLogOnThread(message, length);
            flushFile();
            return;
        }
        m_queued.push_back({std::move(message), length});
        writerCalled = std::exchange(m_writerCalled, true);
    }
    if (!writerCalled)
        m_writeQueue.async([this] { writeQueuedLines(); });
    if (waits)
        waitForWriter();
}

void FWLog::waitForWriter()
{
    {
        const std::lock_guard guard(m_queuedLock);
        // A count, as several threads can wait at once. It is raised before the notice, so the
        // writer finds it when it wakes, and the lock is released before the wait because the
        // writer needs it.
        ++m_waiting;
    }
    m_hurried.notify_one();
    m_writeQueue.waitUntilAllDone();
    const std::lock_guard guard(m_queuedLock);
    --m_waiting;
}

void FWLog::writeQueuedLines()
{
    std::unique_lock guard(m_queuedLock);
    while (!m_queued.empty()) {
        std::vector<QueuedLine> lines;
        lines.swap(m_queued);
        guard.unlock();
        for (const QueuedLine& line : lines)
            appendLogOnThread(line.message, line.length);
        flushFile();
        guard.lock();
        // Nothing gathers while someone waits for the lines to be written.
        m_hurried.wait_for(guard, kGatheringTime, [this] { return m_waiting > 0; });
    }
    m_writerCalled = false;
}

void FWLog::flushFile()
{
    if (m_fileHandle && std::fflush(m_fileHandle) != 0)
        platform::consoleLog(platform::stringWithFormat("Exception writing to log: %@", std::strerror(errno)));
}

// Formats the date once a second and reuses it for the other lines of that second. The reference
// is to a member that the next call may change.
const std::string& FWLog::lineDate()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t second = std::chrono::system_clock::to_time_t(now);
    if (second != m_dateSecond) {
        m_date = platform::dateDescription(now);
        m_dateSecond = second;
    }
    return m_date;
}

void FWLog::logAndPrint(std::string message)
{
    // The console gets the message as it came; the trimmed and escaped form goes to the log alone.
    platform::consoleLog(message);
    queueMessage(std::move(message));
}

void FWLog::appendLogOnThread(const std::string& message, size_t length)
{
    try {
        // Opened at the first line if no new log was started, and again after a failure. Lines
        // then follow what the file already holds, without a header.
        if (!m_fileHandle) {
            const std::string path = currentLogPath();
            m_fileHandle = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
        }
        if (!m_fileHandle) {
            platform::consoleLog(platform::stringWithFormat("Unable to log the following information: %@", message));
            platform::consoleLog("Unable to open log for output");
        } else {
            const std::string line = platform::stringWithFormat("%@ - %@\n", lineDate(), message);
            if (std::fwrite(line.data(), 1, line.size(), m_fileHandle) != line.size())
                throw std::runtime_error(std::strerror(errno));
            m_bytesWritten += static_cast<std::uint32_t>(line.size());
            if (m_bytesWritten > kRollAfterBytes) {
                closeFile();
                m_bytesWritten = 0;
                startNewFile();
                // The new file may have failed to open; the note is then left out.
                if (m_fileHandle) {
                    const std::string first =
                        platform::stringWithFormat("%@ - %@\n", lineDate(), "Log truncated at 500KB");
                    std::fwrite(first.data(), 1, first.size(), m_fileHandle);
                    std::fflush(m_fileHandle);
                    m_bytesWritten += static_cast<std::uint32_t>(first.size());
                }
            }
        }
    } catch (const std::exception& exception) {
        platform::consoleLog(platform::stringWithFormat("Exception writing to log: %@", exception.what()));
    }
    // Reached after a failure too, since the errors are caught above. If a length stayed in the
    // sum, short lines would in time stop being written at once.
    m_bytesInQueue -= static_cast<std::uint32_t>(length);
}

} // namespace reelkeep
