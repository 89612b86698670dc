/*
 * Runs pkttyagent on a pseudo-terminal and answers its password prompts from a queue. The
 * constructor forks the agent, waits on a pipe until it has registered or ended, then starts a
 * thread that reads the terminal and types one line per prompt. That thread shares the answer
 * queue and the prompt count with the test's thread under m_lock. The destructor ends the agent
 * first, since that is what brings the thread out of its loop.
 */
#include "PolkitTextAgent.h"

#include <csignal>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

PolkitTextAgent::PolkitTextAgent()
{
    int notify[2];
    if (::pipe(notify) != 0)
        return;
    const std::string subject = std::to_string(::getpid());
    m_pid = ::forkpty(&m_terminal, nullptr, nullptr, nullptr);
    if (m_pid == 0) {
        ::close(notify[0]);
        const std::string fd = std::to_string(notify[1]);
        ::execl("/usr/bin/pkttyagent", "pkttyagent", "--process", subject.c_str(), "--notify-fd", fd.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(notify[1]);
    // The agent closes the descriptor once it is registered.
    char byte = 0;
    // An agent that dies also closes its end of the pipe, so end of file counts as registered only
    // while waitpid still finds the child running (0).
    m_registered = m_pid > 0 && ::read(notify[0], &byte, 1) == 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0;
    ::close(notify[0]);
    if (m_pid > 0)
        m_typist = std::thread([this] { typeAnswers(); });
}

PolkitTextAgent::~PolkitTextAgent()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_typist.joinable())
        m_typist.join();
    // The terminal is closed only after the join, so the thread cannot poll a closed descriptor.
    if (m_terminal >= 0)
        ::close(m_terminal);
}

void PolkitTextAgent::answerNextPrompts(const std::vector<std::string>& answers)
{
    std::lock_guard guard(m_lock);
    m_answers.insert(m_answers.end(), answers.begin(), answers.end());
}

int PolkitTextAgent::prompts() const
{
    std::lock_guard guard(m_lock);
    return m_prompts;
}

void PolkitTextAgent::typeAnswers()
{
    std::string screen;
    for (;;) {
        pollfd terminal{m_terminal, POLLIN, 0};
        if (::poll(&terminal, 1, 200) < 0)
            return;
        if (!(terminal.revents & (POLLIN | POLLHUP)))
            continue;
        char buffer[512];
        const ssize_t count = ::read(m_terminal, buffer, sizeof buffer);
        if (count <= 0)
            return; // the agent has ended
        // A prompt can arrive in pieces: "Pass" and then "word:" match only once joined.
        screen.append(buffer, static_cast<size_t>(count));
        if (screen.find("Password:") == std::string::npos)
            continue;
        // Without this the prompt just answered would match again on the next read.
        screen.clear();
        std::string answer;
        {
            std::lock_guard guard(m_lock);
            ++m_prompts;
            if (!m_answers.empty()) {
                answer = m_answers.front();
                m_answers.erase(m_answers.begin());
            }
        }
        answer += '\n';
        if (::write(m_terminal, answer.data(), answer.size()) < 0)
            return;
    }
}
