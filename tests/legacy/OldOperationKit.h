#ifndef OLDOPERATIONKIT_H
#define OLDOPERATIONKIT_H

// The operations a user or a timer starts on an old page, for the suites that
// drive each of them through a device that answers wrong.

#include "OldModelTable.h"
#include "OldSweepKit.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldSeroPage.h"
#include "legacy/embedded/OldEmbeddedPage.h"
#include "legacy/embedded/WmOrqHopr.h"
#include "legacy/embedded/WmOrqSeroLw.h"

namespace OldSweep {

inline const OldModel &modelNamed(const char *name)
{
    for (const OldModel &m : models()) {
        if (qstrcmp(m.page.model, name) == 0)
            return m;
    }
    qFatal("no model %s", name);
    return models().first();
}

// An identity block of a ZENTA_r20 with a LoRaWAN module, which no other reply carries.
inline QByteArray zentaIdentity()
{
    return with(blank(5), {{2, 0x01}, {3, 0x23}, {4, 0x45}, {5, 0x67}, {6, 0x89}, {7, 0xAB}, {8, 0xCD}, {9, 0xEF},
                           {10, 0x32}, {11, 0x10}, {12, 0x01}, {20, 0x01}, {24, 0x01}});
}

inline void answerRight(OldGenHidDevice *device)
{
    device->setReplyDelay(0);
    device->setReplyDelays({});
    device->repeatReplyReport(-1);
    device->setReplyReports(-1);
    device->setSilent(false);
    device->holdReplyUntilLookedPast(0, 0);
    for (quint8 command = OldHidFrame::WriteConfiguration; command <= OldHidFrame::ReadIdentity; ++command) {
        device->setReplyReportsFor(command, -1);
        device->repeatReplyReportFor(command, -1);
        device->setAcknowledge(command, 0);
    }
}

// One operation a user or a timer of the page starts.
struct Operation
{
    QString label;
    std::function<void()> start;
    // A timer's: the tick after a reply that came wrong may skip its request.
    bool periodic = false;
    // The command whose acknowledge tells the operation's result; 0: none.
    quint8 acknowledged = 0;
};

// The first button of `page` whose name starts with `prefix` (a form names a page's
// buttons after the page).
inline QAbstractButton *buttonStarting(QWidget *page, const char *prefix)
{
    for (QAbstractButton *b : page->findChildren<QAbstractButton *>()) {
        if (b->objectName().startsWith(QLatin1String(prefix)))
            return b;
    }
    return nullptr;
}

// The embedded page attached to the window's device, if any.
inline OldEmbeddedPage *attachedEmbedded(QWidget *window)
{
    for (OldEmbeddedPage *embedded : window->findChildren<OldEmbeddedPage *>()) {
        if (embedded->isAttached())
            return embedded;
    }
    return nullptr;
}

// Each case starts with the bus's counters at zero and its opens succeeding.
inline void freshBus()
{
    FakeHidBus::resetCounters();
    FakeHidBus::setOpenFails(false);
}

// Once a case ends: what the window left to do runs, and no handle stays open.
inline void noHandleLeft()
{
    QTest::qWait(20);
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

// The operations of the page shown: the write, a counter reset (it carries the
// clock), a factory restore, the measurement and the information read; with
// `reads`, also the configuration read again and the bridge's information.
inline QList<Operation> operationsOf(Run &run, const Page &page, bool reads = false)
{
    QList<Operation> out;
    out << Operation{QStringLiteral("write"), [&run] { run.write(); }, false, OldHidFrame::WriteConfiguration};
    const auto click = [](QAbstractButton *button) {
        return [button] {
            button->setEnabled(true);
            button->click();
        };
    };
    if (QAbstractButton *reset = buttonStarting(run.page(), "pushButton_RAZ"))
        out << Operation{QStringLiteral("counter reset with the clock"), click(reset), false, OldHidFrame::ResetCounters};
    if (QAbstractButton *restore = buttonStarting(run.page(), "pushButton_DefaultConfiguration"))
        out << Operation{QStringLiteral("restore"), click(restore), false, OldHidFrame::RestoreDefaults};
    MainWindowOld *window = run.window();
    if (window->pageCycle()->measurementTimer()) {
        out << Operation{QStringLiteral("measurement"), [window] {
                             if (QTimer *timer = window->pageCycle()->measurementTimer())
                                 QMetaObject::invokeMethod(timer, "timeout");
                         },
                         true};
    }
    if (QLatin1String(page.model) == QLatin1String("ORQ_SERO_r00"))
        out << Operation{QStringLiteral("information"),
                         [window] { window->findChild<OldSeroPage *>()->readInformation(); }, true};
    if (QLatin1String(page.model) == QLatin1String("ORQ_HOPR_r00"))
        out << Operation{QStringLiteral("information"), [window] { window->findChild<WmOrqHopr *>()->Update(); },
                         true};
    if (!reads)
        return out;
    if (QLatin1String(page.model) == QLatin1String("ORQ_SEROLW_r00"))
        out << Operation{QStringLiteral("information"), [window] { window->findChild<WmOrqSeroLw *>()->getInfo(); },
                         true};
    out << Operation{QStringLiteral("configuration read"), [window] {
                         if (OldEmbeddedPage *embedded = attachedEmbedded(window))
                             embedded->readConfiguration();
                         else
                             window->pageCycle()->readConfiguration();
                     }};
    return out;
}

// The first request from `from` on that is not a whole request of the page's own
// reads, which carry their command alone; -1 when there is none.
inline int firstNotRead(const OldGenHidDevice &device, int from)
{
    const QList<QByteArray> &requests = device.requests();
    for (int i = from; i < requests.size(); ++i) {
        const QByteArray &request = requests.at(i);
        const quint8 command = quint8(request.at(1));
        const bool read = command == OldHidFrame::ReadConfiguration || command == OldHidFrame::ReadMeasurement
                          || command == OldHidFrame::ReadIdentity;
        if (!read || request.mid(2).count('\0') != request.size() - 2)
            return i;
    }
    return -1;
}

// The requests the device made up from `from` on, the device having restarted
// without the part it held of a cut request: only whole requests of the page's own
// reads. Empty when so.
inline QString onlyReadsSince(const OldGenHidDevice &device, int from)
{
    const int other = firstNotRead(device, from);
    if (other < 0)
        return QString();
    return QStringLiteral("request %1 on the new connection: %2").arg(other - from).arg(hex(device.requests().at(other)));
}

// The requests the device made up from `from` on: first the cut one, exactly as the
// window built it, then only whole requests of the page's own reads. Empty when so.
inline QString madeUpSince(const OldGenHidDevice &device, int from, const QByteArray &wanted)
{
    const QList<QByteArray> &requests = device.requests();
    if (requests.size() <= from)
        return QStringLiteral("the cut request was never completed");
    if (requests.at(from) != wanted)
        return QStringLiteral("the cut request was completed as %1, built as %2").arg(hex(requests.at(from)), hex(wanted));
    const int other = firstNotRead(device, from + 1);
    if (other < 0)
        return QString();
    return QStringLiteral("request %1 after it: %2").arg(other - from).arg(hex(requests.at(other)));
}

} // namespace OldSweep

#endif
