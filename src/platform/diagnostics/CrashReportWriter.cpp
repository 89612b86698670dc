/*
 * Gathers what a crash report needs while the process still works, then writes the report from
 * inside a signal handler. Installation fills the shared g_setup, runs backtrace once, registers
 * the alternate stack and only then sets the handlers, so a handler finds all of it ready. On a
 * fatal signal the handler creates a new file, writes the header lines, the backtrace and the end
 * of the log, then restores the earlier action for that signal and raises it again. Text goes
 * through SignalSafeLine and plain system calls, since neither allocation nor stdio is allowed
 * there.
 */
#include "platform/diagnostics/CrashReportWriter.h"

#include "platform/diagnostics/SignalSafeText.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Only async-signal-safe calls run once a signal has come: the texts are copied here beforehand.
constexpr std::size_t kTextSize = 4096;
using Text = std::array<char, kTextSize>;

// Fixed arrays rather than strings, so the handler reads them without touching the heap. copyText
// ends each one with a null character; an empty one stands for a value that could not be had.
struct PreparedSetup {
    Text processName{};
    Text identifier{};
    Text version{};
    Text reportsFolder{};
    Text logsFolder{};
    Text logPath{};
    Text executable{};
    Text host{};
    long utcOffsetSeconds = 0;
};

PreparedSetup g_setup;
// Large enough for the report's line buffers as well as the backtrace.
std::array<char, 256 * 1024> g_alternateStack;

constexpr std::array kFatalSignals{SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// What each signal did before, so that a handler already there (a debugger's, a sanitizer's) still
// has its say once the report is written.
std::array<struct sigaction, kFatalSignals.size()> g_previousActions{};
// Tells a repeated installation not to save the current actions again: it would record
// handleFatalSignal as its own predecessor, and the raise at the handler's end would come back to
// it without end.
bool g_installed = false;

void copyText(Text& target, const std::string& text)
{
    // Longer text is cut to 4095 bytes, which leaves room for the terminating null character.
    const std::size_t length = std::min(text.size(), target.size() - 1);
    std::memcpy(target.data(), text.data(), length);
    target[length] = '\0';
}

// The local calendar time of the crash, from the offset taken at installation.
CivilTime localTimeNow()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    // localtime_r is not async-signal-safe, so the offset is simply added: two hours east of UTC
    // adds 7200 seconds.
    return civilTimeFromSeconds(static_cast<long>(now.tv_sec) + g_setup.utcOffsetSeconds);
}

const char* signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV (Segmentation fault)";
    case SIGBUS:
        return "SIGBUS (Bus error)";
    case SIGILL:
        return "SIGILL (Illegal instruction)";
    case SIGFPE:
        return "SIGFPE (Arithmetic error)";
    case SIGABRT:
        return "SIGABRT (Abort)";
    default:
        return "unknown signal";
    }
}

