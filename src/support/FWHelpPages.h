#pragma once

#include "platform/plist/PlistValue.h"

#include <optional>
#include <string>

namespace reelkeep {

// The maker's web pages that the Help menu opens. The two home pages are settings
// ("makerHomePage", "appHomePage") with the maker's addresses as defaults; the feature-request and
// bug-report pages lie beside the maker's home page.
enum class HelpPage { MakerHome, AppHome, SuggestFeature, ReportBug };

namespace HelpPageKeys {
inline constexpr const char* kMakerHomePage = "makerHomePage";
inline constexpr const char* kAppHomePage = "appHomePage";
inline constexpr const char* kDefaultMakerHomePage = "https://www.fernwick.com/";
inline constexpr const char* kDefaultAppHomePage = "https://www.fernwick.com/reelkeep/";
} // namespace HelpPageKeys

// The address of the page: the query keys "app" (the program) and, for a bug report, "version"
// (shortVersion). None when the setting is no web address, so that nothing else is ever opened.
std::optional<std::string> helpPageAddress(HelpPage page, const platform::PlistDictionary& settings,
                                           const std::string& shortVersion);

// Percent-encodes a query value.
std::string percentEncodedQueryValue(const std::string& value);

} // namespace reelkeep
