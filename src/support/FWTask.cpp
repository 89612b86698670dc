#include "support/FWTask.h"

#include "platform/diagnostics/Console.h"
#include "platform/text/Format.h"
#include "platform/text/Utf8.h"
#include "support/FWException.h"
#include "support/FWLog.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace reelkeep {

using Stream = platform::ChildProcess::Stream;
using Task = FWTask::Task;
using Data = FWTask::Data;

// The child of the current run and the lock that guards it. It is separate from FWTask so that a
// time-out call still waiting in the dispatcher can outlive the instance that queued it.
struct FWTask::Shared {
    std::mutex lock;
    Task theTask;

    void timeout()
    {
        FWException::guard("-[FWTask timeout]", [this] {
            // The lock is held through terminate, so setTheTask(nullptr) waits for a time-out in
            // progress, and a later one finds no child.
            std::lock_guard guard(lock);
            // A child about to start counts as running: a time-out of under a second can fire first.
            if (!theTask || (theTask->hasStarted() && !theTask->isRunning()))
                return;
            platform::consoleLog("Task timed out. Terminating...");
            FWLog::appendLog("Task %@ timed out. Terminating...", theTask->launchPath());
            theTask->terminate();
        });
    }
};

// One asynchronous run, owned jointly by the FWTask, the reader thread and the deliveries still
// queued. Once active is cleared, whoever still holds the run must not follow owner. The handler
// and its object are released with the last holder.
struct FWTask::AsyncRun {
    FWTask* owner = nullptr; // valid while active
    ChunkHandler handler;
    std::any object;
    platform::UniqueFd wake; // an eventfd that stops the reader
    std::atomic<bool> active{true};
};

