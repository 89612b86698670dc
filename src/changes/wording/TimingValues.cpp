/*
 * Computes once what the timing lines need from a changed frame count: both timecodes, the signed
 * difference and whether the new value is unset.
 */
#include "changes/wording/TimingValues.h"

#include "platform/text/IntegerValue.h"
#include "changes/wording/Timecode.h"
#include "platform/text/Format.h"

namespace reelkeep {
namespace {

// Subtracting as unsigned makes overflow wrap instead of being undefined: 2147483647 minus -1
// becomes -2147483648.
std::int32_t wrappedDifference(std::int32_t newer, std::int32_t older)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(newer) - static_cast<std::uint32_t>(older));
}

} // namespace

// sign reads difference, so difference must stay declared before it in the struct. Frames 100 to
// 130 give "+" and 30, 130 to 100 give an empty sign and -30.
TimingValues::TimingValues(const ChangedLeaf& leaf)
    : oldTimecode(timecodeFromFrames(leaf.oldValue, leaf.node)),
      newTimecode(timecodeFromFrames(leaf.nodeValue, leaf.node)),
      difference(wrappedDifference(integerValue(leaf.nodeValue), integerValue(leaf.oldValue))),
      sign(difference > 0 ? "+" : ""), unset(leaf.nodeValue == "-1")
{
}

std::string TimingValues::statePhrase() const
{
    return unset ? std::string("removed") : platform::stringWithFormat("changed to %@", newTimecode);
}

} // namespace reelkeep
