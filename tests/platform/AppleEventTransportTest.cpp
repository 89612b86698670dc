#include "platform/events/AppleEventCodes.h"
#include "platform/events/AppleEventReceiver.h"
#include "platform/events/AppleEventTransport.h"
#include "platform/events/AppleEventWire.h"

#include <sdbus-c++/sdbus-c++.h>

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

using platform::AppleEvent;
using platform::AppleEventDescriptor;
using platform::AppleEventReceiver;
using platform::AppleEventTransport;
using platform::fourCharCode;
namespace ae = platform::ae;
namespace status = platform::status;

namespace {

// Every Peer here claims this same name, so two cannot be alive at once; a test's Peer must be
// gone before the next one starts.
constexpr const char* kBusName = "org.example.TransportPeer";

// An application on the test's private bus, answering on a thread of its own.
class Peer {
public:
    explicit Peer(AppleEventReceiver::Handler handler)
    {
        auto claimed = AppleEventReceiver::claim(kBusName, std::move(handler));
        if (!claimed)
            return;
        m_receiver = std::move(claimed).value();
        m_thread = std::thread([this] { m_receiver->run(); });
    }
    ~Peer()
    {
        if (!m_receiver)
            return;
        m_receiver->stop();
        m_thread.join();
    }
    explicit operator bool() const { return m_receiver != nullptr; }

private:
    std::unique_ptr<AppleEventReceiver> m_receiver;
    std::thread m_thread;
};

// The result of create() is dereferenced unchecked, so this suits only arguments that make a valid
// event.
AppleEvent eventTo(const char* busName, platform::FourCharCode eventID = fourCharCode("test"))
{
    return *AppleEvent::create(fourCharCode("Test"), eventID,
                               AppleEventDescriptor::fromText(busName, ae::typeApplicationBundleID));
}

// The default timeout is shared by the whole process. The old value is read before the new one is
// set and put back at the end of the scope, also when an assertion returns early, so later tests
// are not affected.
class DefaultTimeout {
public:
    explicit DefaultTimeout(std::chrono::milliseconds timeout) : m_previous(AppleEventTransport::defaultTimeout())
    {
        AppleEventTransport::setDefaultTimeout(timeout);
    }
    ~DefaultTimeout() { AppleEventTransport::setDefaultTimeout(m_previous); }

private:
    std::chrono::milliseconds m_previous;
};

TEST(AppleEventTransportTest, DeliversTheEventAndReturnsTheReply)
{
    // The handler only packs what it received into the reply; the comparing is done on the test
    // thread after the round trip.
    Peer peer([](const AppleEvent& event, AppleEvent& reply) {
        AppleEventDescriptor echo = AppleEventDescriptor::record();
        echo.setField(fourCharCode("clas"), AppleEventDescriptor::fromFourCharCode(ae::typeType, event.eventClass()));
        echo.setField(fourCharCode("evid"), AppleEventDescriptor::fromFourCharCode(ae::typeType, event.eventID()));
        echo.setField(fourCharCode("prms"), event.parameters());
        reply.setParam(fourCharCode("echo"), echo);
    });
    ASSERT_TRUE(peer);

    AppleEvent event = eventTo(kBusName, fourCharCode("ping"));
    // A character outside ASCII and an empty list are values that a careless encoding would lose.
    event.setParam(fourCharCode("name"), AppleEventDescriptor::fromText("Interview \xC3\xA9", ae::typeUTF8Text));
    event.setParam(fourCharCode("list"), AppleEventDescriptor::list());
    auto reply = AppleEventTransport::send(event);
    ASSERT_TRUE(reply) << reply.status();
    const AppleEventDescriptor* echo = reply->param(fourCharCode("echo"), ae::typeRecord);
    ASSERT_NE(echo, nullptr);
    EXPECT_EQ(echo->field(fourCharCode("clas"))->fourCharCodeValue(), fourCharCode("Test"));
    EXPECT_EQ(echo->field(fourCharCode("evid"))->fourCharCodeValue(), fourCharCode("ping"));
    // Comparing the whole parameter record covers the name and the list at once, and would also
    // show a parameter added on the way.
    EXPECT_EQ(*echo->field(fourCharCode("prms")), event.parameters());
    EXPECT_EQ(reply->errorNumber(), status::noErr);
}

TEST(AppleEventTransportTest, AnErrorOfTheApplicationIsInTheReplyNotInTheSend)
{
    // The exception must be caught on the peer's thread and become an error number; if it left the
    // thread function, the process would terminate.
    Peer peer([](const AppleEvent&, AppleEvent&) { throw std::runtime_error("handler failed"); });
    ASSERT_TRUE(peer);
    auto reply = AppleEventTransport::send(eventTo(kBusName));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->errorNumber(), status::errAEEventFailed);
}

