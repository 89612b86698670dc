#include "platform/desktop/ApplicationBundle.h"

#include "platform/desktop/Bundle.h"
#include "platform/process/ChildProcess.h"
#include "platform/text/IntegerValue.h"

#include <sys/stat.h>
#include <unistd.h>

namespace platform::ApplicationBundle {

std::optional<std::string> executablePath(const std::string& bundlePath)
{
    auto info = Bundle::infoDictionary(bundlePath);
    if (!info)
        return std::nullopt;
    const std::string name = stringForKey(*info, "CFBundleExecutable", "");
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    const std::string executable = bundlePath + "/Contents/MacOS/" + name;
    struct stat status {};
    if (::stat(executable.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || ::access(executable.c_str(), X_OK) != 0)
        return std::nullopt;
    return executable;
}

long long bundleVersion(const std::string& bundlePath)
{
    auto info = Bundle::infoDictionary(bundlePath);
    if (!info)
        return 0;
    const PlistValue* version = valueForKey(*info, "CFBundleVersion");
    if (!version)
        return 0;
    return version->isString() ? reelkeep::integerValue(*version->asString()) : version->integerValue();
}

bool launch(const std::string& bundlePath, const std::vector<std::string>& arguments)
{
    auto executable = executablePath(bundlePath);
    if (!executable)
        return false;
    // Left to run on its own: the child is reaped in the background when it ends.
    ChildProcess child(*executable, arguments);
    return child.start();
}

} // namespace platform::ApplicationBundle
