#include "platform/AdminPrivileges.h"

#include "platform/ChildProcess.h"

#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>

namespace platform {
namespace {

constexpr const char* kPkexec = "/usr/bin/pkexec";
// The service polkit itself authenticates with; without a file of its own PAM uses "other".
constexpr const char* kPamService = "polkit-1";
// pkexec's exit codes when the user was not authorized or dismissed the dialog.
constexpr int kPkexecNotAuthorized = 127;
constexpr int kPkexecDismissed = 126;

bool isAdministrator(const std::string& user)
{
    const passwd* entry = ::getpwnam(user.c_str());
    if (!entry)
        return false;
    if (entry->pw_uid == 0)
        return true;
    int count = 64;
    std::vector<gid_t> groups(static_cast<size_t>(count));
    if (::getgrouplist(user.c_str(), entry->pw_gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<size_t>(count));
        ::getgrouplist(user.c_str(), entry->pw_gid, groups.data(), &count);
    }
    groups.resize(static_cast<size_t>(count));
    for (gid_t gid : groups)
        if (const group* g = ::getgrgid(gid))
            for (const char* admin : {"sudo", "admin", "wheel"})
                if (std::strcmp(g->gr_name, admin) == 0)
                    return true;
    return false;
}

// Answers PAM's password prompts with the one password; the copies handed over are PAM's to free.
int answerWithPassword(int count, const pam_message** messages, pam_response** responses, void* password)
{
    auto* answers = static_cast<pam_response*>(std::calloc(static_cast<size_t>(count), sizeof(pam_response)));
    if (!answers)
        return PAM_BUF_ERR;
    for (int i = 0; i < count; ++i) {
        if (messages[i]->msg_style == PAM_PROMPT_ECHO_OFF || messages[i]->msg_style == PAM_PROMPT_ECHO_ON)
            answers[i].resp = ::strdup(static_cast<const char*>(password));
    }
    *responses = answers;
    return PAM_SUCCESS;
}

} // namespace

bool PolkitAdminPrivileges::requestAdminRight() { return runPrivileged("/bin/true", {}, true) == 0; }

CredentialCheck PolkitAdminPrivileges::checkAdminCredentials(const std::string& user, const std::string& password)
{
    pam_conv conversation{answerWithPassword, const_cast<char*>(password.c_str())};
    pam_handle_t* handle = nullptr;
    const int started = ::pam_start(kPamService, user.c_str(), &conversation, &handle);
    if (started != PAM_SUCCESS)
        return {CredentialCheck::Outcome::ServiceUnavailable, started};
    int code = ::pam_authenticate(handle, PAM_SILENT | PAM_DISALLOW_NULL_AUTHTOK);
    if (code == PAM_SUCCESS)
        code = ::pam_acct_mgmt(handle, PAM_SILENT);
    ::pam_end(handle, code);
    if (code != PAM_SUCCESS)
        return {CredentialCheck::Outcome::Refused, code};
    if (!isAdministrator(user))
        return {CredentialCheck::Outcome::Refused, PAM_PERM_DENIED};
    return {CredentialCheck::Outcome::Accepted, PAM_SUCCESS};
}

int PolkitAdminPrivileges::runPrivileged(const std::string& tool, const std::vector<std::string>& arguments, bool wait)
{
    std::vector<std::string> command{tool};
    command.insert(command.end(), arguments.begin(), arguments.end());
    ChildProcess child(kPkexec, std::move(command));
    int error = 0;
    if (!child.start(&error))
        return error;
    if (!wait)
        return 0; // the child is reaped in the background when it ends
    const int status = child.waitUntilExit();
    return status == kPkexecNotAuthorized || status == kPkexecDismissed ? status : 0;
}

} // namespace platform
