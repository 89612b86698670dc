/*
 * Shows message boxes on the main thread and turns the pressed button into a return code. The
 * static calls pack texts and options into a dictionary, have the box built from it, and, when
 * blocking, poll m_alertEnded until an end method or the timeout sets it. Each button carries its
 * code as a property; a click looks up the delegate's end method by name and hands it that code.
 * Answers queued by setNextAnswer are used up in order, one for each box shown.
 */
#include "ui/FWAlert.h"

#include "platform/diagnostics/Console.h"
#include "platform/text/Format.h"
#include "ui/MainThread.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

namespace reelkeep::ui {

namespace {

// Holds 1, 0 or -1 on a button. A missing property would read as 0, the alternate's code, so a
// newly added button must set it too.
constexpr const char* kReturnCodeProperty = "reelkeepReturnCode";

// Guards the queue, which is filled on the caller's thread and emptied on the one that builds the
// box.
std::mutex g_answersLock;
std::deque<int> g_nextAnswers;

std::optional<int> takeNextAnswer()
{
    std::lock_guard lock(g_answersLock);
    if (g_nextAnswers.empty())
        return std::nullopt;
    const int answer = g_nextAnswers.front();
    g_nextAnswers.pop_front();
    return answer;
}

void putIfPresent(platform::PlistDictionary& dictionary, const char* key, const std::string& value)
{
    // An empty text leaves its key out, and qtext reads a missing key back as empty, so the
    // builder sees one case instead of two.
    if (!value.empty())
        dictionary[key] = value;
}

QString qtext(const platform::PlistDictionary& dictionary, const char* key)
{
    return QString::fromStdString(platform::stringForKey(dictionary, key, ""));
}

} // namespace

void FWAlert::setNextAnswer(int returnCode)
{
    std::lock_guard lock(g_answersLock);
    g_nextAnswers.push_back(returnCode);
}

int FWAlert::alertSheetWithMessageText(const std::string& message, const Buttons& buttons,
                                       const std::string& informativeText, QWidget* parentWindow,
                                       FWAlertDelegate* delegate, const std::string& didEndSelector, bool block,
                                       std::shared_ptr<FWAlert> alertObject)
{
    std::shared_ptr<FWAlert> alert = alertObject ? std::move(alertObject) : create();
    alert->m_parentWindow = parentWindow;
    alert->m_delegate = delegate ? delegate : alert.get();
    // An alert object handed in may have been answered before; without this reset the wait would
    // end at once.
    alert->m_alertEnded = false;
    const std::string selector = didEndSelector.empty() ? kDefaultEndSelector : didEndSelector;
    // Checked before anything is shown, since a click could not deliver its answer without the
    // method. Even a blocking call then returns -1, the same code as the other button.
    if (!alert->m_delegate->endMethodNamed(selector)) {
        platform::consoleLog(
            platform::stringWithFormat("Alert error: delegate does not respond to selector %@", selector));
        return -1;
    }

    platform::PlistDictionary dictionary;
    putIfPresent(dictionary, "messageText", message);
    putIfPresent(dictionary, "defaultButtonTitle", buttons.defaultButton);
    putIfPresent(dictionary, "alternateButtonTitle", buttons.alternateButton);
    putIfPresent(dictionary, "otherButtonTitle", buttons.otherButton);
    putIfPresent(dictionary, "informativeText", informativeText);
    if (buttons.alternateIsDefault)
        dictionary["alternateButtonIsDefault"] = platform::PlistValue(true);
    if (buttons.informational)
        dictionary["informational"] = platform::PlistValue(true);
    dictionary["didEndSelector"] = selector;
    // The lambda borrows alert and dictionary by reference, so it has to finish before this
    // function goes on to return.
    performOnMainThread([&] { alert->alertSheetWithDictionary(dictionary); }, true);

    if (!block)
        return -1;
    // With a delegate of its own, a blocking caller relies on that end method to call alertDidEnd;
    // until then, or until a timeout, the wait goes on.
    alert->waitForAnswer();
    performOnMainThread([&] { alert->takeDown(); }, true);
    return alert->m_returnCode;
}

int FWAlert::alertSheetWithMessageText(const std::string& message, const Buttons& buttons,
                                       const std::string& informativeText, QWidget* parentWindow, bool block)
{
    return alertSheetWithMessageText(message, buttons, informativeText, parentWindow, nullptr, "", block);
}

void FWAlert::alertSheetWithMessageText(const std::string& message, const std::string& informativeText,
                                        QWidget* parentWindow)
{
    alertSheetWithMessageText(message, Buttons{}, informativeText, parentWindow, true);
}

int FWAlert::timedAlertSheetWithMessageText(const std::string& message, const Buttons& buttons,
                                            const std::string& informativeText, QWidget* parentWindow, int interval)
{
    std::shared_ptr<FWAlert> alert = create();
    // The thread shares ownership, as it can outlive this call: with an interval of 60 and an
    // answer after 5 seconds, it sleeps on for 55 and then changes nothing. The same object is
    // passed on below, so that the timeout sets the flag the wait is polling.
    std::thread([alert, interval] { alert->defaultReturnAfterTimeInterval(interval); }).detach();
    return alertSheetWithMessageText(message, buttons, informativeText, parentWindow, nullptr, "", true, alert);
}

void FWAlert::waitForAnswer()
{
    // When no events are handled the loop sleeps, so such a caller may notice the answer up to
    // about a second late.
    while (!m_alertEnded) {
        // Keeps the window alive, buttons included, while the caller waits.
        if (!handleMainThreadEvents(std::chrono::milliseconds(10)))
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
}

void FWAlert::takeDown()
{
    // After a timeout the box is still open and must be hidden here. After a click it may already
    // have deleted itself, which leaves the QPointer null.
    if (m_alert) {
        m_alert->hide();
        m_alert->deleteLater();
    }
    m_alert = nullptr;
}

void FWAlert::alertSheetWithDictionary(const platform::PlistDictionary& dictionary)
{
    auto* box = new QMessageBox(m_parentWindow);
    const platform::PlistValue* informational = platform::valueForKey(dictionary, "informational");
    box->setIcon(informational && informational->boolValue() ? QMessageBox::Information : QMessageBox::Warning);
    box->setWindowTitle(QStringLiteral("Reelkeep"));
    // Folder and clip names end up in these texts: never markup, never a template.
    box->setTextFormat(Qt::PlainText);
    box->setText(qtext(dictionary, "messageText"));
    const QString informative = qtext(dictionary, "informativeText");
    if (!informative.isEmpty())
        box->setInformativeText(informative);

    const QString defaultTitle = qtext(dictionary, "defaultButtonTitle");
    QAbstractButton* defaultButton = defaultTitle.isEmpty() ? box->addButton(QMessageBox::Ok)
                                                            : box->addButton(defaultTitle, QMessageBox::AcceptRole);
    defaultButton->setProperty(kReturnCodeProperty, 1);
    box->setDefaultButton(qobject_cast<QPushButton*>(defaultButton));
    const QString alternateTitle = qtext(dictionary, "alternateButtonTitle");
    if (!alternateTitle.isEmpty()) {
        QPushButton* alternate = box->addButton(alternateTitle, QMessageBox::RejectRole);
        alternate->setProperty(kReturnCodeProperty, 0);
        const platform::PlistValue* safeDefault = platform::valueForKey(dictionary, "alternateButtonIsDefault");
        // Moves only the Return key: pressing it then yields 0, while the first button keeps its
        // code 1.
        if (safeDefault && *safeDefault == platform::PlistValue(true))
            box->setDefaultButton(alternate);
    }
    const QString otherTitle = qtext(dictionary, "otherButtonTitle");
    if (!otherTitle.isEmpty())
        box->addButton(otherTitle, QMessageBox::DestructiveRole)->setProperty(kReturnCodeProperty, -1);

    const std::string selector = platform::stringForKey(dictionary, "didEndSelector", kDefaultEndSelector);
    // A plain pointer, so a delegate passed in must live as long as the box can be clicked. An
    // alert that is its own delegate is held by the handler's self.
    FWAlertDelegate* delegate = m_delegate ? m_delegate : this;
    // The box keeps this object alive until it ends, so a non-blocking alert can still answer.
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [self = shared_from_this(), delegate, selector](QAbstractButton* button) {
                         if (auto end = delegate->endMethodNamed(selector))
                             end(*self, button->property(kReturnCodeProperty).toInt());
                     });
    // Deleting the box also destroys the click handler and so releases its reference to the alert.
    QObject::connect(box, &QMessageBox::finished, box, &QObject::deleteLater);
    m_alert = box;

    if (m_parentWindow) {
        m_parentWindow->raise();
        m_parentWindow->activateWindow();
        box->setWindowModality(Qt::WindowModal);
    }
    box->open();

    // The queued answer runs from the event loop, after open has returned, and clicks the real
    // button, so it takes the same path as a user's press. A code that no button carries leaves
    // the box open.
    if (auto answer = takeNextAnswer()) {
        QTimer::singleShot(0, box, [box, code = *answer] {
            for (QAbstractButton* button : box->buttons()) {
                if (button->property(kReturnCodeProperty).toInt() == code) {
                    button->click();
                    return;
                }
            }
        });
    }
}

void FWAlert::alertDidEnd(int returnCode)
{
    // The code is stored before the flag, because a waiting thread reads it as soon as the flag is
    // true.
    m_returnCode = returnCode;
    m_alertEnded = true;
}

void FWAlert::defaultReturnAfterTimeInterval(int seconds)
{
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    if (m_alertEnded)
        return;
    // Sets the result directly, without calling the delegate's end method, and leaves the box for
    // the waiting caller to take down.
    m_returnCode = 1;
    m_alertEnded = true;
}

FWAlertDelegate::EndMethod FWAlert::endMethodNamed(const std::string& selector)
{
    if (selector != kDefaultEndSelector)
        return {};
    return [](FWAlert& alert, int returnCode) { alert.alertDidEnd(returnCode); };
}

} // namespace reelkeep::ui
