#pragma once

#include "foundation/WindowBridge.h"

namespace reelkeep {

// Not final: test doubles override only what they observe.
class LoggingWindowBridge : public WindowBridge {
public:
    void performOnMainThread(std::function<void()> work, bool) override { work(); }
    int showAlert(const AlertRequest& request) override;
    void reportFailure(const FailureReport& report) override;
    void reloadProjectList() override {}
    void setSpinnerRunning(bool) override {}
    void updateVersionArray(const std::vector<VersionRecord>&) override {}
    void enableGenerateXMLButton() override {}
    void disableGenerateXMLButton() override {}
};

} // namespace reelkeep
