#include "platform/events/AppleEvent.h"
#include "platform/events/AppleEventCodes.h"
#include "platform/events/AppleEventDescriptor.h"
#include "platform/files/FileReference.h"

#include <gtest/gtest.h>

#include <cstring>

using platform::AppleEvent;
using platform::AppleEventDescriptor;
using platform::fourCharCode;
namespace ae = platform::ae;
namespace status = platform::status;

namespace {

using Bytes = AppleEventDescriptor::Bytes;

// A reply shaped like an open-projects answer: a list of records, one holding a nested list.
AppleEventDescriptor nestedSample()
{
    AppleEventDescriptor inner = AppleEventDescriptor::list();
    inner.append(AppleEventDescriptor::fromInt32(-7));
    inner.append(AppleEventDescriptor::fromText("", ae::typeUTF8Text));

    AppleEventDescriptor first = AppleEventDescriptor::record();
    // A file reference must be exactly 80 bytes, so this creation succeeds and its result can be
    // used without a check.
    first.setField(fourCharCode("fcPf"), *AppleEventDescriptor::create(ae::typeFileReference, Bytes(80, 0xAB)));
    first.setField(fourCharCode("name"), AppleEventDescriptor::fromText("Caf\xC3\xA9 cut", ae::typeUTF8Text));
    AppleEventDescriptor second = AppleEventDescriptor::record();
    second.setField(fourCharCode("nums"), inner);
    second.setField(fourCharCode("flag"), AppleEventDescriptor::fromBoolean(true));

    AppleEventDescriptor list = AppleEventDescriptor::list();
    list.append(first);
    list.append(second);
    // A null descriptor is an item like the others and must keep its place in the list.
    list.append(AppleEventDescriptor());
    return list;
}

TEST(AppleEventDescriptorTest, NestedListsAndRecordsSurviveFlattening)
{
    const AppleEventDescriptor original = nestedSample();
    auto rebuilt = AppleEventDescriptor::unflatten(original.flatten());
    ASSERT_TRUE(rebuilt);
    // Compares the whole tree; the lookups below then show that the rebuilt one can also be
    // walked.
    EXPECT_EQ(*rebuilt, original);

    const AppleEventDescriptor* second = rebuilt->item(1);
    ASSERT_NE(second, nullptr);
    ASSERT_TRUE(second->isRecord());
    EXPECT_EQ(second->field(fourCharCode("nums"))->item(0)->int32Value(), -7);
    EXPECT_EQ(rebuilt->item(0)->field(fourCharCode("name"), ae::typeUTF8Text)->stringValue(), "Caf\xC3\xA9 cut");
    // Asking for a type the field does not have gives no field, rather than a converted value.
    EXPECT_EQ(rebuilt->item(0)->field(fourCharCode("name"), ae::typeSInt32), nullptr);
    // The list has three items, so index 3 is just past the end. That gives a null pointer, unlike
    // index 2, where an item of the null type exists.
    EXPECT_EQ(rebuilt->item(3), nullptr);
    EXPECT_EQ(rebuilt->item(2)->type(), ae::typeNull);
}

TEST(AppleEventDescriptorTest, CodesAsDataAreInHostByteOrder)
{
    const auto signature = AppleEventDescriptor::fromFourCharCode(ae::typeApplicationSignature, fourCharCode("KeyG"));
    const std::uint32_t value = fourCharCode("KeyG");
    ASSERT_EQ(signature.data().size(), 4u);
    // Compares against the integer as it lies in memory. On a little-endian machine the bytes
    // therefore run GyeK, not KeyG.
    EXPECT_EQ(std::memcmp(signature.data().data(), &value, 4), 0);
    EXPECT_EQ(signature.fourCharCodeValue(), value);
}

TEST(AppleEventDescriptorTest, FixedSizeTypesTakeExactlyTheirSize)
{
    EXPECT_TRUE(AppleEventDescriptor::create(ae::typeFileReference, Bytes(80)));
    // Text has no fixed size, so no bytes at all are a valid value.
    EXPECT_TRUE(AppleEventDescriptor::create(ae::typeUTF8Text, Bytes()));
    // Too short by one, too long, too short and empty: a wrong size is refused in either
    // direction.
    for (const auto& [type, size] : {std::pair(ae::typeFileReference, 79), std::pair(ae::typeBoolean, 4),
                                     std::pair(ae::typeSInt32, 1), std::pair(ae::typeApplicationSignature, 0)}) {
        auto made = AppleEventDescriptor::create(type, Bytes(static_cast<std::size_t>(size)));
        EXPECT_FALSE(made) << type;
        EXPECT_EQ(made.status(), status::errAECorruptData);
    }
}

TEST(AppleEventDescriptorTest, DamagedBytesAreRejected)
{
    const Bytes good = nestedSample().flatten();
    Bytes wrongLength = good;
    // The flattened form carries its own lengths and counts. Here a length no longer agrees with
    // the bytes that follow, and further down a count claims more items than they can hold.
    wrongLength[7] += 1;
    Bytes trailingByte = good;
    trailingByte.push_back(0);
    Bytes hugeCount = good;
    hugeCount[8] = 0x7F;

    // A list nested deeper than any exchange needs.
    AppleEventDescriptor deep = AppleEventDescriptor::list();
    // Wraps the empty list 40 times, making 41 levels. Building and flattening such a value works;
    // the limit on depth is applied when the bytes are read back.
    for (int i = 0; i < 40; ++i) {
        AppleEventDescriptor outer = AppleEventDescriptor::list();
        outer.append(deep);
        deep = outer;
    }

    // Besides the altered bytes, the input is cut one byte short, cut to 5 bytes and left empty.
    // None of these may give a partial result.
    for (const Bytes& damaged : {Bytes(good.begin(), good.end() - 1), Bytes(good.begin(), good.begin() + 5),
                                 wrongLength, trailingByte, hugeCount, deep.flatten(), Bytes()}) {
        auto rebuilt = AppleEventDescriptor::unflatten(damaged);
        EXPECT_FALSE(rebuilt);
        EXPECT_EQ(rebuilt.status(), status::errAECorruptData);
    }
}

TEST(AppleEventDescriptorTest, ARecordKeepsOneValuePerKeyword)
{
    AppleEventDescriptor record = AppleEventDescriptor::record();
    EXPECT_TRUE(record.setField(fourCharCode("fcCF"), AppleEventDescriptor::fromInt32(0)));
    // Setting a keyword again replaces its value: the count stays 1 and the field reads 1, not 0.
    EXPECT_TRUE(record.setField(fourCharCode("fcCF"), AppleEventDescriptor::fromInt32(1)));
    EXPECT_EQ(record.count(), 1u);
    EXPECT_EQ(record.field(fourCharCode("fcCF"))->int32Value(), 1);
    // A record's items need a keyword and a list's items have none, so each kind refuses the
    // other's way of adding.
    EXPECT_FALSE(record.append(AppleEventDescriptor()));
    EXPECT_FALSE(AppleEventDescriptor::list().setField(fourCharCode("x   "), AppleEventDescriptor()));
}

TEST(AppleEventTest, AnEventNeedsAnApplicationAddress)
{
    const auto bySignature = AppleEventDescriptor::fromFourCharCode(ae::typeApplicationSignature, fourCharCode("KeyG"));
    const auto byBundle = AppleEventDescriptor::fromText("com.apple.FinalCutPro", ae::typeApplicationBundleID);
    EXPECT_TRUE(AppleEvent::create(fourCharCode("KeyG"), fourCharCode("fcLP"), bySignature));
    EXPECT_TRUE(AppleEvent::create(fourCharCode("KeyG"), fourCharCode("fcLP"), byBundle));
    // No address, an empty bundle identifier, and the right text under a type that is not an
    // address type. All are refused when the event is made, before anything could be sent.
    for (const auto& target : {AppleEventDescriptor(), AppleEventDescriptor::fromText("", ae::typeApplicationBundleID),
                               AppleEventDescriptor::fromText("com.apple.FinalCutPro", ae::typeUTF8Text)}) {
        auto event = AppleEvent::create(fourCharCode("KeyG"), fourCharCode("fcLP"), target);
        EXPECT_EQ(event.status(), status::errAEUnknownAddressType);
    }
}

TEST(AppleEventTest, ParametersAreCheckedWhenAdded)
{
    auto event = AppleEvent::create(fourCharCode("KeyG"), fourCharCode("sfcP"),
                                    AppleEventDescriptor::fromText("x.y", ae::typeApplicationBundleID));
    ASSERT_TRUE(event);
    const std::uint8_t yes = 1;
    EXPECT_EQ(event->putParam(fourCharCode("fsOF"), ae::typeBoolean, std::span(&yes, 1)), status::noErr);
    // 12 bytes instead of 80. The refused parameter is not stored, and the one added before it
    // stays as it was.
    EXPECT_EQ(event->putParam(fourCharCode("fcpP"), ae::typeFileReference, Bytes(12)), status::errAECorruptData);
    EXPECT_EQ(event->param(fourCharCode("fcpP")), nullptr);
    EXPECT_EQ(event->param(fourCharCode("fsOF"), ae::typeBoolean)->data(), Bytes{1});
}

} // namespace
