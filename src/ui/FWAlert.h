#pragma once

#include "platform/plist/PlistValue.h"

#include <QPointer>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include <QMessageBox>

namespace reelkeep::ui {

class FWAlert;

// Who hears the answer of an alert that does not block: the end method of the given name, when
// the delegate has one.
class FWAlertDelegate {
public:
    using EndMethod = std::function<void(FWAlert& alert, int returnCode)>;
    virtual ~FWAlertDelegate() = default;
    // Empty when the delegate has no end method of that name.
    virtual EndMethod endMethodNamed(const std::string& selector) = 0;
};

// Questions and messages as alert sheets that any thread may ask and, when it blocks, wait for like
// a plain call. Return codes: 1 the default button, 0 the alternate, -1 the other button or no
// answer waited for. Empty button titles are not shown; without a default title the standard "OK"
// is used. The alert is always built and shown on the main thread.
class FWAlert final : public FWAlertDelegate, public std::enable_shared_from_this<FWAlert> {
public:
    static constexpr const char* kDefaultEndSelector = "alertDidEnd:returnCode:contextInfo:";

    struct Buttons {
        std::string defaultButton;
        std::string alternateButton;
        std::string otherButton;
        // Return and Enter press the alternate button: the safe answer of a question that removes.
        bool alternateIsDefault = false;
        // A report of success shows the information sign, not the warning.
        bool informational = false;
    };

    // The general form. delegate: none makes the alert its own delegate; didEndSelector: empty is
    // kDefaultEndSelector; alertObject: none makes a new one.
    static int alertSheetWithMessageText(const std::string& message, const Buttons& buttons,
                                         const std::string& informativeText, QWidget* parentWindow,
                                         FWAlertDelegate* delegate, const std::string& didEndSelector, bool block,
                                         std::shared_ptr<FWAlert> alertObject = nullptr);
    static int alertSheetWithMessageText(const std::string& message, const Buttons& buttons,
                                         const std::string& informativeText, QWidget* parentWindow, bool block);
    // A message with only the default button; waits until it is dismissed.
    static void alertSheetWithMessageText(const std::string& message, const std::string& informativeText,
                                          QWidget* parentWindow);
    // Blocks; an unanswered alert is taken down after interval seconds and counts as the default
    // button.
    static int timedAlertSheetWithMessageText(const std::string& message, const Buttons& buttons,
                                              const std::string& informativeText, QWidget* parentWindow, int interval);

    // Builds and shows the alert from its dictionary form ("messageText", "defaultButtonTitle",
    // "alternateButtonTitle", "otherButtonTitle", "informativeText", "didEndSelector",
    // "alternateButtonIsDefault"). Main thread.
    void alertSheetWithDictionary(const platform::PlistDictionary& dictionary);
    // The default end method: remembers the answer.
    void alertDidEnd(int returnCode);
    // Sleeps, then answers with the default button unless the user answered first.
    void defaultReturnAfterTimeInterval(int seconds);

    EndMethod endMethodNamed(const std::string& selector) override;

    bool alertEnded() const { return m_alertEnded; }
    int returnCode() const { return m_returnCode; }
    QMessageBox* alert() const { return m_alert; }
    QWidget* parentWindow() const { return m_parentWindow; }

    // Tests answer a question before it is asked: the next alert shown is answered with this code
    // as if its button had been pressed.
    static void setNextAnswer(int returnCode);

    static std::shared_ptr<FWAlert> create() { return std::shared_ptr<FWAlert>(new FWAlert); }

private:
    FWAlert() = default;
    void waitForAnswer();
    void takeDown();

    QPointer<QWidget> m_parentWindow;
    FWAlertDelegate* m_delegate = nullptr;
    std::atomic<bool> m_alertEnded{false};
    std::atomic<int> m_returnCode{-1};
    QPointer<QMessageBox> m_alert;
};

} // namespace reelkeep::ui
