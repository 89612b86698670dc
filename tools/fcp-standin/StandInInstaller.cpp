#include "StandInInstaller.h"

#include "StandInCodes.h"

#include "platform/desktop/Bundle.h"
#include "platform/desktop/LaunchServices.h"
#include "platform/plist/PropertyList.h"
#include "platform/files/SearchPaths.h"

#include <filesystem>

namespace standin {
namespace {

namespace fs = std::filesystem;

platform::PlistDictionary infoDictionary(const std::string& version)
{
    return {
        {"CFBundleIdentifier", kBundleIdentifier},
        {"CFBundleName", kBundleName},
        {"CFBundleExecutable", kBundleName},
        {"CFBundlePackageType", "APPL"},
        {"CFBundleSignature", "KeyG"},
        {"CFBundleShortVersionString", version},
    };
}

} // namespace

std::string StandInInstaller::install(const std::string& version, std::string& error)
{
    const auto applications = platform::searchPathForDirectories(platform::SearchPathDirectory::Applications,
                                                                 platform::SearchPathDomain::User);
    if (applications.empty()) {
        error = "There is no home folder.";
        return {};
    }
    const fs::path bundle = fs::path(applications.front()) / (std::string(kBundleName) + ".app");
    const fs::path executable = bundle / "Contents" / "MacOS" / kBundleName;
    std::error_code failure;
    fs::create_directories(executable.parent_path(), failure);
    if (failure) {
        error = failure.message();
        return {};
    }
    const std::string infoPlist = (bundle / "Contents" / "Info.plist").string();
    if (platform::Outcome written = platform::PropertyList::writeFile(infoPlist, infoDictionary(version)); !written) {
        error = written.failure().text();
        return {};
    }

    // The bundle's executable is this program under the bundle's name, which makes it serve.
    fs::remove(executable, failure);
    fs::create_symlink(platform::Bundle::executablePath(), executable, failure);
    if (failure) {
        error = failure.message();
        return {};
    }
    // The desktop finds it by bundle identifier as it finds any registered application.
    if (!platform::registerApplication(bundle.string())) {
        error = "The desktop entry cannot be written.";
        return {};
    }
    return bundle.string();
}

} // namespace standin