// Joins stem and ending into a path. The zeroed array has 16 bytes beyond the stem's capacity, so
// an ending of up to 15 characters still leaves a terminating null. O_EXCL refuses a file that
// exists, and openReport depends on the EEXIST this gives; an earlier report is not overwritten.
int openReportNamed(const SignalSafeLine& stem, const char* ending)
{
    std::array<char, SignalSafeLine::kCapacity + 16> name{};
    const std::size_t length = std::min(stem.size(), SignalSafeLine::kCapacity);
    std::memcpy(name.data(), stem.data(), length);
    std::memcpy(name.data() + length, ending, std::min(std::strlen(ending), std::size_t{15}));
    return ::open(name.data(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// Creates the parent folder before the reports folder, since mkdir makes one level at a time. The
// results are ignored because the folders usually exist already; if one is really missing, opening
// the file fails instead. The padded numbers keep names in order of time: 9 hours, 5 minutes and 7
// seconds become "090507".
int openReport(const CivilTime& time)
{
    ::mkdir(g_setup.logsFolder.data(), 0755);
    ::mkdir(g_setup.reportsFolder.data(), 0755);
    SignalSafeLine stem;
    stem.add(g_setup.reportsFolder.data());
    stem.add("/");
    stem.add(g_setup.processName.data());
    stem.add("_");
    stem.addNumber(time.year, 4);
    stem.add("-");
    stem.addNumber(time.month, 2);
    stem.add("-");
    stem.addNumber(time.day, 2);
    stem.add("-");
    stem.addNumber(time.hour, 2);
    stem.addNumber(time.minute, 2);
    stem.addNumber(time.second, 2);
    stem.add("_");
    stem.add(g_setup.host.data());
    const int fd = openReportNamed(stem, ".crash");
    if (fd >= 0 || errno != EEXIST)
        return fd;
    // Two crashes in one second on one machine: the second report takes its process number.
    stem.add("_");
    stem.addNumber(::getpid());
    return openReportNamed(stem, ".crash");
}

// The last lines of the log, as far as they reached the disk.
void writeLogTail(int report)
{
    if (g_setup.logPath[0] == '\0')
        return;
    const int log = ::open(g_setup.logPath.data(), O_RDONLY | O_CLOEXEC);
    if (log < 0)
        return;
    // Static, to keep 16 KB off the signal stack.
    static std::array<char, 16 * 1024> tail;
    const off_t size = ::lseek(log, 0, SEEK_END);
    // Only the last 16384 bytes are looked at: a log of 20000 bytes is read from offset 3616, a
    // shorter one from 0.
    const off_t start = size > static_cast<off_t>(tail.size()) ? size - static_cast<off_t>(tail.size()) : 0;
    ssize_t length = ::pread(log, tail.data(), static_cast<std::size_t>(size - start), start);
    ::close(log);
    if (length <= 0)
        return;
    std::size_t from = 0;
    int lines = 0;
    for (ssize_t i = length - 1; i >= 0; --i) {
        // The newline that ends the last line is not counted. The 20th newline found going
        // backwards is therefore the one just before the 20th line from the end, and the output
        // starts right after it.
        if (tail[static_cast<std::size_t>(i)] == '\n' && i != length - 1 && ++lines == kCrashReportLogLines) {
            from = static_cast<std::size_t>(i) + 1;
            break;
        }
    }
    if (lines < kCrashReportLogLines && start > 0) {
        // The window began inside a line: start with the first whole one.
        const void* newline = std::memchr(tail.data(), '\n', static_cast<std::size_t>(length));
        if (newline)
            from = static_cast<std::size_t>(static_cast<const char*>(newline) - tail.data()) + 1;
    }
    SignalSafeLine heading;
    heading.add("\nLast log lines (");
    heading.add(g_setup.logPath.data());
    heading.add("):");
    writeLine(report, heading);
    writeAll(report, tail.data() + from, static_cast<std::size_t>(length) - from);
}

// Each part goes to the file as soon as it is put together, so the earlier parts are already
// written if a later step fails. One line buffer serves throughout because writeLine empties it.
void writeReport(int signal)
{
    const CivilTime time = localTimeNow();
    const int report = openReport(time);
    if (report < 0)
        return;
    SignalSafeLine line;
    line.add("Process:         ");
    line.add(g_setup.processName.data());
    line.add(" [");
    line.addNumber(::getpid());
    line.add("]");
    writeLine(report, line);
    line.add("Path:            ");
    line.add(g_setup.executable.data());
    writeLine(report, line);
    line.add("Identifier:      ");
    line.add(g_setup.identifier.data());
    writeLine(report, line);
    line.add("Version:         ");
    line.add(g_setup.version.data());
    writeLine(report, line);
    line.add("Date/Time:       ");
    line.addNumber(time.year, 4);
    line.add("-");
    line.addNumber(time.month, 2);
    line.add("-");
    line.addNumber(time.day, 2);
    line.add(" ");
    line.addNumber(time.hour, 2);
    line.add(":");
    line.addNumber(time.minute, 2);
    line.add(":");
    line.addNumber(time.second, 2);
    writeLine(report, line);
    line.add("Signal:          ");
    line.add(signalName(signal));
    writeLine(report, line);
    line.add("\nBacktrace:");
    writeLine(report, line);
    // At most 64 frames are kept. backtrace_symbols_fd writes straight to the descriptor, unlike
    // backtrace_symbols, which allocates its result.
    void* frames[64];
    const int depth = ::backtrace(frames, 64);
    ::backtrace_symbols_fd(frames, depth, report);
    writeLogTail(report);
    ::fsync(report);
    ::close(report);
}

void handleFatalSignal(int signal, siginfo_t*, void*)
{
    // The report's system calls change errno; it is put back before an earlier handler can look at
    // it.
    const int savedErrno = errno;
    writeReport(signal);
    errno = savedErrno;
    // With the earlier handling back in place, the signal ends the process as it would have.
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        if (kFatalSignals[i] == signal)
            ::sigaction(signal, &g_previousActions[i], nullptr);
    ::raise(signal);
}

} // namespace

void installCrashReportWriter(const CrashReportSetup& setup)
{
    copyText(g_setup.processName, setup.processName);
    copyText(g_setup.identifier, setup.identifier);
    copyText(g_setup.version, setup.version);
    copyText(g_setup.reportsFolder, setup.reportsFolder);
    const std::size_t slash = setup.reportsFolder.find_last_of('/');
    // The parent is everything before the last slash: "/a/logs/reports" gives "/a/logs". Without a
    // slash it stays empty, and the mkdir for it just fails.
    copyText(g_setup.logsFolder, slash == std::string::npos ? std::string() : setup.reportsFolder.substr(0, slash));
    copyText(g_setup.logPath, setup.logPath);
    // One byte less than the array is offered, so a name that fills it still ends in a null
    // character.
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0)
        host[0] = '\0';
    copyText(g_setup.host, host.data());
    std::array<char, 4096> executable{};
    // readlink adds no null character; the returned length marks the end of the path.
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size() - 1);
    copyText(g_setup.executable, length > 0 ? std::string(executable.data(), static_cast<std::size_t>(length)) : "");
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    g_setup.utcOffsetSeconds = local.tm_gmtoff;

    // The first backtrace loads what it needs; a crashing process could not.
    void* frame = nullptr;
    ::backtrace(&frame, 1);

    // A stack of its own, so that a stack overflow can still be reported.
    stack_t stack{};
    // sigaltstack acts for the calling thread only, so installation belongs on the thread whose
    // overflows are to be reported.
    stack.ss_sp = g_alternateStack.data();
    stack.ss_size = g_alternateStack.size();
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = handleFatalSignal;
    // SA_ONSTACK selects the stack registered above. SA_NODEFER leaves the signal unblocked during
    // its handler, so that the final raise takes effect at once and not only after the handler
    // returns.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kFatalSignals.size(); ++i)
        ::sigaction(kFatalSignals[i], &action, g_installed ? nullptr : &g_previousActions[i]);
    g_installed = true;
}

} // namespace platform
