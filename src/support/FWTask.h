#pragma once

#include "platform/process/ChildProcess.h"
#include "platform/process/MainThread.h"

#include <any>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace reelkeep {

// Starts other programs from argument vectors (never through a shell) and waits for them, waits
// with a time-out, captures their output or lets them run on. Anything that is not an executable
// file (a folder, an application bundle, a missing path) is refused with "Error: %@ is not
// executable" on the console and in the log, and nothing is started.
//
// The class methods are self-contained. An instance is needed for a time-out, which runs on a timer
// thread and terminates the child through the main-thread dispatcher, and for the asynchronous
// output mode; the class methods with a time-out make one, use it and drop it.
class FWTask {
public:
    // The child's arguments; none (std::nullopt) gives it none. A list can be written in place:
    // runTask("/bin/chmod", {"644", file}).
    struct Arguments : std::optional<std::vector<std::string>> {
        using optional::optional;
        Arguments() = default;
        Arguments(std::optional<std::vector<std::string>> list) : optional(std::move(list)) {}
        Arguments(std::initializer_list<std::string> list) : optional(std::vector<std::string>(list)) {}
    };
    using Data = std::vector<std::uint8_t>;
    // The child of a run; handed to the caller before the start so that it can be terminated.
    using Task = std::shared_ptr<platform::ChildProcess>;
    // Receives every chunk of output in asynchronous mode, then an empty chunk at the end. The third
    // argument is the extra object given to asyncDataFromTask, empty when none was.
    using ChunkHandler = std::function<void(const Data& chunk, FWTask& task, const std::any& object)>;

    // Numbered as the platform numbers its string encodings.
    enum class StringEncoding : unsigned { ASCII = 1, UTF8 = 4 };

    // The dispatcher delivers time-outs and asynchronous output on the main thread.
    explicit FWTask(platform::MainThreadDispatcher& dispatcher = defaultDispatcher());
    // Cancels and joins the timer, stops an asynchronous run.
    ~FWTask();
    FWTask(const FWTask&) = delete;
    FWTask& operator=(const FWTask&) = delete;

    // A process-wide direct dispatcher: the work runs on the calling thread.
    static platform::MainThreadDispatcher& defaultDispatcher();

    // Waits for the exit, output to the null device. True if started.
    static bool runTask(const std::string& path, const Arguments& arguments, Task* task = nullptr);
    static void runTask(const std::string& path, const Arguments& arguments, double timeoutSeconds);
    // Starts the child and returns at once.
    static void runTaskAndReturn(const std::string& path, const Arguments& arguments);

    // The exit status (the signal number for a child ended by a signal); -1 if not executable.
    static int terminationCodeFromTask(const std::string& path, const Arguments& arguments, Task* task = nullptr);
    static int terminationCodeFromTask(const std::string& path, const Arguments& arguments, double timeoutSeconds);

    // Reads standard output and standard error until both end; the error output when there is any,
    // else the standard output. None if not executable.
    static std::optional<Data> dataFromTask(const std::string& path, const Arguments& arguments, Task* task = nullptr);
    static std::optional<Data> dataFromTask(const std::string& path, const Arguments& arguments, double timeoutSeconds);

    // dataFromTask decoded; the empty string when there is no data (or it does not decode). ASCII
    // keeps the 7-bit bytes only.
    static std::string stringFromTask(const std::string& path, const Arguments& arguments, Task* task = nullptr);
    static std::string stringFromTask(const std::string& path, const Arguments& arguments, StringEncoding encoding,
                                      Task* task = nullptr);
    static std::string stringFromTask(const std::string& path, const Arguments& arguments, double timeoutSeconds);
    static std::string stringFromTask(const std::string& path, const Arguments& arguments, StringEncoding encoding,
                                      double timeoutSeconds);

    static std::string stringFromData(const Data& data, StringEncoding encoding);

    // The time-out forms on this instance (a member cannot share a class method's signature in C++,
    // hence the names). The time-out is truncated to whole seconds; when it passes while the child
    // runs, the child is terminated.
    void runTaskWithTimeout(const std::string& path, const Arguments& arguments, double timeoutSeconds);
    int terminationCodeFromTaskWithTimeout(const std::string& path, const Arguments& arguments, double timeoutSeconds);
    std::optional<Data> dataFromTaskWithTimeout(const std::string& path, const Arguments& arguments,
                                                double timeoutSeconds);

    // Starts the timer thread; it calls timeout() on the main thread unless cancelled first.
    void setupTimeout(double seconds);
    // Terminates theTask if it is still running, with "Task timed out. Terminating..." on the console
    // and "Task %@ timed out. Terminating..." in the log. Does nothing once the run is over.
    void timeout();

    // Starts the child with standard output to a pipe and standard error to the null device, and
    // hands every chunk of output to handler on the main thread; the empty chunk at the end is
    // followed by terminateAsyncTask. Ends an earlier asynchronous run first. False if nothing
    // started. Keep the instance, and call these three, on the main thread.
    bool asyncDataFromTask(const std::string& path, const Arguments& arguments, ChunkHandler handler,
                           std::any object = {});
    // One chunk of the current asynchronous run, as the reader delivers it.
    void asyncTaskReturnData(const Data& chunk);
    // Stops reading, releases handler and object, terminates the child and releases it.
    void terminateAsyncTask();

    Task theTask() const;
    void setTheTask(Task task);

private:
    struct Shared;
    struct AsyncRun;

    // For the time-out forms: makes the child theTask and starts the timer, before the child starts.
    std::function<void(const Task&)> timedHandOver(double seconds);
    void cancelTimeout();
    void deliverChunk(const std::shared_ptr<AsyncRun>& run, const Data& chunk);
    // The reader thread of an asynchronous run: reads until the end or until the run is stopped.
    static void readOutput(std::shared_ptr<AsyncRun> run, platform::UniqueFd output,
                           platform::MainThreadDispatcher& dispatcher);

    platform::MainThreadDispatcher& m_dispatcher;
    // theTask, shared with time-out calls still queued on the main thread.
    std::shared_ptr<Shared> m_shared;

    std::thread m_timer;
    std::mutex m_timerLock;
    std::condition_variable m_timerWake;
    bool m_timerCancelled = false;

    std::mutex m_asyncLock;
    std::shared_ptr<AsyncRun> m_asyncRun;
    std::thread m_reader;
};

} // namespace reelkeep
