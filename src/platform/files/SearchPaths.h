#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace platform {

// The standard folders of the Mac layout, looked up by kind and domain.
enum class SearchPathDirectory {
    Applications,
    AdminApplications,
    Library,
    Documentation,
    Documents,
    Desktop,
    Caches,
    ApplicationSupport,
    Movies,
};

enum class SearchPathDomain { User, Local, System };

// Every folder of that kind in that domain, tilde expanded; empty when the domain has none.
// The user domain lives under the process's home folder.
std::vector<std::string> searchPathForDirectories(SearchPathDirectory kind, SearchPathDomain domain);

// $HOME when set, otherwise the password database's home of the process owner.
std::string processHomeDirectory();
// The home folder of the named user; empty when there is no such user.
std::string homeDirectoryForUser(const std::string& name);
// The name of the process owner; empty when unknown.
std::string processUserName();

// The effective user id; tests may pretend to be another user.
uid_t effectiveUserId();
void setEffectiveUserIdForTesting(uid_t uid);
void clearEffectiveUserIdForTesting();

} // namespace platform
