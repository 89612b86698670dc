/*
 * Walks the accessibility tree of one process over D-Bus and returns its showing nodes as a flat
 * list, parents before their children. The address of the accessibility bus is asked of the
 * session bus, then a separate thread opens a connection there, polls the registry until the
 * process turns up and descends from its root. The calls on that thread block, while the caller
 * keeps its event loop running: when a process reads itself, its main thread has to be free to
 * answer. The result is handed over only after the thread has been joined.
 */
#include "AtSpiTree.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QTest>

#include <atomic>
#include <thread>

namespace uitest {

namespace {

constexpr const char* kAccessible = "org.a11y.atspi.Accessible";
// A bit position, not a mask: showing() tests 1u << 25.
constexpr unsigned kStateShowing = 25;
// Deep enough for the window's widgets; a guard against a cycle in a broken tree.
constexpr int kMaxDepth = 40;

// A child can belong to another bus name than its parent, so an object path means nothing without
// the service it goes with.
struct Reference {
    QString service;
    QString path;
};

// Asks blocking questions over one connection and keeps no other state, so its methods can be
// called in any order. It must not run on the thread that has to answer.
class Reader {
public:
    explicit Reader(const QDBusConnection& bus) : m_bus(bus) {}

    QDBusMessage call(const Reference& object, const char* interface, const char* method,
                      const QVariantList& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(object.service, object.path, interface, method);
        message.setArguments(arguments);
        // Holds the calling thread for up to five seconds. A time-out comes back as an error
        // message in place of a reply, not as an exception.
        return m_bus.call(message, QDBus::Block, 5000);
    }

    QString property(const Reference& object, const char* name) const
    {
        // Properties.Get wraps its result in a D-Bus variant, so the value is unwrapped twice:
        // first to QDBusVariant, then to the QVariant inside.
        const QDBusMessage reply = call(object, "org.freedesktop.DBus.Properties", "Get", {kAccessible, name});
        return reply.arguments().isEmpty() ? QString()
                                           : reply.arguments().first().value<QDBusVariant>().variant().toString();
    }

    std::vector<Reference> children(const Reference& object) const
    {
        std::vector<Reference> found;
        const QDBusMessage reply = call(object, kAccessible, "GetChildren");
        if (reply.arguments().isEmpty())
            return found;
        // The reply is an array of structures, each a bus name and an object path, and is unpacked
        // by hand. Fields must be read in that order, and each begin needs its matching end.
        const auto list = reply.arguments().first().value<QDBusArgument>();
        list.beginArray();
        while (!list.atEnd()) {
            QString service;
            QDBusObjectPath path;
            list.beginStructure();
            list >> service >> path;
            list.endStructure();
            found.push_back({service, path.path()});
        }
        list.endArray();
        return found;
    }

    QStringList columnDescriptions(const Reference& object) const
    {
        QStringList columns;
        const QDBusMessage reply =
            call(object, "org.freedesktop.DBus.Properties", "Get", {"org.a11y.atspi.Table", "NColumns"});
        const int count =
            reply.arguments().isEmpty() ? 0 : reply.arguments().first().value<QDBusVariant>().variant().toInt();
        // One round trip for each column; a count of zero asks nothing and leaves the list empty.
        for (int column = 0; column < count; ++column)
            columns << call(object, "org.a11y.atspi.Table", "GetColumnDescription", {column})
                           .arguments()
                           .value(0)
                           .toString();
        return columns;
    }

    bool showing(const Reference& object) const
    {
        const QDBusMessage reply = call(object, kAccessible, "GetState");
        if (reply.arguments().isEmpty())
            return false;
        const auto words = reply.arguments().first().value<QDBusArgument>();
        QList<uint> states;
        words >> states;
        // The states come as 32-bit words with the lowest bits first. Bit 25 lies in the first
        // word, so the second is not needed; no words at all counts as not showing.
        return !states.isEmpty() && (states.first() & (1u << kStateShowing));
    }

