/*
 * Feeds the document comparison randomly changed fixtures and randomly built small projects, under
 * both methods, and checks that each run ends with at least one line. A seeded Mutator makes the
 * documents and a ComparisonRunner compares them. A Watchdog thread cancels the runner's progress
 * when the time limit passes, and the tests read a missing changelist as a walk that did not end.
 * The runner has to be declared before the watchdog, because the watchdog's thread uses the
 * runner's progress until it is joined.
 */
#include "ComparisonHarness.h"

#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>
#include <thread>

namespace changestest {
namespace {

// Names the walk treats specially, so that mutations reach its rarer paths.
constexpr std::array<const char*, 18> kNames{
    "sequence",  "clipitem",      "marker",         "effect",   "name",  "in",   "start", "uuid",     "bin",
    "multiclip", "generatoritem", "transitionitem", "timecode", "angle", "file", "codec", "children", "x",
};

constexpr std::array<const char*, 5> kFewNames{"sequence", "clipitem", "name", "x", "y"};

// Every choice draws from one generator, so the order of calls matters: an added or dropped draw
// changes all documents that follow it under the same seed.
class Mutator {
public:
    explicit Mutator(unsigned seed) : m_random(seed) {}

    // A small project of elements with the special names, some empty, some with text or an id.
    std::string randomProject()
    {
        std::string xml = "<xmeml><project><children>";
        // Depth 3 allows four nested levels of at most three elements each; a draw of 0 leaves the
        // parent empty.
        appendElements(xml, 3);
        return xml + "</children></project></xmeml>";
    }

    void mutate(const platform::XmlDocument& document, int count)
    {
        for (int i = 0; i < count; ++i)
            mutateOnce(document);
    }

private:
    void appendElements(std::string& xml, int depth)
    {
        for (std::size_t count = below(4); count > 0; --count) {
            // Few names, so that the two walks often meet look-alike elements.
            const std::string name = kFewNames[below(kFewNames.size())];
            xml += "<" + name;
            if (below(3) == 0)
                xml += " id='" + std::to_string(below(6)) + "'";
            xml += ">";
            // An element gets either a nested call or perhaps a digit from 0 to 2, so generated
            // elements never mix text with children.
            if (depth > 0 && below(3) != 0)
                appendElements(xml, depth - 1);
            else if (below(2) == 0)
                xml += std::to_string(below(3));
            xml += "</" + name + ">";
        }
    }

    // The bound must be at least 1, since 0 - 1 wraps around to the largest size.
    std::size_t below(std::size_t bound) { return std::uniform_int_distribution<std::size_t>(0, bound - 1)(m_random); }
    const char* anyName() { return kNames[below(kNames.size())]; }

    void mutateOnce(const platform::XmlDocument& document)
    {
        // The path leaves out the root element, so no mutation can remove it. The query runs anew
        // for each mutation because the one before may have freed nodes.
        const std::vector<platform::XmlNode> elements = document.node().nodesForXPath("/*//*").nodes;
        if (elements.empty())
            return;
        xmlNode* element = elements[below(elements.size())].raw();
        const auto* name = reinterpret_cast<const xmlChar*>(anyName());
        switch (below(7)) {
        case 0:
            xmlUnlinkNode(element);
            xmlFreeNode(element);
            break;
        case 1:
            while (element->children) {
                xmlNode* child = element->children;
                xmlUnlinkNode(child);
                xmlFreeNode(child);
            }
            break;
        case 2:
            xmlNodeSetName(element, name);
            break;
        case 3:
            // The copy is deep and keeps attributes, so ids and uuids inside it then occur twice.
            xmlAddNextSibling(element, xmlDocCopyNode(element, element->doc, 1));
            break;
        case 4:
            // Adding a node that is already linked moves it, so this swaps the element with its
            // next sibling; a last sibling stays where it is.
            if (element->next)
                xmlAddNextSibling(element->next, element);
            break;
        case 5:
            xmlNodeSetContent(element, reinterpret_cast<const xmlChar*>(std::to_string(below(100)).c_str()));
            break;
        default:
            xmlAddNextSibling(element, xmlNewDocNode(element->doc, nullptr, name, nullptr));
            break;
        }
    }

    std::mt19937 m_random;
};

// Cancels the comparisons' progress once the time is up, which ends a walk that would never end by
// itself.
class Watchdog {
public:
    Watchdog(reelkeep::QuietProgress& progress, std::chrono::seconds limit)
        : m_thread([this, &progress, limit] {
              std::unique_lock lock(m_lock);
              if (!m_done.wait_for(lock, limit, [this] { return m_finished; }))
                  progress.cancel();
          })
    {
    }
    ~Watchdog()
    {
        {
            // Setting the flag under the lock keeps the notification from falling between the
            // thread's check and its wait, which would make the join last until the limit.
            const std::lock_guard guard(m_lock);
            m_finished = true;
        }
        m_done.notify_one();
        m_thread.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex m_lock;
    std::condition_variable m_done;
    bool m_finished = false;
    // Declared last, so that the lock, the condition and the flag exist before the thread starts
    // to use them.
    std::thread m_thread;
};

class DocumentComparisonFuzz : public testing::TestWithParam<reelkeep::ComparisonMethod> {};

TEST_P(DocumentComparisonFuzz, randomlyMutatedDocumentsAlwaysGetAChangelist)
{
    ComparisonRunner runner(GetParam());
    const Watchdog watchdog(runner.progress, std::chrono::seconds(120));
    Mutator mutator(20240611);
    for (int round = 0; round < 1000; ++round) {
        const std::string fixture = round % 2 == 0 ? "comparison/project.xml" : "comparison/cut.xml";
        const platform::XmlDocument older = document({fixture});
        const platform::XmlDocument newer = document({fixture});
        mutator.mutate(older, round % 4);
        // The newer document gets one to five mutations and the older none to three; round 7, for
        // example, takes cut.xml with three in each.
        mutator.mutate(newer, 1 + round % 5);
        const std::optional<Lines> forward = runner.compare(older, newer);
        const std::optional<Lines> backward = runner.compare(newer, older);
        ASSERT_TRUE(forward && backward) << "the walk did not end in round " << round;
        EXPECT_FALSE(forward->empty());
        EXPECT_FALSE(backward->empty());
    }
}

TEST_P(DocumentComparisonFuzz, randomSmallProjectsAlwaysGetAChangelist)
{
    ComparisonRunner runner(GetParam());
    const Watchdog watchdog(runner.progress, std::chrono::seconds(120));
    Mutator mutator(7);
    for (int round = 0; round < 3000; ++round) {
        const std::string project = mutator.randomProject();
        const platform::XmlDocument older = document({project});
        // Even rounds compare a project with itself after no or two mutations, odd rounds with an
        // unrelated project. With no mutations the documents are equal, and a line is expected
        // even then.
        const platform::XmlDocument newer = document({round % 2 == 0 ? project : mutator.randomProject()});
        mutator.mutate(newer, round % 4);
        const std::optional<Lines> changelist = runner.compare(older, newer);
        ASSERT_TRUE(changelist) << "the walk did not end for\n" << project;
        EXPECT_FALSE(changelist->empty());
    }
}

INSTANTIATE_TEST_SUITE_P(BothMethods, DocumentComparisonFuzz, testing::ValuesIn(kBothMethods),
                         [](const testing::TestParamInfo<reelkeep::ComparisonMethod>& info) {
                             return std::string(reelkeep::comparisonMethodName(info.param));
                         });

} // namespace
} // namespace changestest
