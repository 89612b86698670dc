#pragma once

#include "AgentRunner.h"

#include <memory>
#include <sdbus-c++/sdbus-c++.h>

namespace launchd {

// The runner's object on the session bus: Load(path), Unload(path), Remove(label), List() and
// Job(label). Only processes of the runner's own user may call it.
class AgentService {
public:
    AgentService(sdbus::IConnection& bus, AgentRunner& runner);

private:
    void checkCaller() const;
    pid_t callerPid() const;
    template <class Work> auto answer(Work&& work) const;

    AgentRunner& m_runner;
    std::unique_ptr<sdbus::IObject> m_object;
};

} // namespace launchd
