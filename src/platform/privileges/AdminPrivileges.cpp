#include "platform/privileges/AdminPrivileges.h"

#include "platform/privileges/PolkitTextAgent.h"
#include "platform/privileges/PrivilegedChannel.h"
#include "platform/desktop/SystemTools.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <pwd.h>
#include <security/pam_appl.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr const char* kPkexec = "/usr/bin/pkexec";
// The service polkit itself authenticates with; without a file of its own PAM uses "other".
constexpr const char* kPamService = "polkit-1";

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

std::string ownHome()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    const passwd* entry = ::getpwuid(::getuid());
    return entry && entry->pw_dir ? entry->pw_dir : "";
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

// Replies to polkit's text agent for one named administrator: the number of that identity when
// it offers several, the password once when it asks for that user's, and an empty (failing)
// reply to anything else, so that the password never goes to another identity.
class CredentialReplies {
public:
    CredentialReplies(const std::string& user, const std::string& password)
        : m_tag("(" + user + ")"), m_password(password)
    {
    }

    std::string reply(const std::string& screen)
    {
        if (m_done)
            return "";
        if (screen.find("Choose identity to authenticate as") != std::string::npos) {
            const std::optional<int> choice = identityNumber(screen);
            m_chosen = choice.has_value();
            m_done = !m_chosen;
            return choice ? std::to_string(*choice) : "";
        }
        const size_t single = screen.find("Authenticating as:");
        m_done = true;
        if (single != std::string::npos ? screen.find(m_tag, single) == std::string::npos : !m_chosen)
            return "";
        return m_password;
    }

private:
    // The menu's lines read " 2.  Full Name (user)".
    std::optional<int> identityNumber(const std::string& screen) const
    {
        size_t line = 0;
        while (line < screen.size()) {
            const size_t end = std::min(screen.find('\n', line), screen.size());
            const std::string text = screen.substr(line, end - line);
            const size_t dot = text.find('.');
            if (dot != std::string::npos && text.find(m_tag, dot) != std::string::npos)
                return std::atoi(text.c_str());
            line = end + 1;
        }
        return std::nullopt;
    }

    const std::string m_tag;
    const std::string& m_password;
    bool m_chosen = false;
    bool m_done = false;
};

} // namespace

PolkitAdminPrivileges::PolkitAdminPrivileges()
    : PolkitAdminPrivileges(kPkexec, programBesideBundle("reelkeep-privileged-helper"))
{
}

PolkitAdminPrivileges::PolkitAdminPrivileges(std::string pkexecPath, std::string helperPath)
    : m_pkexecPath(std::move(pkexecPath)), m_helperPath(std::move(helperPath))
{
}

PolkitAdminPrivileges::~PolkitAdminPrivileges() { endHelper(); }

bool PolkitAdminPrivileges::requestAdminRight()
{
    std::lock_guard guard(m_lock);
    return m_helper || startHelper();
}

bool PolkitAdminPrivileges::requestAdminRightAs(const std::string& user, const std::string& password)
{
    std::lock_guard guard(m_lock);
    if (m_helper)
        return true;
    CredentialReplies replies(user, password);
    PolkitTextAgent agent([&](const std::string& screen) { return replies.reply(screen); });
    return agent.isRegistered() && startHelper();
}

bool PolkitAdminPrivileges::startHelper()
{
    // pkexec shows the dialog and, once the user proves to be an administrator, becomes the
    // helper; a dismissed or failed dialog ends it before the helper ever answers.
    // pkexec clears the environment: the helper is told the home whose folders it is to serve, and
    // takes it only when it belongs to the user who asked.
    auto helper =
        std::make_unique<ChildProcess>(m_pkexecPath, std::vector<std::string>{m_helperPath, "--home", ownHome()});
    helper->setStandardInput(ChildProcess::Stream::Pipe);
    helper->setStandardOutput(ChildProcess::Stream::Pipe);
    if (!helper->start())
        return false;
    UniqueFd toHelper = helper->takeStandardInput();
    UniqueFd fromHelper = helper->takeStandardOutput();
    if (PrivilegedChannel::readStatus(fromHelper.get()) != PrivilegedChannel::kHelperReady) {
        toHelper.reset();
        helper->waitUntilExit();
        return false;
    }
    m_helper = std::move(helper);
    m_toHelper = std::move(toHelper);
    m_fromHelper = std::move(fromHelper);
    return true;
}

void PolkitAdminPrivileges::giveUpAdminRight()
{
    std::lock_guard guard(m_lock);
    endHelper();
}

void PolkitAdminPrivileges::endHelper()
{
    // The helper ends at the end of its input; its process is reaped in the background.
    m_toHelper.reset();
    m_fromHelper.reset();
    m_helper.reset();
}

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

int PolkitAdminPrivileges::runPrivileged(const std::string& tool, const std::vector<std::string>& arguments, bool)
{
    std::vector<std::string> command{tool};
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (!PrivilegedChannel::fitsRequest(command))
        return E2BIG;
    std::lock_guard guard(m_lock);
    if (!m_helper)
        return kNoRight;
    if (!PrivilegedChannel::writeRequest(m_toHelper.get(), command)) {
        endHelper();
        return kNoRight;
    }
    const std::optional<std::int32_t> status = PrivilegedChannel::readStatus(m_fromHelper.get());
    if (!status) {
        endHelper(); // the helper has gone, and the right with it
        return kNoRight;
    }
    return *status >= 0 ? 0 : -*status;
}

} // namespace platform
