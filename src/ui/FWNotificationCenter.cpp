/*
 * Keeps a flat list of registrations and, for each post, calls the observers whose name matches,
 * in list order.
 */
#include "ui/FWNotificationCenter.h"

#include "ui/MainThread.h"

#include <algorithm>

namespace reelkeep::ui {

FWNotificationCenter& FWNotificationCenter::defaultCenter()
{
    static FWNotificationCenter center;
    return center;
}

// Registering the same owner and name twice is not merged, so that observer is called twice per
// post.
void FWNotificationCenter::addObserver(const QObject* owner, const std::string& name, Observer observer)
{
    m_registrations.push_back({owner, name, std::move(observer)});
}

// Removes every registration of this owner under this name; the owner is just compared by address.
void FWNotificationCenter::removeObserver(const QObject* owner, const std::string& name)
{
    std::erase_if(m_registrations,
                  [&](const Registration& entry) { return entry.owner == owner && entry.name == name; });
}

void FWNotificationCenter::postNotificationName(const std::string& name, const QVariant& object)
{
    performOnMainThread(
        [this, name, object] {
            // An observer may remove itself or others while it runs: deliver to a copy.
            std::vector<Observer> observers;
            for (const Registration& entry : m_registrations)
                if (entry.name == name)
                    observers.push_back(entry.observer);
            for (const Observer& observer : observers)
                observer(object);
        },
        true);
}

bool FWNotificationCenter::isObserved(const std::string& name) const
{
    return std::any_of(m_registrations.begin(), m_registrations.end(),
                       [&](const Registration& entry) { return entry.name == name; });
}

} // namespace reelkeep::ui
