#pragma once

#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

// polkit's text agent, registered for this process on a terminal of its own, typing the answers
// the test gives it in advance: each password prompt takes the next answer (none left: an empty
// password, which fails).
class PolkitTextAgent {
public:
    PolkitTextAgent();
    ~PolkitTextAgent();
    PolkitTextAgent(const PolkitTextAgent&) = delete;
    PolkitTextAgent& operator=(const PolkitTextAgent&) = delete;

    bool isRegistered() const { return m_registered; }
    void answerNextPrompts(const std::vector<std::string>& answers);
    int prompts() const;

private:
    void typeAnswers();

    pid_t m_pid = -1;
    int m_terminal = -1;
    bool m_registered = false;
    mutable std::mutex m_lock;
    std::vector<std::string> m_answers;
    int m_prompts = 0;
    std::thread m_typist;
};
