#include "platform/privileges/PolkitTextAgent.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kTextAgent = "/usr/bin/pkttyagent";

// The agent turns echo off for a password, flushing what was typed ahead; the reply waits for it.
void waitForEchoOff(int terminal, const std::string& screen)
{
    if (screen.find("Password:") == std::string::npos)
        return;
    for (int i = 0; i < 250; ++i) {
        termios modes{};
        if (::tcgetattr(terminal, &modes) != 0 || !(modes.c_lflag & ECHO))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

bool asksAQuestion(const std::string& screen)
{
    return screen.find("Password:") != std::string::npos ||
           screen.find("Choose identity to authenticate as") != std::string::npos;
}

} // namespace

PolkitTextAgent::PolkitTextAgent(Answerer answer) : m_answer(std::move(answer))
{
    int notify[2];
    if (::pipe2(notify, O_CLOEXEC) != 0)
        return;
    // Everything the child needs is made before the fork: after it only exec is safe.
    const std::string subject = std::to_string(::getpid());
    const std::string notifyFd = std::to_string(notify[1]);
    m_pid = ::forkpty(&m_terminal, nullptr, nullptr, nullptr);
    if (m_pid == 0) {
        ::fcntl(notify[1], F_SETFD, 0);
        ::execl(kTextAgent, "pkttyagent", "--process", subject.c_str(), "--notify-fd", notifyFd.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(notify[1]);
    if (m_pid < 0) {
        ::close(notify[0]);
        return;
    }
    // The agent closes the descriptor once registered; an agent that failed has ended by then.
    char byte = 0;
    ssize_t got = 0;
    while ((got = ::read(notify[0], &byte, 1)) < 0 && errno == EINTR) {
    }
    ::close(notify[0]);
    m_registered = got == 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0;
    m_reader = std::thread([this] { answerQuestions(); });
}

PolkitTextAgent::~PolkitTextAgent()
{
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_reader.joinable())
        m_reader.join();
    if (m_terminal >= 0)
        ::close(m_terminal);
}

void PolkitTextAgent::answerQuestions()
{
    std::string screen;
    for (;;) {
        pollfd terminal{m_terminal, POLLIN, 0};
        if (::poll(&terminal, 1, 200) < 0 && errno != EINTR)
            return;
        if (!(terminal.revents & (POLLIN | POLLHUP | POLLERR)))
            continue;
        char buffer[512];
        const ssize_t count = ::read(m_terminal, buffer, sizeof buffer);
        if (count <= 0)
            return; // the agent has ended
        screen.append(buffer, static_cast<size_t>(count));
        if (!asksAQuestion(screen))
            continue;
        const std::string reply = m_answer(screen) + "\n";
        waitForEchoOff(m_terminal, screen);
        screen.clear();
        if (::write(m_terminal, reply.data(), reply.size()) < 0)
            return;
    }
}

} // namespace platform
