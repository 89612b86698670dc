#pragma once

#include "foundation/ControllerState.h"
#include "foundation/Progress.h"
#include "foundation/WindowBridge.h"
#include "history/VersionRecordSource.h"
#include "platform/files/PathNames.h"

#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Stands in for the comparison of two versions: records which pairs it was asked for (by file
// name, "-" for no older file) and returns a record that names them.
class FakeVersionRecordSource final : public reelkeep::VersionRecordSource {
public:
    // Builds the record from the file name alone and doesn't open the file. Fade.00002.xml after
    // Fade.00001.xml is noted as "Fade.00002.xml < Fade.00001.xml" and gives version 00002 with
    // the line "changes since Fade.00001.xml".
    std::optional<reelkeep::VersionRecord> changelistForFile(const std::string& file,
                                                             const std::optional<std::string>& oldXmlFile,
                                                             reelkeep::Progress&) override
    {
        const std::string name = platform::lastPathComponent(file);
        const std::string oldName = oldXmlFile ? platform::lastPathComponent(*oldXmlFile) : "-";
        // Noted before anything can fail, so a call that returns no record still shows up in
        // pairs.
        pairs.push_back(name + " < " + oldName);
        // Gets the number of the call, starting at 1, and runs before failing and oversized are
        // looked up. A test can therefore make the call in progress fail, or cancel at a chosen
        // point.
        if (onCall)
            onCall(pairs.size());
        if (failing.contains(name))
            return std::nullopt;
        const std::string extension = platform::pathExtension(name);
        if (extension != "fcp" && extension != "xml")
            return std::nullopt;
        return reelkeep::VersionRecord{
            .changelist = {extension == "fcp" ? "project file" : "changes since " + oldName},
            .version = platform::pathExtension(platform::deletingPathExtension(name)),
            .date = platform::PlistDate(std::chrono::seconds(1273665802)),
            .size = "1.00 KB",
            .file = file,
            .type = extension,
            .noProcess = oversized.contains(name),
        };
    }
    std::string comparisonInUse() const override { return comparison; }
    void forgetLastDocument() override { ++documentForgotten; }
    void forgetLastDocumentMemo() override { ++memoForgotten; }

    std::vector<std::string> pairs;
    std::string comparison = "aligned";
    // This and oversized hold file names without folders. A name in failing gives no record, while
    // one in oversized gives a record with noProcess set.
    std::set<std::string> failing;
    std::set<std::string> oversized;
    std::function<void(size_t call)> onCall;
    int documentForgotten = 0;
    int memoForgotten = 0;
};

// Records the window requests and the progress display in order, each with "(wait)" when the
// caller waited for it on the main thread; cancelled stands for the user's Cancel. A failure report
// is recorded as the window's sheet and kept whole in reports, for its background line.
class RecordingWindowBridge final : public reelkeep::WindowBridge, public reelkeep::Progress {
public:
    // Runs the work at once on the calling thread, even when wait is false, so the recorded order
    // is the order of the calls. The flag is up just while the work runs, which is how record()
    // knows what to mark with "(wait)".
    void performOnMainThread(std::function<void()> work, bool wait) override
    {
        m_waiting = wait;
        work();
        m_waiting = false;
    }
    int showAlert(const reelkeep::AlertRequest& request) override
    {
        // Written the same way as a failure report, so requests alone can't tell the two apart;
        // reports can. The answer is fixed at 1.
        record("alert " + request.messageText + " | " + request.informativeText);
        return 1;
    }
    void reportFailure(const reelkeep::FailureReport& report) override
    {
        reports.push_back(report);
        record("alert " + report.messageText + " | " + report.informativeText);
    }
    void startProgress() override { record("startProgress"); }
    void setDeterminateProgress(double maximum) override
    {
        // Cut to a whole number, so a maximum of 4.0 reads "setDeterminateProgress 4" and not
        // "4.000000".
        record("setDeterminateProgress " + std::to_string(static_cast<int>(maximum)));
    }
    void incrementProgressBar() override { record("incrementProgressBar"); }
    void updateProgressStatus(const std::string& status) override { record("updateProgressStatus " + status); }
    void endProgress() override { record("endProgress"); }
    // Asking isn't recorded, so expected lists don't depend on how often the code checks for a
    // cancel.
    bool progressCancelled() const override { return cancelled; }
    void reloadProjectList() override { record("reloadProjectList"); }
    void setSpinnerRunning(bool running) override { record(running ? "spinner on" : "spinner off"); }
    void updateVersionArray(const std::vector<reelkeep::VersionRecord>& versions) override
    {
        // Keeps the number of versions and not their content.
        record("updateVersionArray " + std::to_string(versions.size()));
    }
    void enableGenerateXMLButton() override { record("enableGenerateXMLButton"); }
    void disableGenerateXMLButton() override { record("disableGenerateXMLButton"); }

    std::vector<std::string> requests;
    std::vector<reelkeep::FailureReport> reports;
    bool cancelled = false;

private:
    void record(const std::string& request) { requests.push_back(m_waiting ? request + " (wait)" : request); }
    bool m_waiting = false;
};
