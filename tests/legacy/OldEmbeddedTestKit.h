#ifndef OLDEMBEDDEDTESTKIT_H
#define OLDEMBEDDEDTESTKIT_H

#include <QElapsedTimer>
#include <QLabel>
#include <QList>
#include <QPair>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

#include "OldTestKit.h"
#include "legacy/OldHidFrame.h"
#include "legacy/embedded/OldEmbeddedPage.h"
#include "support/OldGenHidDevice.h"

// The cases the suites of the two page widgets that exchange with their device
// themselves share: the same exchanges behind buttons of other names.

inline int byteAt(const QByteArray &image, int at)
{
    return quint8(image.at(at));
}

inline QByteArray with(QByteArray image, const QList<QPair<int, int>> &bytes)
{
    for (const auto &b : bytes)
        image[b.first] = char(b.second);
    return image;
}

struct EmbeddedPageUnderTest
{
    OldEmbeddedPage *page;
    OldGenHidDevice *device;
    int imageBytes;
    const char *writeButton;
    const char *defaultButton;
    const char *resultLabel;

    QString result() const { return formWidget<QLabel>(page, resultLabel)->text(); }
    bool buttonsEnabled() const
    {
        return formWidget<QPushButton>(page, writeButton)->isEnabled()
               && formWidget<QPushButton>(page, defaultButton)->isEnabled();
    }
    // Clicks "Write": the configuration write it sent, empty when none went out.
    QByteArray clickWrite() const
    {
        const int before = device->requests().size();
        formWidget<QPushButton>(page, writeButton)->click();
        for (int i = before; i < device->requests().size(); ++i) {
            if (byteAt(device->requests().at(i), 1) == OldHidFrame::WriteConfiguration)
                return device->requests().at(i);
        }
        return QByteArray();
    }
};

// The page read `configuration`; two writes without an edit send it back whole
// (what a write sent is what the next one keeps).
inline void verifyReadThenWriteChangesNothing(const EmbeddedPageUnderTest &t, const QByteArray &configuration)
{
    for (int round = 0; round < 2; ++round) {
        const QByteArray sent = t.clickWrite();
        QCOMPARE(sent.mid(2).toHex(' '), configuration.mid(2).toHex(' '));
        QCOMPARE(t.device->configuration().mid(2).toHex(' '), configuration.mid(2).toHex(' '));
    }
    QCOMPARE(t.result(), QStringLiteral("OK"));
}

// Every request but a write carries its command and nothing else, however
// many writes went before it.
inline void verifyRequestsCarryOnlyTheirCommand(const EmbeddedPageUnderTest &t, int expectedRequests)
{
    int checked = 0;
    for (const QByteArray &request : t.device->requests()) {
        const int command = byteAt(request, 1);
        if (command == OldHidFrame::WriteConfiguration)
            continue;
        QByteArray expected(t.imageBytes, '\0');
        expected[1] = char(command);
        QCOMPARE(request.toHex(' '), expected.toHex(' '));
        ++checked;
    }
    QCOMPARE(checked, expectedRequests);
    QCOMPARE(t.device->malformedReports(), 0);
}

// `shortReplyReports`: fewer reports than the page's image has.
inline void addWriteOutcomeRows(int shortReplyReports)
{
    QTest::addColumn<int>("acknowledge");
    QTest::addColumn<int>("replyReports");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("result");
    QTest::newRow("accepted") << 0 << -1 << false << "OK";
    QTest::newRow("refused") << 1 << -1 << false << "Echec";
    QTest::newRow("refused with another code") << 0x80 << -1 << false << "Echec";
    QTest::newRow("short acknowledgement") << 0 << shortReplyReports << false << "Echec";
    QTest::newRow("no acknowledgement") << 0 << -1 << true << "Echec";
}

// The write of an attached page, answered as the row says.
inline void verifyWriteOutcome(const EmbeddedPageUnderTest &t)
{
    QFETCH(int, acknowledge);
    QFETCH(int, replyReports);
    QFETCH(bool, silent);
    QFETCH(QString, result);
    t.device->setAcknowledge(OldHidFrame::WriteConfiguration, quint8(acknowledge));
    t.device->setReplyReports(replyReports);
    if (silent)
        t.device->setSilentFor(OldHidFrame::WriteConfiguration);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!t.clickWrite().isEmpty());
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(t.result(), result);
    QVERIFY(t.buttonsEnabled());
    QVERIFY(!t.page->isOperating());
}

// The value a page's box shows: `readValue` as read, `restoredValue` once the
// device's defaults are read.
inline void addRestoreDefaultsRows(int readValue, int restoredValue)
{
    QTest::addColumn<int>("acknowledge");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("value");
    QTest::newRow("restored") << 0 << false << "OK" << restoredValue;
    // A refusal is a failure, and the page keeps what it shows.
    QTest::newRow("refused") << 2 << false << "Echec" << readValue;
    QTest::newRow("no answer") << 0 << true << "Echec" << readValue;
}

// "Default" on an attached page, the device holding `defaults`; a restore is
// followed by the `readRequests` requests of a read.
inline void verifyRestoreDefaults(const EmbeddedPageUnderTest &t, const QByteArray &defaults, const char *spinBox,
                                  int readRequests)
{
    QFETCH(int, acknowledge);
    QFETCH(bool, silent);
    QFETCH(QString, result);
    QFETCH(int, value);
    t.device->setDefaultConfiguration(defaults);
    t.device->setAcknowledge(OldHidFrame::RestoreDefaults, quint8(acknowledge));
    if (silent)
        t.device->setSilentFor(OldHidFrame::RestoreDefaults);
    const int before = t.device->requests().size();
    formWidget<QPushButton>(t.page, t.defaultButton)->click();
    QCOMPARE(byteAt(t.device->requests().at(before), 1), int(OldHidFrame::RestoreDefaults));
    QCOMPARE(t.result(), result);
    QCOMPARE(formWidget<QSpinBox>(t.page, spinBox)->value(), value);
    // Read again only after a restore.
    QCOMPARE(t.device->requests().size() - before, result == QLatin1String("OK") ? 1 + readRequests : 1);
}

#endif
