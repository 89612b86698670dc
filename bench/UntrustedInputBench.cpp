// What the checks on outside input cost where it is ordinary, and what they save where it is
// hostile. A changelist cache of 1,500 versions (about 14 MB of XML) is read whole, and the check
// that runs before libplist sees the bytes is timed alone beside it: the check should be a small
// part of the read. An 80 KB XMEML file of nested entities that would stand for 2.6 GB of text is
// parsed: it should be refused in about the time a small document takes to parse, in little memory.

#include "platform/plist/PlistBytesCheck.h"
#include "platform/plist/PlistValue.h"
#include "platform/plist/PropertyList.h"
#include "platform/xml/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using platform::PlistArray;
using platform::PlistDictionary;
using platform::PlistValue;

// One record per version file, each with a long changelist, as the changelist cache holds them.
const std::string& largeCacheXml()
{
    static const std::string xml = [] {
        PlistDictionary cache{{"version", "1.0"}};
        for (int version = 1; version <= 1500; ++version) {
            PlistArray lines;
            for (int line = 0; line < 100; ++line)
                lines.emplace_back("In Point of Clip Interview_" + std::to_string(line) +
                                   " changed from 00:00:01:00 to 00:00:02:00 (+25)");
            char name[32];
            std::snprintf(name, sizeof name, "Film.%05d.xml", version);
            cache[name] = PlistDictionary{{"changelist", lines},
                                          {"version", std::string(name + 5, 5)},
                                          {"type", "xml"},
                                          {"file", std::string("/Versions/Film.fcp/") + name}};
        }
        return platform::PropertyList::toXml(PlistValue(std::move(cache)));
    }();
    return xml;
}

std::string amplifiedXmeml()
{
    std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE xmeml [\n<!ENTITY a \"" + std::string(1000, 'a') + "\">\n<!ENTITY b \"";
    for (int i = 0; i < 100; ++i)
        xml += "&a;";
    xml += "\">\n]>\n<xmeml version=\"4\"><sequence id=\"sequence-1\"><name>";
    for (int i = 0; i < 26000; ++i)
        xml += "&b;";
    return xml + "</name></sequence></xmeml>\n";
}

void BM_ReadLargeCache(benchmark::State& state)
{
    const std::string& xml = largeCacheXml();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::PropertyList::fromBytes(xml));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_ReadLargeCache)->Unit(benchmark::kMillisecond);

void BM_CheckLargeCacheBytes(benchmark::State& state)
{
    const std::string& xml = largeCacheXml();
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::isSafePropertyListBytes(xml));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * xml.size()));
}
BENCHMARK(BM_CheckLargeCacheBytes)->Unit(benchmark::kMillisecond);

void BM_RefuseAmplifiedEntities(benchmark::State& state)
{
    const std::string xml = amplifiedXmeml();
    for (auto _ : state) {
        auto document = platform::XmlDocument::parse(xml, {.dropBlankText = true});
        if (document)
            state.SkipWithError("the amplified document was accepted");
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(BM_RefuseAmplifiedEntities)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
