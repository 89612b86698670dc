/*
 * Turns frame counts into timecode text, taking rate, start and display format from the XML around
 * the node. The nearest context is settled first, then the start is added, then drop-frame
 * numbering is applied, and only then is the total split into fields. startTimeForNode finds an
 * item's frame count and passes it through the same conversion.
 */
#include "changes/wording/Timecode.h"

#include "platform/text/IntegerValue.h"
#include "changes/nodes/NodeWalk.h"
#include "platform/text/Format.h"

#include <cstdint>

namespace reelkeep {
namespace {

constexpr std::int64_t kDefaultTimebase = 30;
// 01:00:00;00 in 30-frame drop-frame counting: where a sequence without its own start begins.
constexpr std::int64_t kDefaultSequenceStart = 107892;

// "./first[1]/second[1]"
platform::XmlNode grandchild(platform::XmlNode node, std::string_view first, std::string_view second)
{
    return node.firstChildNamed(first).firstChildNamed(second);
}

} // namespace

std::string timecodeFromFrames(std::string_view frames, platform::XmlNode node)
{
    const platform::XmlNode sequence = nodeParentWithName(node, "sequence");
    const platform::XmlNode context = sequence ? sequence : node;

    const platform::XmlNode timebaseNode = grandchild(context, "rate", "timebase");
    const std::int64_t timebase = timebaseNode ? integerValue(timebaseNode.stringValue()) : kDefaultTimebase;
    std::int64_t start = 0;
    bool dropFrame = true;
    // Only a sequence supplies a start and a display format. Outside one, counting begins at 0 and
    // stays drop-frame, so frame 0 is 00:00:00;00, while in a sequence without a start it is
    // 01:00:00;00.
    if (sequence) {
        const platform::XmlNode frame = grandchild(sequence, "timecode", "frame");
        start = frame ? integerValue(frame.stringValue()) : kDefaultSequenceStart;
        dropFrame = grandchild(sequence, "timecode", "displayformat").stringValue() != "NDF";
    }
    // Must come before the divisions below, which would divide by zero.
    if (timebase == 0)
        return std::string(frames);

    // 64-bit, so that no frame count and start can overflow; the divisions truncate toward zero.
    std::int64_t t = integerValue(frames) + start;
    // Drop-frame skips two numbers each minute except every tenth. At 30 frames, 107892 gives 59
    // minutes, so 2 * (59 - 5) = 108 is added, making 108000, or 01:00:00;00.
    if (dropFrame) {
        const std::int64_t minutes = t / timebase / 60;
        t += 2 * (minutes - minutes / 10);
    }
    const std::int64_t s = t / timebase;
    const auto field = [](std::int64_t value) { return static_cast<int>(value); };
    return platform::stringWithFormat(dropFrame ? "%0.2i:%0.2i:%0.2i;%0.2i" : "%0.2i:%0.2i:%0.2i:%0.2i",
                                      field((s / 3600) % 24), field((s / 60) % 60), field(s % 60), field(t % timebase));
}

std::optional<std::string> startTimeForNode(platform::XmlNode node)
{
    // A direct "in" is preferred to a "start" deeper down, which may belong to a nested item.
    platform::XmlNode start = node.firstChildNamed("start");
    if (!start)
        start = node.firstChildNamed("in");
    if (!start)
        start = node.firstDescendantNamed("start");
    if (!start)
        start = node.firstDescendantNamed("in");
    if (!start)
        return std::nullopt;
    return timecodeFromFrames(start.stringValue(), node);
}

} // namespace reelkeep