    // Goes depth first. The path is taken by value so that sibling branches do not see each
    // other's additions, while nodes is shared by the whole walk. A node that is not showing ends
    // its branch, so nothing below it is asked about. Path lengths 0 to 40 are visited, which
    // stops a cycle after 41 levels.
    void walk(const Reference& object, QStringList path, std::vector<AtSpiNode>& nodes) const
    {
        // The application itself is never showing; its windows are.
        if (path.size() > kMaxDepth || (!path.isEmpty() && !showing(object)))
            return;
        const QDBusMessage role = call(object, kAccessible, "GetRoleName");
        AtSpiNode node{
            role.arguments().value(0).toString(), property(object, "Name"), property(object, "Description"), path, {}};
        // Other roles, "tree table" among them, keep an empty column list.
        if (node.role == "table")
            node.columns = columnDescriptions(object);
        // Extended only after the node has taken its copy, so a node's path holds its ancestors
        // and not itself. A nameless ancestor stands there by its role: a button in an unnamed
        // panel under Main gets Main, panel.
        path.append(node.name.isEmpty() ? node.role : node.name);
        nodes.push_back(node);
        for (const Reference& child : children(object))
            walk(child, path, nodes);
    }

    // The registry lists applications by bus name only, so the bus itself is asked which process
    // owns each name. Gives nullopt while the process has not registered, which lets the caller
    // try again.
    std::optional<Reference> application(qint64 pid) const
    {
        const Reference registry{"org.a11y.atspi.Registry", "/org/a11y/atspi/accessible/root"};
        for (const Reference& app : children(registry)) {
            const QDBusMessage owner =
                m_bus.call(QDBusMessage::createMethodCall("org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                          "org.freedesktop.DBus", "GetConnectionUnixProcessID")
                           << app.service);
            if (!owner.arguments().isEmpty() && owner.arguments().first().toLongLong() == pid)
                return app;
        }
        return std::nullopt;
    }

private:
    QDBusConnection m_bus;
};

QString accessibilityBusAddress()
{
    const QDBusMessage reply = QDBusConnection::sessionBus().call(
        QDBusMessage::createMethodCall("org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus", "GetAddress"), QDBus::Block,
        10000);
    return reply.arguments().value(0).toString();
}

std::vector<AtSpiNode> readOnThisThread(const QString& address, qint64 pid, int timeoutMs)
{
    // A connection of its own for each reading: a name once disconnected is not connected again.
    static std::atomic<int> readings = 0;
    const QString name = QStringLiteral("atspi-reader-%1").arg(++readings);
    std::vector<AtSpiNode> nodes;
    {
        // The inner scope ends the connection object and the reader before the name is
        // disconnected; Qt keeps a connection open while objects still refer to it.
        const QDBusConnection bus = QDBusConnection::connectToBus(address, name);
        const Reader reader(bus);
        const QDeadlineTimer deadline(timeoutMs);
        std::optional<Reference> app;
        // Looks at least once, even with a time limit of zero, then about every 100 ms. The
        // deadline bounds this search only, not the walk that follows.
        while (!(app = reader.application(pid)) && !deadline.hasExpired())
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (app)
            reader.walk(*app, {}, nodes);
    }
    QDBusConnection::disconnectFromBus(name);
    return nodes;
}

} // namespace

std::vector<AtSpiNode> readAccessibleTree(qint64 pid, int timeoutMs)
{
    const QString address = accessibilityBusAddress();
    if (address.isEmpty())
        return {};
    std::vector<AtSpiNode> nodes;
    std::atomic<bool> done = false;
    // Captures locals by reference, so this function may not return before the join.
    std::thread reader([&] {
        nodes = readOnThisThread(address, pid, timeoutMs);
        done = true;
    });
    // The application answers from its event loop.
    (void)QTest::qWaitFor([&] { return done.load(); }, timeoutMs * 4);
    // Needed even when the wait above has run out, since the thread still writes to nodes. Reading
    // nodes after the join also needs no lock. With the default limit of 20000 ms, the event loop
    // runs for at most about 80000 ms before this point.
    reader.join();
    return nodes;
}

} // namespace uitest
