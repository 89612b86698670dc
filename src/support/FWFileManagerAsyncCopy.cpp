// FWFileManager: the asynchronous copy that reports its progress.
#include "support/FWFileManager.h"

#include "platform/diagnostics/Console.h"
#include "platform/files/FileManager.h"
#include "platform/text/Format.h"
#include "platform/files/PathNames.h"

#include <system_error>
#include <thread>

namespace reelkeep {
namespace {

// The shortest gap between two progress reports. A copy that ends within a second sends none, only
// the final one.
constexpr auto kStatusInterval = std::chrono::seconds(1);

struct AsyncCopy {
    FileOperationStatus context;
    std::shared_ptr<FileOperationDelegate> delegate;
    std::shared_ptr<FileOperation> operation = std::make_shared<FileOperation>();
    // Borrowed, not owned: the dispatcher must outlive the detached thread, which uses it up to
    // the final report.
    platform::MainThreadDispatcher* mainThread = nullptr;

    void tell(FileOperationStatus status, bool finished) const
    {
        if (!delegate)
            return;
        // The closure owns its delegate, operation and status, so it may run after the job is
        // gone, and the worker can go on changing its counters meanwhile.
        mainThread->perform(
            [delegate = delegate, operation = operation, status = std::move(status), finished] {
                if (finished)
                    delegate->fileOperationFinished(status, *operation);
                else
                    delegate->fileOperationProgress(status, *operation);
            },
            false);
    }

    void run() const
    {
        FileOperationStatus status = context;
        status.stage = FileOperationStatus::Preflighting;
        const platform::FileManager::ItemTotals totals = platform::FileManager::measureItem(context.source);
        status.totalBytes = totals.bytes;
        status.totalItems = totals.items;

        status.stage = FileOperationStatus::Running;
        auto lastReport = std::chrono::steady_clock::now();
        const platform::Outcome copied = platform::FileManager::copyItem(
            context.source, context.destination, [&](std::uint64_t bytes, std::uint64_t items) {
                status.bytesCompleted = bytes;
                status.itemsCompleted = items;
                if (const auto now = std::chrono::steady_clock::now(); now - lastReport >= kStatusInterval) {
                    lastReport = now;
                    tell(status, false);
                }
                return !operation->isCancelled();
            });
        status.stage = FileOperationStatus::Complete;
        if (!copied)
            status.error = copied.failure().text();
        tell(std::move(status), true);
    }
};

} // namespace

std::shared_ptr<FileOperation> FWFileManager::copyFileWithProgress(const std::string& source,
                                                                   const std::string& destination,
                                                                   std::shared_ptr<FileOperationDelegate> delegate,
                                                                   std::any object, std::any object2,
                                                                   platform::MainThreadDispatcher& mainThread)
{
    // These checks run before a thread exists: a null result means that the delegate will hear
    // nothing.
    if (!fileExistsAtPath(source)) {
        platform::consoleLog(
            platform::stringWithFormat("Error: File %@ doesn't exist. Aborting copy process...", source));
        return nullptr;
    }
    const std::string parent = platform::deletingLastPathComponent(destination);
    if (!fileExistsAtPath(parent) && !createDirectory(parent, Seconds(10))) {
        platform::consoleLog(platform::stringWithFormat(
            "Unable to copy file %@ - destination directory %@ doesn't exist. Aborting copy process...", source,
            parent));
        return nullptr;
    }
    auto copy = std::make_shared<AsyncCopy>();
    copy->context.source = source;
    copy->context.destination = destination;
    copy->context.object = std::move(object);
    copy->context.object2 = std::move(object2);
    copy->delegate = std::move(delegate);
    copy->mainThread = &mainThread;
    // std::thread throws when the system can't start another thread; that too ends in null and no
    // report.
    try {
        std::thread([copy] { copy->run(); }).detach();
    } catch (const std::system_error& error) {
        platform::consoleLog(platform::stringWithFormat("Failed to begin asynchronous object copy: %@", error.what()));
        return nullptr;
    }
    return copy->operation;
}

} // namespace reelkeep
