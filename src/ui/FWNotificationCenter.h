#pragma once

#include <QObject>
#include <QVariant>

#include <functional>
#include <string>
#include <vector>

namespace reelkeep::ui {

// The process's notifications: a name and an optional object, delivered to the observers of that
// name on the main thread in the order they registered. An observer is known by its owner, so that
// a pane can stop listening without keeping the handle of each registration.
class FWNotificationCenter final {
public:
    using Observer = std::function<void(const QVariant& object)>;

    static constexpr const char* kDeleteBackup = "FWReelkeepDeleteBackup";
    static constexpr const char* kDeleteAllBackups = "FWReelkeepDeleteAllBackups";

    static FWNotificationCenter& defaultCenter();

    void addObserver(const QObject* owner, const std::string& name, Observer observer);
    void removeObserver(const QObject* owner, const std::string& name);
    void postNotificationName(const std::string& name, const QVariant& object = {});
    bool isObserved(const std::string& name) const;

private:
    struct Registration {
        const QObject* owner;
        std::string name;
        Observer observer;
    };
    std::vector<Registration> m_registrations;
};

} // namespace reelkeep::ui
