#include "support/FWBugReporter.h"

#include "support/FWException.h"

#include <chrono>

namespace reelkeep {

namespace {

void stamp(Settings& store, const char* key, const char* method)
{
    FWException::guard(method, [&] { store.setValue(key, platform::PlistValue(std::chrono::system_clock::now())); });
}

} // namespace

void FWBugReporter::startBugReporter(Settings& store)
{
    stamp(store, "launch", "+[FWBugReporter startBugReporter:plistPath:delegate:]");
}

void FWBugReporter::stopBugReporter(Settings& store) { stamp(store, "exit", "+[FWBugReporter stopBugReporter:]"); }

} // namespace reelkeep
