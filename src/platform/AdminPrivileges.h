#pragma once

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
    virtual ~AdminPrivileges() = default;
    // Asks the user, through the desktop's own dialog, to prove to be an administrator.
    virtual bool requestAdminRight() = 0;
    // Checks that the name and password belong to an administrator, without asking anyone. The
    // password is used for this one check and kept nowhere.
    virtual CredentialCheck checkAdminCredentials(const std::string& user, const std::string& password) = 0;
    // Starts the tool as the super-user; with wait, returns once it has ended. 0 when the tool was
    // started; otherwise the privilege service's error code.
    virtual int runPrivileged(const std::string& tool, const std::vector<std::string>& arguments, bool wait) = 0;
};

// polkit's pkexec asks for the right and runs the tools; PAM checks names and passwords, and an
// administrator is the super-user or a member of a group that polkit treats as administrators.
class PolkitAdminPrivileges final : public AdminPrivileges {
public:
    bool requestAdminRight() override;
    CredentialCheck checkAdminCredentials(const std::string& user, const std::string& password) override;
    int runPrivileged(const std::string& tool, const std::vector<std::string>& arguments, bool wait) override;
};

} // namespace platform
