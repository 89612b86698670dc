#include "platform/desktop/Bundle.h"

#include "platform/plist/PropertyList.h"

#include <filesystem>

namespace platform::Bundle {

namespace fs = std::filesystem;

std::string executablePath()
{
    std::error_code error;
    fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.string();
}

std::optional<std::string> mainBundlePath()
{
    fs::path exe = executablePath();
    fs::path macos = exe.parent_path();
    fs::path contents = macos.parent_path();
    if (macos.filename() != "MacOS" || contents.filename() != "Contents")
        return std::nullopt;
    // The entry itself decides, so that a damaged Info.plist (a link loop, say) leaves a bundle whose
    // information is simply unreadable; no filesystem error escapes.
    std::error_code error;
    if (!fs::exists(fs::symlink_status(contents / "Info.plist", error)))
        return std::nullopt;
    return contents.parent_path().string();
}

std::optional<PlistDictionary> infoDictionary(const std::string& bundlePath)
{
    return PropertyList::readDictionaryFile(bundlePath + "/Contents/Info.plist");
}

std::optional<std::string> mainBundleInfoString(const std::string& key)
{
    auto bundle = mainBundlePath();
    if (!bundle)
        return std::nullopt;
    auto info = infoDictionary(*bundle);
    if (!info)
        return std::nullopt;
    const PlistValue* value = valueForKey(*info, key);
    if (!value || !value->isString())
        return std::nullopt;
    return *value->asString();
}

} // namespace platform::Bundle
