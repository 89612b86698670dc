#pragma once

#include "platform/PlistValue.h"

#include <string>

// The version list as a terminal shows it: "Version 00004", then each change line indented by two
// spaces, newest version first.
std::string versionListText(const platform::PlistArray& versions);
