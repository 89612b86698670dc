/*
 * Builds an application bundle around this program in the user's applications folder and registers
 * it with the desktop. The steps run in order (folders, Info.plist, link, registration), and the
 * first failure ends them, leaving what was already written in place. Registration comes last so
 * that the desktop learns of the bundle once its contents exist.
 */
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
    // CFBundleExecutable has to equal the file name that install gives the link in Contents/MacOS,
    // which is why both use kBundleName.
    return {
        {"CFBundleIdentifier", kBundleIdentifier},
        {"CFBundleName", kBundleName},
        {"CFBundleExecutable", kBundleName},
        {"CFBundlePackageType", "APPL"},
        {"CFBundleSignature", "KeyG"},
        {"CFBundleShortVersionString", version},
    };
}

// The file system's reason alone, as the error code words it.
platform::Failure failed(const fs::path& path, const std::error_code& code)
{
    return platform::Failure{{}, path.string(), code.value(), code.message()};
}

} // namespace

platform::Result<std::string> StandInInstaller::install(const std::string& version)
{
    const auto applications = platform::searchPathForDirectories(platform::SearchPathDirectory::Applications,
                                                                 platform::SearchPathDomain::User);
    if (applications.empty())
        return platform::Failure{"There is no home folder.", {}};
    const fs::path bundle = fs::path(applications.front()) / (std::string(kBundleName) + ".app");
    const fs::path executable = bundle / "Contents" / "MacOS" / kBundleName;
    std::error_code failure;
    fs::create_directories(executable.parent_path(), failure);
    // The error code is tested, not the return value, because create_directories also returns
    // false when the folders already exist.
    if (failure)
        return failed(executable.parent_path(), failure);
    const std::string infoPlist = (bundle / "Contents" / "Info.plist").string();
    if (platform::Outcome written = platform::PropertyList::writeFile(infoPlist, infoDictionary(version)); !written)
        return written.failure();

    // The bundle's executable is this program under the bundle's name, which makes it serve.
    fs::remove(executable, failure);
    // A link cannot be created over an existing name, hence the removal before it; removing a
    // missing file is no error. The link holds the program's present path, so moving the program
    // calls for another install.
    fs::create_symlink(platform::Bundle::executablePath(), executable, failure);
    if (failure)
        return failed(executable, failure);
    // The desktop finds it by bundle identifier as it finds any registered application.
    if (!platform::registerApplication(bundle.string()))
        return platform::Failure{"The desktop entry cannot be written.", bundle.string()};
    return bundle.string();
}

} // namespace standin