namespace {

constexpr size_t kReadSize = 64 * 1024;

using TaskHandOver = std::function<void(const Task&)>;

// The function writes through the pointer later, so the caller's Task must stay in place until
// launch has called it. A null pointer gives an empty function, which launch skips.
TaskHandOver handOverTo(Task* task)
{
    if (!task)
        return {};
    return [task](const Task& child) { *task = child; };
}

bool isExecutable(const std::string& path)
{
    // A bundle is a folder, so the regular-file test refuses packages too.
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The executable check, then the child created, handed over before its start, and started. Null when
// nothing started.
Task launch(const std::string& path, const FWTask::Arguments& arguments, Stream input, Stream output, Stream error,
            const TaskHandOver& handOver, const char* method)
{
    if (!isExecutable(path)) {
        FWLog::appendLogAndPrint("Error: %@ is not executable", path);
        return nullptr;
    }
    auto child = std::make_shared<platform::ChildProcess>(path, arguments.value_or(std::vector<std::string>{}));
    child->setStandardInput(input);
    child->setStandardOutput(output);
    child->setStandardError(error);
    // A refused path never gets this far, so its receiver is not called. A failed start comes
    // after it and leaves the receiver holding a child that did not start.
    if (handOver)
        handOver(child);
    int number = 0;
    if (!child->start(&number)) {
        FWException::logException("NSInvalidArgumentException",
                                  platform::stringWithFormat("Couldn't posix_spawn: error %i", number), method);
        return nullptr;
    }
    return child;
}

std::optional<int> runToExit(const std::string& path, const FWTask::Arguments& arguments, const TaskHandOver& handOver,
                             const char* method)
{
    try {
        if (Task child = launch(path, arguments, Stream::Null, Stream::Null, Stream::Null, handOver, method))
            return child->waitUntilExit();
    } catch (const std::exception& exception) {
        FWException::logException(exception, method);
    }
    return std::nullopt;
}

// Reads both pipes as output arrives, so that a child filling one of them never blocks on it
// while the other is read.
void readUntilEnd(std::array<platform::UniqueFd, 2>& ends, std::array<Data, 2>& buffers)
{
    std::vector<std::uint8_t> chunk(kReadSize);
    for (;;) {
        std::array<pollfd, 2> fds{};
        // Ended pipes are left out of fds, so its slots need not match the pipes. With standard
        // output ended, fds[0] watches ends[1], stream[0] is 1, and what is read goes to
        // buffers[1].
        std::array<size_t, 2> stream{};
        nfds_t count = 0;
        for (size_t i = 0; i < ends.size(); ++i) {
            if (ends[i]) {
                fds[count] = pollfd{ends[i].get(), POLLIN, 0};
                stream[count++] = i;
            }
        }
        if (count == 0)
            return;
        if (::poll(fds.data(), count, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        for (nfds_t k = 0; k < count; ++k) {
            if (fds[k].revents == 0)
                continue;
            platform::UniqueFd& end = ends[stream[k]];
            const ssize_t length = ::read(end.get(), chunk.data(), chunk.size());
            if (length > 0)
                buffers[stream[k]].insert(buffers[stream[k]].end(), chunk.begin(), chunk.begin() + length);
            else if (length == 0 || (errno != EINTR && errno != EAGAIN))
                end.reset();
        }
    }
}

std::optional<Data> capture(const std::string& path, const FWTask::Arguments& arguments, const TaskHandOver& handOver,
                            const char* method)
{
    try {
        // Standard input is a pipe that the child keeps open and that never delivers data.
        Task child = launch(path, arguments, Stream::Pipe, Stream::Pipe, Stream::Pipe, handOver, method);
        if (!child)
            return std::nullopt;
        std::array<platform::UniqueFd, 2> ends{child->takeStandardOutput(), child->takeStandardError()};
        std::array<Data, 2> buffers;
        // This waits for the end of both pipes, not for the exit: a program that inherited the
        // write ends can keep them open after the child is gone.
        readUntilEnd(ends, buffers);
        // Error output displaces the standard output entirely: with 100 bytes of standard output
        // and 1 byte of error output, just that 1 byte is returned.
        return buffers[1].empty() ? std::move(buffers[0]) : std::move(buffers[1]);
    } catch (const std::exception& exception) {
        FWException::logException(exception, method);
    }
    return std::nullopt;
}

// Ends a thread that may be the current one (a direct dispatcher runs deliveries on it).
void finish(std::thread& thread)
{
    if (!thread.joinable())
        return;
    if (thread.get_id() == std::this_thread::get_id())
        thread.detach();
    else
        thread.join();
}

} // namespace

FWTask::FWTask(platform::MainThreadDispatcher& dispatcher)
    : m_dispatcher(dispatcher), m_shared(std::make_shared<Shared>())
{
}

FWTask::~FWTask()
{
    terminateAsyncTask();
    // terminateAsyncTask leaves a reader in m_reader only when it runs on that very thread. finish
    // then detaches it, because destroying a joinable std::thread ends the process.
    std::thread reader;
    {
        std::lock_guard guard(m_asyncLock);
        reader = std::move(m_reader);
    }
    finish(reader);
    cancelTimeout();
}

platform::MainThreadDispatcher& FWTask::defaultDispatcher()
{
    static platform::DirectDispatcher dispatcher;
    return dispatcher;
}

bool FWTask::runTask(const std::string& path, const Arguments& arguments, Task* task)
{
    // True whatever the exit status: a child that exits with 1 gives true as well.
    return runToExit(path, arguments, handOverTo(task), "+[FWTask runTask:arguments:task:]").has_value();
}

void FWTask::runTask(const std::string& path, const Arguments& arguments, double timeoutSeconds)
{
    // This instance uses the direct dispatcher, so the time-out runs on the timer thread and can
    // terminate the child while the calling thread is blocked in the wait.
    FWTask task;
    task.runTaskWithTimeout(path, arguments, timeoutSeconds);
}

void FWTask::runTaskAndReturn(const std::string& path, const Arguments& arguments)
{
    static constexpr const char* method = "+[FWTask runTaskAndReturn:arguments:]";
    try {
        launch(path, arguments, Stream::Null, Stream::Null, Stream::Null, {}, method);
    } catch (const std::exception& exception) {
        FWException::logException(exception, method);
    }
}

int FWTask::terminationCodeFromTask(const std::string& path, const Arguments& arguments, Task* task)
{
    return runToExit(path, arguments, handOverTo(task), "+[FWTask terminationCodeFromTask:arguments:task:]")
        .value_or(-1);
}

int FWTask::terminationCodeFromTask(const std::string& path, const Arguments& arguments, double timeoutSeconds)
{
    FWTask task;
    return task.terminationCodeFromTaskWithTimeout(path, arguments, timeoutSeconds);
}

std::optional<Data> FWTask::dataFromTask(const std::string& path, const Arguments& arguments, Task* task)
{
    return capture(path, arguments, handOverTo(task), "+[FWTask dataFromTask:arguments:task:]");
}

std::optional<Data> FWTask::dataFromTask(const std::string& path, const Arguments& arguments, double timeoutSeconds)
{
    FWTask task;
    return task.dataFromTaskWithTimeout(path, arguments, timeoutSeconds);
}

std::string FWTask::stringFromTask(const std::string& path, const Arguments& arguments, Task* task)
{
    return stringFromTask(path, arguments, StringEncoding::ASCII, task);
}

std::string FWTask::stringFromTask(const std::string& path, const Arguments& arguments, StringEncoding encoding,
                                   Task* task)
{
    const std::optional<Data> data = dataFromTask(path, arguments, task);
    return data ? stringFromData(*data, encoding) : std::string();
}

std::string FWTask::stringFromTask(const std::string& path, const Arguments& arguments, double timeoutSeconds)
{
    return stringFromTask(path, arguments, StringEncoding::ASCII, timeoutSeconds);
}

std::string FWTask::stringFromTask(const std::string& path, const Arguments& arguments, StringEncoding encoding,
                                   double timeoutSeconds)
{
    const std::optional<Data> data = dataFromTask(path, arguments, timeoutSeconds);
    return data ? stringFromData(*data, encoding) : std::string();
}

std::string FWTask::stringFromData(const Data& data, StringEncoding encoding)
{
    std::string text;
    switch (encoding) {
    case StringEncoding::ASCII:
        // Bytes from 0x80 up are dropped, not replaced: 43 61 66 C3 A9 becomes "Caf".
        text.reserve(data.size());
        for (std::uint8_t byte : data) {
            if (byte < 0x80)
                text.push_back(static_cast<char>(byte));
        }
        break;
    case StringEncoding::UTF8:
        if (platform::isValidUtf8(std::string_view(reinterpret_cast<const char*>(data.data()), data.size())))
            text.assign(data.begin(), data.end());
        break;
    }
    return text;
}

void FWTask::runTaskWithTimeout(const std::string& path, const Arguments& arguments, double timeoutSeconds)
{
    runToExit(path, arguments, timedHandOver(timeoutSeconds), "-[FWTask runTask:arguments:timeout:]");
    // The child is cleared first, so a time-out call that comes late finds nothing to terminate;
    // then the timer thread is woken and joined.
    setTheTask(nullptr);
    cancelTimeout();
}

int FWTask::terminationCodeFromTaskWithTimeout(const std::string& path, const Arguments& arguments,
                                               double timeoutSeconds)
{
    const std::optional<int> status = runToExit(path, arguments, timedHandOver(timeoutSeconds),
                                                "-[FWTask terminationCodeFromTask:arguments:timeout:]");
    setTheTask(nullptr);
    cancelTimeout();
    return status.value_or(-1);
}

std::optional<Data> FWTask::dataFromTaskWithTimeout(const std::string& path, const Arguments& arguments,
                                                    double timeoutSeconds)
{
    // What was read before a time-out ended the child is still returned, as ordinary data.
    std::optional<Data> data =
        capture(path, arguments, timedHandOver(timeoutSeconds), "-[FWTask dataFromTask:arguments:timeout:]");
    setTheTask(nullptr);
    cancelTimeout();
    return data;
}

std::function<void(const Task&)> FWTask::timedHandOver(double seconds)
{
    // The timer starts once the child is known, so that even a time-out of no seconds finds it.
    return [this, seconds](const Task& child) {
        setTheTask(child);
        setupTimeout(seconds);
    };
}

// A time-out of 2.9 becomes 2 seconds; 0.5, a negative number or NaN becomes 0, which expires at
// once.
void FWTask::setupTimeout(double seconds)
{
    // The earlier timer thread must be joined before the flag is cleared below, or it could miss
    // its cancellation and still fire.
    cancelTimeout();
    // Whole seconds only; capped so that the clock arithmetic cannot overflow.
    const std::chrono::seconds delay(seconds >= 1 ? static_cast<long long>(std::min(seconds, 1e9)) : 0);
    {
        std::lock_guard guard(m_timerLock);
        m_timerCancelled = false;
    }
    try {
        m_timer = std::thread([this, delay, shared = m_shared] {
            {
                std::unique_lock guard(m_timerLock);
                // The predicate is tested before the first wait, so a cancellation made before
                // this thread got the lock is seen too. False means that the delay ran out.
                if (m_timerWake.wait_for(guard, delay, [this] { return m_timerCancelled; }))
                    return;
            }
            // Not waiting for the call: the main thread may be the one blocked in the run, and the
            // run joins this thread when it ends. A call that runs after the run finds no task.
            FWException::guard("-[FWTask setupTimeout:]",
                               [&] { m_dispatcher.perform([shared] { shared->timeout(); }, false); });
        });
    } catch (const std::system_error& error) {
        // Without a timer thread the run goes on with no time-out.
        FWException::logException(error, "-[FWTask setupTimeout:]");
    }
}

void FWTask::cancelTimeout()
{
    {
        // The flag is set under the lock; otherwise the timer could test it, miss the notification
        // and sleep out its full delay.
        std::lock_guard guard(m_timerLock);
        m_timerCancelled = true;
    }
    m_timerWake.notify_all();
    finish(m_timer);
}

void FWTask::timeout() { m_shared->timeout(); }

FWTask::Task FWTask::theTask() const
{
    std::lock_guard guard(m_shared->lock);
    return m_shared->theTask;
}

void FWTask::setTheTask(Task task)
{
    std::lock_guard guard(m_shared->lock);
    m_shared->theTask = std::move(task);
}

bool FWTask::asyncDataFromTask(const std::string& path, const Arguments& arguments, ChunkHandler handler,
                               std::any object)
{
    static constexpr const char* method = "-[FWTask asyncDataFromTask:arguments:delegate:selector:object:]";
    try {
        auto run = std::make_shared<AsyncRun>();
        run->owner = this;
        run->handler = std::move(handler);
        run->object = std::move(object);
        // Made before the child, so that a failure here leaves the earlier run untouched and
        // nothing to undo.
        run->wake.reset(::eventfd(0, EFD_CLOEXEC));
        if (!run->wake) {
            FWException::logException(std::system_error(errno, std::system_category(), "eventfd"), method);
            return false;
        }

        // Once the path has passed the check, the earlier run ends before the new child starts.
        bool replaced = false;
        Task child = launch(
            path, arguments, Stream::Null, Stream::Pipe, Stream::Null,
            [&](const Task& created) {
                terminateAsyncTask();
                setTheTask(created);
                replaced = true;
            },
            method);
        if (!child) {
            // A refused path leaves the earlier run and its child alone. A failed start has
            // already ended that run, so the child that never started must not remain as theTask.
            if (replaced)
                setTheTask(nullptr);
            return false;
        }
        platform::UniqueFd output = child->takeStandardOutput();
        // The old reader is still in m_reader if its run was ended from a delivery on that thread.
        // It is taken out and ended first, since assigning to a joinable std::thread ends the
        // process.
        std::thread previous;
        {
            std::lock_guard guard(m_asyncLock);
            previous = std::move(m_reader);
        }
        finish(previous);
        {
            // The lock spans both assignments: the new thread may deliver its first chunk at once,
            // and a terminateAsyncTask called from there must find m_asyncRun and m_reader set.
            std::lock_guard guard(m_asyncLock);
            m_asyncRun = run;
            try {
                m_reader = std::thread(&FWTask::readOutput, run, std::move(output), std::ref(m_dispatcher));
                return true;
            } catch (const std::system_error& error) {
                FWException::logException(error, method);
            }
        }
        // Reached when the reader thread could not be made. m_asyncRun is already set, so this
        // finds the run and terminates the child; it takes m_asyncLock itself and must be called
        // outside it.
        terminateAsyncTask();
    } catch (const std::exception& exception) {
        FWException::logException(exception, method);
    }
    return false;
}

void FWTask::readOutput(std::shared_ptr<AsyncRun> run, platform::UniqueFd output,
                        platform::MainThreadDispatcher& dispatcher)
{
    FWException::guard("-[FWTask asyncTaskReturnData:]", [&] {
        std::vector<std::uint8_t> buffer(kReadSize);
        while (run->active) {
            std::array<pollfd, 2> fds{pollfd{output.get(), POLLIN, 0}, pollfd{run->wake.get(), POLLIN, 0}};
            const int ready = ::poll(fds.data(), fds.size(), -1);
            if (ready < 0 && errno == EINTR)
                continue;
            // The wake-up is tested before the output, so a stopped run reads no more even when
            // data is waiting.
            if (fds[1].revents != 0 || !run->active)
                return;
            ssize_t length = ready < 0 ? 0 : ::read(output.get(), buffer.data(), buffer.size());
            if (length < 0 && (errno == EINTR || errno == EAGAIN))
                continue;
            // A failure ends the output as its end does.
            length = std::max<ssize_t>(length, 0);
            Data chunk(buffer.begin(), buffer.begin() + length);
            // The delivery may run much later, so it keeps the run alive and tests active again
            // before it touches owner.
            dispatcher.perform(
                [run, chunk = std::move(chunk)] {
                    if (run->active)
                        run->owner->deliverChunk(run, chunk);
                },
                false);
            if (length == 0)
                return;
        }
    });
}

void FWTask::deliverChunk(const std::shared_ptr<AsyncRun>& run, const Data& chunk)
{
    if (!run->active)
        return;
    FWException::guard("-[FWTask asyncTaskReturnData:]", [&] {
        if (run->handler)
            run->handler(chunk, *this, run->object);
    });
    // The end of the output ends the run, and with it a child that closed its standard output but
    // is still running.
    if (chunk.empty())
        terminateAsyncTask();
}

void FWTask::asyncTaskReturnData(const Data& chunk)
{
    std::shared_ptr<AsyncRun> run;
    {
        // The lock covers only the copy, since deliverChunk can call terminateAsyncTask, which
        // takes the same non-recursive mutex.
        std::lock_guard guard(m_asyncLock);
        run = m_asyncRun;
    }
    if (run)
        deliverChunk(run, chunk);
}

void FWTask::terminateAsyncTask()
{
    std::shared_ptr<AsyncRun> run;
    std::thread reader;
    {
        std::lock_guard guard(m_asyncLock);
        run = std::move(m_asyncRun);
        // The reader delivering this very call is joined later, once it has returned.
        if (m_reader.get_id() != std::this_thread::get_id())
            reader = std::move(m_reader);
    }
    if (run) {
        run->active = false;
        // An eventfd takes 8-byte writes. Nothing reads the value back, so the descriptor stays
        // readable and the reader notices it even if it was not yet in poll.
        const std::uint64_t one = 1;
        if (::write(run->wake.get(), &one, sizeof one) < 0) {
            // The reader also stops at its next chunk, when it sees the run inactive.
        }
    }
    // Outside m_asyncLock: the reader may be in a delivery that waits for that lock, and a join
    // under it would never return.
    finish(reader);
    // With no asynchronous run to stop, theTask may belong to a time-out form and is left alone.
    if (!run)
        return;
    Task child;
    {
        std::lock_guard guard(m_shared->lock);
        child = std::move(m_shared->theTask);
    }
    if (child)
        child->terminate();
}

} // namespace reelkeep
