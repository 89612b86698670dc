#include "support/FWHelpPages.h"

#include "platform/text/AsciiCase.h"

#include <cctype>
#include <cstdio>

namespace reelkeep {
namespace {

constexpr const char* kAppName = "Reelkeep";

bool isWebAddress(const std::string& address)
{
    const std::string lower = platform::asciiLowercased(address);
    return lower.starts_with("https://") || lower.starts_with("http://");
}

std::string withTrailingSlash(std::string address)
{
    // A setting may lack the final slash, and the page name would then run into the last path
    // part.
    if (!address.ends_with('/'))
        address += '/';
    return address;
}

} // namespace

std::string percentEncodedQueryValue(const std::string& value)
{
    std::string encoded;
    // Unsigned, because isalnum is undefined for negative values and "%02X" needs 0 to 255. UTF-8
    // is encoded byte by byte: "é" gives "%C3%A9".
    for (unsigned char character : value) {
        if (std::isalnum(character) || character == '-' || character == '.' || character == '_' || character == '~') {
            encoded += static_cast<char>(character);
        } else {
            // Room for "%", two digits and the closing zero.
            char escape[4];
            std::snprintf(escape, sizeof escape, "%%%02X", character);
            encoded += escape;
        }
    }
    return encoded;
}

std::optional<std::string> helpPageAddress(HelpPage page, const platform::PlistDictionary& settings,
                                           const std::string& shortVersion)
{
    const std::string makerHome =
        platform::stringForKey(settings, HelpPageKeys::kMakerHomePage, HelpPageKeys::kDefaultMakerHomePage);
    const std::string appHome =
        platform::stringForKey(settings, HelpPageKeys::kAppHomePage, HelpPageKeys::kDefaultAppHomePage);
    std::string address;
    switch (page) {
    case HelpPage::MakerHome:
        address = makerHome;
        break;
    case HelpPage::AppHome:
        address = appHome;
        break;
    case HelpPage::SuggestFeature:
        address =
            withTrailingSlash(makerHome) + "software_featurerequest.htm?app=" + percentEncodedQueryValue(kAppName);
        break;
    case HelpPage::ReportBug:
        address = withTrailingSlash(makerHome) + "software_bugreport.htm?app=" + percentEncodedQueryValue(kAppName) +
                  "&version=" + percentEncodedQueryValue(shortVersion);
        break;
    }
    // Checked last, so one test covers all four pages: the longer addresses begin with the maker's
    // setting and fail with it.
    if (!isWebAddress(address))
        return std::nullopt;
    return address;
}

} // namespace reelkeep
