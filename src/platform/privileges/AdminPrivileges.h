#pragma once

#include "platform/process/ChildProcess.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

// The outcome of a name-and-password check.
struct CredentialCheck {
    enum class Outcome { Accepted, Refused, ServiceUnavailable };
    Outcome outcome = Outcome::Refused;
    int code = 0; // the authentication service's own code
};

// Administrator rights for system tools. Tests put a recording stand-in in its place.
class AdminPrivileges {
public:
    // What runPrivileged answers when nothing holds the right: it was never granted, or it was
    // given up or lost.
    static constexpr int kNoRight = -1;

    virtual ~AdminPrivileges() = default;
    // Asks the user, through the desktop's own dialog, to prove to be an administrator; the right
    // is then kept until it is given up. True at once while it is held.
    virtual bool requestAdminRight() = 0;
    // The same right obtained with an administrator's name and password instead of the dialog;
    // the password serves this one request and is kept nowhere.
    virtual bool requestAdminRightAs(const std::string& user, const std::string& password) = 0;
    virtual void giveUpAdminRight() = 0;
    // Checks that the name and password belong to an administrator, without asking anyone. The
    // password is used for this one check and kept nowhere.
    virtual CredentialCheck checkAdminCredentials(const std::string& user, const std::string& password) = 0;
    // Runs the tool as the super-user with the right held. 0 when it ran (its own outcome is not
    // observed); kNoRight; otherwise the system error number of why it did not run.
    virtual int runPrivileged(const std::string& tool, const std::vector<std::string>& arguments, bool wait) = 0;
};

// polkit's pkexec asks for the right once and starts the program's privileged helper, which keeps
// it for the rest of the run and carries out the tools sent to it over a pipe; it ends when the
// right is given up or the program ends. PAM checks names and passwords, and an administrator is
// the super-user or a member of a group that polkit treats as administrators.
class PolkitAdminPrivileges final : public AdminPrivileges {
public:
    PolkitAdminPrivileges(); // the system's pkexec and the helper beside the program's bundle
    PolkitAdminPrivileges(std::string pkexecPath, std::string helperPath);
    ~PolkitAdminPrivileges() override;
    PolkitAdminPrivileges(const PolkitAdminPrivileges&) = delete;
    PolkitAdminPrivileges& operator=(const PolkitAdminPrivileges&) = delete;

    bool requestAdminRight() override;
    // polkit's text agent, registered for this process for the one request, types the password.
    bool requestAdminRightAs(const std::string& user, const std::string& password) override;
    void giveUpAdminRight() override;
    CredentialCheck checkAdminCredentials(const std::string& user, const std::string& password) override;
    // The helper answers once the tool has ended, whether or not wait is asked.
    int runPrivileged(const std::string& tool, const std::vector<std::string>& arguments, bool wait) override;

private:
    bool startHelper();
    void endHelper();

    const std::string m_pkexecPath;
    const std::string m_helperPath;
    std::mutex m_lock; // one conversation with the helper at a time
    std::unique_ptr<ChildProcess> m_helper;
    UniqueFd m_toHelper;
    UniqueFd m_fromHelper;
};

} // namespace platform