TEST(AppleEventTransportTest, SendingFailsWhenNobodyAnswers)
{
    // Nobody owns this name, which is a different failure from an address that cannot be turned
    // into a name, checked next.
    EXPECT_EQ(AppleEventTransport::send(eventTo("org.example.Nobody")).status(), status::procNotFound);

    const auto unknownSignature =
        AppleEventDescriptor::fromFourCharCode(ae::typeApplicationSignature, fourCharCode("????"));
    auto event = AppleEvent::create(fourCharCode("Test"), fourCharCode("test"), unknownSignature);
    EXPECT_EQ(AppleEventTransport::send(*event).status(), status::errAEUnknownAddressType);

    // A process that owns the name but takes no Apple events.
    auto bystander = sdbus::createSessionBusConnection("org.example.Bystander");
    // The loop has to run so that the bystander's connection turns the call down at once. Without
    // it the call would stay unanswered and could only time out.
    bystander->enterEventLoopAsync();
    EXPECT_EQ(AppleEventTransport::send(eventTo("org.example.Bystander")).status(), status::errAEEventNotHandled);
}

TEST(AppleEventTransportTest, AHungApplicationTimesOut)
{
    // These three are declared outside the block because the handler holds references to them and
    // runs until the Peer inside the block is destroyed.
    std::mutex lock;
    std::condition_variable released;
    bool release = false;
    {
        // The predicate makes the wait immune to spurious wakeups, and a handler that starts only
        // after the release sees true and returns at once.
        Peer peer([&](const AppleEvent&, AppleEvent&) {
            std::unique_lock guard(lock);
            released.wait(guard, [&] { return release; });
        });
        ASSERT_TRUE(peer);
        DefaultTimeout timeout(std::chrono::milliseconds(300));

        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(AppleEventTransport::send(eventTo(kBusName)).status(), status::errAETimeout);
        const auto waited = std::chrono::steady_clock::now() - start;
        // The lower bound leaves 50 ms of slack below the 300 ms timeout, and the upper one leaves
        // room for a busy machine.
        EXPECT_GE(waited, std::chrono::milliseconds(250));
        EXPECT_LT(waited, std::chrono::seconds(5));

        // Takes the path of a timeout given with the send instead of the default. A tick is a
        // sixtieth of a second, so 6 ticks are 100 ms; the time spent is not measured here.
        AppleEventTransport::SendOptions ticks;
        ticks.timeout = 6; // a tenth of a second
        EXPECT_EQ(AppleEventTransport::send(eventTo(kBusName), ticks).status(), status::errAETimeout);

        // The handler must be released before the Peer's destructor joins its thread. The guard is
        // declared last and so unlocks first, which lets the handler take the mutex again and
        // finish before that join.
        std::lock_guard guard(lock);
        release = true;
        released.notify_all();
    }
}

