#pragma once

#include <functional>
#include <string>
#include <sys/types.h>
#include <thread>

namespace platform {

// polkit's text agent, registered for this process alone on a terminal of its own, so that the
// program answers polkit's questions itself. Each question (the choice of an identity, a
// password) goes to answer with everything the agent showed since the last one; what answer
// returns is typed as the reply. The agent ends with the object.
class PolkitTextAgent {
public:
    using Answerer = std::function<std::string(const std::string& screen)>;

    explicit PolkitTextAgent(Answerer answer);
    ~PolkitTextAgent();
    PolkitTextAgent(const PolkitTextAgent&) = delete;
    PolkitTextAgent& operator=(const PolkitTextAgent&) = delete;

    // False when polkit has no agent for this process (no polkit, or another agent holds it).
    bool isRegistered() const { return m_registered; }

private:
    void answerQuestions();

    Answerer m_answer;
    pid_t m_pid = -1;
    int m_terminal = -1;
    bool m_registered = false;
    std::thread m_reader;
};

} // namespace platform
