#pragma once

#include "foundation/Clock.h"
#include "platform/privileges/AdminPrivileges.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace reelkeep {

// The one place where the program acts with administrator rights, as a fallback after a plain
// attempt failed. The right is the desktop's administrator dialog (polkit), asked once per run:
// the privileged helper it starts keeps the right until authEnd or the end of the run. A name
// and password are checked through PAM and never kept. The super-user needs no right and runs the tools
// directly. Protected folders are never touched.
//
// The file operations start their tool and return: YES means the tool was started with the right,
// not that it has finished. Callers that need the effect wait for it.
class FWAuthorization {
public:
    // How the right was obtained.
    enum class AuthorizationRef { AdminDialog, NameAndPassword };

    static constexpr int kStatusSuccess = 0;
    static constexpr int kStatusNotAuthorized = -1;
    static constexpr int kStatusToolMissing = -2;

    // The process-wide object, made on first use with or without the right to ask the user; later
    // calls return it whatever they pass.
    static FWAuthorization& sharedController(bool withGUI = true);

    FWAuthorization(const FWAuthorization&) = delete;
    FWAuthorization& operator=(const FWAuthorization&) = delete;

    bool authStart();
    // The password serves this one check only.
    bool authStartWithUser(const std::optional<std::string>& user, const std::optional<std::string>& password);
    void authEnd();
    bool isAuthorized() const;
    bool canAuthorize() const;

    std::optional<AuthorizationRef> authRef() const;
    void setAuthRef(std::optional<AuthorizationRef> ref);
    bool hasGUI() const;
    void setHasGUI(bool hasGUI);
    // Who grants the right and runs the tools; tests put a stand-in here.
    void setPrivileges(std::shared_ptr<platform::AdminPrivileges> privileges);
    // The present that names items renamed in the Trash; the system clock unless a test fixes it.
    void setClock(const Clock& clock);

    // 0 success, -1 no right could be obtained, -2 no such tool, else the privilege service's code.
    int authExecTask(const std::string& toolPath, const std::vector<std::string>& parameters, bool async = true);

    bool authCopyFile(const std::optional<std::string>& oldPath, const std::optional<std::string>& newPath);
    bool authMoveFile(const std::optional<std::string>& oldPath, const std::optional<std::string>& newPath);
    bool authRemoveFile(const std::string& path);
    bool authCreateDir(const std::string& path);
    bool authMoveFolderContents(const std::string& folder, const std::string& destination);
    // Moves the item into the user's Trash, renamed with the local time when the name is taken.
    // The super-user with deleteOnRootAccount deletes it instead.
    bool authTrashFile(const std::string& path, bool deleteOnRootAccount = false);
    bool authTrashFolderContents(const std::string& folder, bool deleteOnRootAccount = false);

    // The name an item gets in a Trash that already holds its name: "_", the 14-digit local
    // time and the item's extension after the target's base name.
    static std::string trashNameForTakenTarget(const std::string& target, const std::string& itemPath,
                                               std::chrono::system_clock::time_point now);

private:
    FWAuthorization(bool hasGUI, std::shared_ptr<platform::AdminPrivileges> privileges);

    static bool isSuperUser();
    static bool isProtectedFolder(const std::string& path);
    std::shared_ptr<platform::AdminPrivileges> privileges() const;
    const Clock& clock() const;

    mutable std::mutex m_lock;
    bool m_hasGUI;
    std::optional<AuthorizationRef> m_authRef;
    std::shared_ptr<platform::AdminPrivileges> m_privileges;
    const Clock* m_clock;
};

} // namespace reelkeep