TEST(AppleEventTransportTest, CarriesRepliesLargerThanAMessageMayBe)
{
    // 65 << 20 is 68157440 bytes, one MiB beyond that limit, so the reply cannot travel as a byte
    // array within the message.
    constexpr std::size_t size = 65u << 20; // byte arrays in a message stop at 64 MiB
    Peer peer([](const AppleEvent&, AppleEvent& reply) {
        std::string xml(size, 'x');
        // The last byte differs from the rest, so a reply with a lost or misplaced end shows up
        // even if its size is right.
        xml.back() = '!';
        reply.setParam(fourCharCode("xmlD"), AppleEventDescriptor::fromText(xml, ae::typeUTF8Text));
    });
    ASSERT_TRUE(peer);
    auto reply = AppleEventTransport::send(eventTo(kBusName));
    ASSERT_TRUE(reply) << reply.status();
    const AppleEventDescriptor* xml = reply->param(fourCharCode("xmlD"), ae::typeUTF8Text);
    ASSERT_NE(xml, nullptr);
    EXPECT_EQ(xml->data().size(), size);
    EXPECT_EQ(xml->data().back(), '!');
}

TEST(AppleEventReceiverTest, RejectsParametersThatArePlainOrChangeable)
{
    Peer peer([](const AppleEvent&, AppleEvent&) { FAIL() << "a damaged event reached the handler"; });
    ASSERT_TRUE(peer);

    // Speaks the wire protocol directly, so that files can be sent which the transport is not
    // asked to make. It takes ownership of fd, and the arguments are streamed in the order of the
    // method's signature. A reply file that yields no bytes becomes a failure, which the callers'
    // assertions catch.
    const auto deliver = [](int fd) {
        auto connection = sdbus::createSessionBusConnection();
        auto proxy = sdbus::createProxy(*connection, kBusName, platform::AppleEventWire::kObjectPath);
        auto call = proxy->createMethodCall(platform::AppleEventWire::kInterface, platform::AppleEventWire::kMethod);
        call << fourCharCode("Test") << fourCharCode("test") << ae::kAEWaitReply << ae::kAEHighPriority
             << ae::kAEDefaultTimeout << sdbus::UnixFd(fd, sdbus::adopt_fd);
        sdbus::UnixFd replyFile;
        proxy->callMethod(call) >> replyFile;
        auto bytes = platform::AppleEventWire::bytesOfSealedFile(replyFile.get());
        return bytes ? AppleEvent::received(ae::kCoreEventClass, ae::kAEAnswer, *bytes)
                     : platform::OSFailure{status::errAECorruptData};
    };

    // Correct bytes, but in a file the sender could still change.
    const auto flattened = AppleEventDescriptor::record().flatten();
    // Without MFD_ALLOW_SEALING no seal against writing can ever be added to this file, so its
    // content stays changeable.
    const int unsealed = ::memfd_create("unsealed", MFD_CLOEXEC);
    ASSERT_EQ(::write(unsealed, flattened.data(), flattened.size()), static_cast<ssize_t>(flattened.size()));
    auto reply = deliver(unsealed);
    ASSERT_TRUE(reply);
    // The refusal arrives as an error number in a proper reply; a bus error would have made
    // callMethod throw instead.
    EXPECT_EQ(reply->errorNumber(), status::errAECorruptData);

    // Sealed, but not a record.
    const auto notARecord = AppleEventDescriptor::fromInt32(3).flatten();
    reply = deliver(platform::AppleEventWire::sealedFileWithBytes(notARecord));
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->errorNumber(), status::errAECorruptData);
}

TEST(AppleEventReceiverTest, OnlyOneProcessOwnsAName)
{
    Peer first([](const AppleEvent&, AppleEvent&) {});
    ASSERT_TRUE(first);
    const auto second = AppleEventReceiver::claim(kBusName, [](const AppleEvent&, AppleEvent&) {});
    ASSERT_FALSE(second);
    EXPECT_EQ(second.failure().path, kBusName);
    EXPECT_FALSE(second.failure().text().empty());
}

} // namespace
