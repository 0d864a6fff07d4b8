/*
 * Runs a page cycle through configuration reads, measurement ticks, progress steps and writes,
 * with widgets the fixture builds itself and a simulated device that can be told to fail. init()
 * makes a new window and its widgets, attach() plugs the device and lets the window detect it, and
 * testPage() ties widgets and callbacks together for enable(). The callbacks record what the cycle
 * hands them, and each test compares these records, the widgets and the device's request log with
 * what it expects. attach() has to come before enable(), because the callbacks take the image size
 * from the device.
 */
#include <QtTest>

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>

#include "OldTestKit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/OldGenHidDevice.h"

// The life of an old-generation page (set-up, configuration read, measurement,
// progress, write) on a page of real widgets, against a device on the fake HID bus.
class TestOldPageCycle : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void enableReadsAndShowsThePage();
    void failedConfigurationRead_data();
    void failedConfigurationRead();
    void disableAndEnableAgain();
    void measurement_data();
    void measurement();
    void firstMeasurementTick();
    void write_data();
    void write();
    void clockBlock_data();
    void clockBlock();
    void invalidWriteSendsNothing();
    void progress_data();
    void progress();
    void fillCombo_data();
    void fillCombo();

private:
    OldPageCycle::Page testPage();
    void attach(int reports = 3);

    MainWindowOld *window = nullptr;
    OldGenHidDevice *device = nullptr;
    // Length of the device's request log at the end of attach(). Subtracting it from a later
    // length leaves the requests caused by enabling the test page.
    int ownRequests = 0;
    // Borrowed from the window in init(), so cleanup() deletes the window alone.
    OldPageCycle *cycle = nullptr;
    // The page's widgets.
    QFrame *parameters = nullptr;
    QFrame *configure = nullptr;
    QComboBox *combo = nullptr;
    QProgressBar *bar = nullptr;
    QPushButton *button = nullptr;
    QLabel *result = nullptr;
    // What the page was handed.
    QList<QByteArray> decoded;
    QList<QByteArray> measured;
    int setUps = 0;
    // What the encode callback returns. Empty lets the write go out; any other text stops it and
    // is shown in the warning box.
    QString refusal;
};

// Four entries on purpose: the decode callback keeps two bits of the image as the index, which
// then cannot run past the list.
static const QStringList SetUpItems{QStringLiteral("--"), QStringLiteral("15 minutes"),
                                    QStringLiteral("30 minutes"), QStringLiteral("1 heure")};

// A whole image whose bytes all differ, so misplaced copies show.
static QByteArray pattern(int size, quint8 seed)
{
    QByteArray out(size, '\0');
    // Seed 0x40 puts 0x4A at byte 10. The values stay distinct up to 256 bytes, after which the
    // conversion to char starts to repeat them.
    for (int i = 0; i < size; ++i)
        out[i] = char(seed + i);
    return out;
}

void TestOldPageCycle::init()
{
    FakeHidBus::resetCounters();
    window = newQuickOldWindow();
    cycle = window->pageCycle();
    QWidget *page = formWidget(window, "page_ORQ_PYRA");
    // The frames are children of the form page and the other widgets children of the frames, so
    // deleting the window deletes them all.
    parameters = new QFrame(page);
    combo = new QComboBox(parameters);
    configure = new QFrame(page);
    bar = new QProgressBar(configure);
    button = new QPushButton(configure);
    result = new QLabel(configure);
    decoded.clear();
    measured.clear();
    setUps = 0;
    refusal.clear();
}

// The fillCombo() rows plug no device, and deleting the null pointer then does nothing. The handle
// count comes last: a window that kept a handle open would fail the row that caused it.
void TestOldPageCycle::cleanup()
{
    delete window;
    window = nullptr;
    delete device;
    device = nullptr;
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

OldPageCycle::Page TestOldPageCycle::testPage()
{
    OldPageCycle::Page page;
    page.page = formWidget(window, "page_ORQ_PYRA");
    // Follows the attached device, so that both sides agree on the image length; 3 matches the
    // default of attach().
    page.reports = device ? device->reports() : 3;
    page.frames = {parameters, configure};
    page.progressBar = bar;
    page.writeButton = button;
    page.resultLabel = result;
    // Leaves the button disabled, so a button found enabled later was enabled by the cycle after a
    // measurement.
    page.setUp = [this] {
        ++setUps;
        OldPageCycle::fillCombo(combo, SetUpItems);
        button->setEnabled(false);
    };
    page.decode = [this](const quint8 *image) {
        decoded << QByteArray(reinterpret_cast<const char *>(image), device->imageSize());
        // The mask turns byte 10 into one of the four indices: 0x02 selects "30 minutes".
        combo->setCurrentIndex(image[10] & 3);
    };
    page.showMeasurement = [this](const quint8 *image) {
        measured << QByteArray(reinterpret_cast<const char *>(image), device->imageSize());
    };
    page.encode = [this](quint8 *image) {
        image[10] = quint8(combo->currentIndex());
        // A fixed mark beside the combo's index. Finding it in the request shows that the image
        // filled here is the one sent.
        image[11] = 0xA5;
        return refusal;
    };
    return page;
}

// A device the window's detection has latched. Its own page has read it once;
// the requests counted here are the test page's.
void TestOldPageCycle::attach(int reports)
{
    // The device must be on the bus before Connexion() runs, since that call does the detection.
    // The log length is taken after it, to leave out the window's own read.
    device = new OldGenHidDevice(0x0244, reports);
    window->Connexion();
    QVERIFY(window->isConnected());
    ownRequests = device->requests().size();
}

void TestOldPageCycle::enableReadsAndShowsThePage()
{
    attach();
    QByteArray configuration = pattern(device->imageSize(), 0x40);
    configuration[10] = 0x02;
    device->setConfiguration(configuration);
    // Bytes an earlier exchange left in the request image.
    memset(window->transmitImage(), 0xEE, MainWindowOld::ImageSize);
    // An item from before the set-up. It would still be in the list if the set-up appended its
    // items instead of replacing them.
    combo->addItems({QStringLiteral("stale")});

    cycle->enable(testPage(), true);

    QCOMPARE(setUps, 1);
    QCOMPARE(device->requests().size() - ownRequests, 1);
    // Zero everywhere but at byte 1, so a single 0xEE left from the request image makes the
    // comparison fail.
    QByteArray request(device->imageSize(), '\0');
    request[1] = OldHidFrame::ReadConfiguration;
    QCOMPARE(device->lastRequest(), request);
    QCOMPARE(decoded.size(), 1);
    // Byte 1 of the reply is the acknowledge; the configuration follows.
    QCOMPARE(decoded.first().mid(2), configuration.mid(2));
    QCOMPARE(cycle->configuration().mid(2), configuration.mid(2));
    QCOMPARE(comboItems(combo), SetUpItems);
    QCOMPARE(combo->currentIndex(), 2);
    QVERIFY(parameters->isVisibleTo(window));
    QVERIFY(configure->isVisibleTo(window));
    QVERIFY(formWidget<QLabel>(window, "label_Logo")->isVisibleTo(window));
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(), formWidget(window, "page_ORQ_PYRA"));
    QCOMPARE(result->text(), QString());
    QCOMPARE(window->statusBar()->currentMessage(), QString());
    // The measurement runs every 2 s; the progress timer waits for a write.
    QVERIFY(cycle->measurementTimer() && cycle->measurementTimer()->isActive());
    QCOMPARE(cycle->measurementTimer()->interval(), OldPageCycle::MeasurementIntervalMs);
    QVERIFY(cycle->progressTimer() && !cycle->progressTimer()->isActive());
    // Still as the set-up left it: a configuration read does not enable the button, the first
    // measurement does.
    QVERIFY(!button->isEnabled());
}

void TestOldPageCycle::failedConfigurationRead_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("silent device") << 0;
    QTest::newRow("one report of three") << 1;
    QTest::newRow("short last report") << 2;
    QTest::newRow("write fails") << 3;
}

void TestOldPageCycle::failedConfigurationRead()
{
    QFETCH(int, fault);
    attach();
    device->setConfiguration(pattern(device->imageSize(), 0x40));
    // What an earlier exchange left in the receive image must not pass for this device's.
    memset(window->receiveImage(), 0x03, MainWindowOld::ImageSize);
    // Each fault stops the exchange at another point: no answer at all, one report where three are
    // due, a last report of 5 bytes instead of 8, or a failing write.
    switch (fault) {
    case 0:
        device->setSilent(true);
        break;
    case 1:
        device->setReplyReports(1);
        break;
    case 2:
        device->setReplyReportSizes({8, 8, 5});
        break;
    default:
        device->failWritesAfter(1);
        break;
    }
    // enable() returns once the read has ended, so the clock covers the whole exchange. The limit
    // is the two quick time-outs plus 2 s of slack.
    QElapsedTimer clock;
    clock.start();
    cycle->enable(testPage(), true);
    // The read ends at its time-out at the latest.
    QVERIFY(clock.elapsed() < QuickWriteTimeoutMs + QuickReadTimeoutMs + 2000);

    // An incomplete image reaches neither the decode callback nor configuration(), so no part of
    // it can be taken for the device's.
    QVERIFY(decoded.isEmpty());
    QVERIFY(cycle->configuration().isEmpty());
    // The set-up's values stay, the failure is told, the page is usable.
    QCOMPARE(comboItems(combo), SetUpItems);
    QCOMPARE(combo->currentIndex(), 0);
    QVERIFY(!window->statusBar()->currentMessage().isEmpty());
    QVERIFY(parameters->isVisibleTo(window));
    QCOMPARE(formWidget<QStackedWidget>(window, "stackedWidget")->currentWidget(), formWidget(window, "page_ORQ_PYRA"));
    QVERIFY(cycle->measurementTimer()->isActive());

    // Losing the device clears the message with the page.
    device->unplug();
    window->Connexion();
    QCOMPARE(window->statusBar()->currentMessage(), QString());
}

void TestOldPageCycle::disableAndEnableAgain()
{
    attach();
    cycle->enable(testPage(), true);
    // Guarded pointers turn null when the timers are deleted. The cycle must forget its timers at
    // once, while their deletion may wait for the event loop, hence the retrying check below.
    QPointer<QTimer> progress = cycle->progressTimer();
    QPointer<QTimer> measurement = cycle->measurementTimer();
    combo->setCurrentIndex(3);

    cycle->enable(testPage(), false);
    QVERIFY(!parameters->isVisibleTo(window));
    QVERIFY(!configure->isVisibleTo(window));
    QVERIFY(!cycle->progressTimer());
    QVERIFY(!cycle->measurementTimer());
    QVERIFY(!measurement || !measurement->isActive());
    QTRY_VERIFY(!progress && !measurement);
    QVERIFY(cycle->configuration().isEmpty());

    cycle->enable(testPage(), true);
    QCOMPARE(setUps, 2);
    // Exactly the set-up's items, no duplicates; fresh timers.
    QCOMPARE(comboItems(combo), SetUpItems);
    QVERIFY(cycle->progressTimer());
    QVERIFY(cycle->measurementTimer() && cycle->measurementTimer()->isActive());
    // One read for each of the two enables; disabling sends nothing.
    QCOMPARE(device->requests().size() - ownRequests, 2);
}

void TestOldPageCycle::measurement_data()
{
    // -1 leaves the device working, 0 silences it, and a positive number is how many reports it
    // answers with.
    QTest::addColumn<int>("fault");
    QTest::addColumn<bool>("shown");
    QTest::newRow("complete") << -1 << true;
    QTest::newRow("silent") << 0 << false;
    QTest::newRow("two reports of three") << 2 << false;
}

void TestOldPageCycle::measurement()
{
    QFETCH(int, fault);
    QFETCH(bool, shown);
    attach();
    cycle->enable(testPage(), true);
    const QByteArray values = pattern(device->imageSize(), 0x70);
    device->setMeasurement(values);
    if (fault == 0)
        device->setSilent(true);
    else if (fault > 0)
        device->setReplyReports(fault);
    memset(window->transmitImage(), 0xEE, MainWindowOld::ImageSize);

    // Called directly, as the timer would, to avoid waiting for the next tick.
    cycle->measure();

    QByteArray request(device->imageSize(), '\0');
    request[1] = OldHidFrame::ReadMeasurement;
    QCOMPARE(device->lastRequest(), request);
    QCOMPARE(measured.size(), shown ? 1 : 0);
    if (shown)
        QCOMPARE(measured.first().mid(2), values.mid(2));
    // Usable again in every case.
    QVERIFY(button->isEnabled());
}

void TestOldPageCycle::firstMeasurementTick()
{
    attach();
    cycle->enable(testPage(), true);
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!button->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(button->isEnabled(), 8000);
    // Qt's default coarse timers may be 5 % off, which is 100 ms of the 2 s interval.
    QVERIFY(clock.elapsed() >= OldPageCycle::MeasurementIntervalMs - 100);
    QCOMPARE(measured.size(), 1);
}

void TestOldPageCycle::write_data()
{
    QTest::addColumn<int>("acknowledge");
    QTest::addColumn<int>("replyReports");
    QTest::addColumn<QString>("text");
    QTest::newRow("accepted") << 0 << -1 << "OK";
    QTest::newRow("refused by the device") << 1 << -1 << "Echec";
    QTest::newRow("no reply") << 0 << 0 << "Echec";
    QTest::newRow("partial reply") << 0 << 2 << "Echec";
}

void TestOldPageCycle::write()
{
    QFETCH(int, acknowledge);
    QFETCH(int, replyReports);
    QFETCH(QString, text);
    attach();
    cycle->enable(testPage(), true);
    // Set after enable(), so the configuration read succeeds in every row and the fault meets only
    // the write.
    device->setAcknowledge(OldHidFrame::WriteConfiguration, quint8(acknowledge));
    device->setReplyReports(replyReports);
    // Slow enough for the progress bar to move during the read.
    device->setReplyInterval(100);
    // A reply that comes whole is not hurried; one that never does is waited for briefly.
    if (replyReports < 0)
        window->setExchangeTimeouts(MainWindowOld::WriteTimeoutMs, MainWindowOld::ReadTimeoutMs);
    combo->setCurrentIndex(3);
    cycle->setClock([] { return QDateTime(QDate(2026, 12, 14), QTime(13, 37, 5)); });
    // The bar is back at 0 when write() returns, so its movement can be seen only by keeping the
    // highest value on the way.
    int highest = 0;
    connect(bar, &QProgressBar::valueChanged, this, [&](int v) { highest = qMax(highest, v); });

    cycle->write();

    QCOMPARE(result->text(), text);
    const QByteArray sent = device->requests().last();
    QCOMPARE(int(quint8(sent.at(1))), int(OldHidFrame::WriteConfiguration));
    // Decimal digits packed two to a byte, in the order year, 0, day, month, hours, weekday,
    // seconds, minutes. Monday 14 December 2026, 13:37:05 gives 26 00 14 12 13 00 05 37.
    QCOMPARE(sent.mid(2, 8), QByteArray("\x26\x00\x14\x12\x13\x00\x05\x37", 8));
    QCOMPARE(int(quint8(sent.at(10))), 3);
    QCOMPARE(int(quint8(sent.at(11))), 0xA5);
    // Nothing else: the image was cleared before the page filled it.
    QCOMPARE(sent.mid(12), QByteArray(device->imageSize() - 12, '\0'));
    QVERIFY(highest > 0);
    QCOMPARE(bar->value(), 0);
    QVERIFY(!cycle->progressTimer()->isActive());
    QVERIFY(cycle->measurementTimer()->isActive());
    // The next measurement tick makes the button usable again.
    QVERIFY(!button->isEnabled());
    cycle->measure();
    QVERIFY(button->isEnabled());
    QVERIFY(!cycle->isBusy());
}

void TestOldPageCycle::clockBlock_data()
{
    QTest::addColumn<QDateTime>("now");
    QTest::addColumn<QByteArray>("bytes");
    // Weekdays count from Monday as 0, so this Thursday is 3 and the Sunday below is 6. The year
    // keeps its last two digits: 2099 gives 0x99 and 2000 gives 0x00.
    QTest::newRow("last second but one of 2099, a Thursday")
        << QDateTime(QDate(2099, 12, 31), QTime(23, 59, 58)) << QByteArray("\x99\x00\x31\x12\x23\x03\x58\x59", 8);
    QTest::newRow("a Sunday") << QDateTime(QDate(2028, 12, 31), QTime(7, 5, 9))
                              << QByteArray("\x28\x00\x31\x12\x07\x06\x09\x05", 8);
    QTest::newRow("a Monday of 2000") << QDateTime(QDate(2000, 1, 3), QTime(0, 0, 0))
                                      << QByteArray("\x00\x00\x03\x01\x00\x00\x00\x00", 8);
}

void TestOldPageCycle::clockBlock()
{
    QFETCH(QDateTime, now);
    QFETCH(QByteArray, bytes);
    attach();
    cycle->enable(testPage(), true);
    cycle->setClock([now] { return now; });
    cycle->write();
    QCOMPARE(device->lastRequest().mid(2, 8), bytes);
    QCOMPARE(result->text(), QStringLiteral("OK"));
}

void TestOldPageCycle::invalidWriteSendsNothing()
{
    attach();
    cycle->enable(testPage(), true);
    const int requests = device->requests().size();
    refusal = QStringLiteral("CONFIGURATION INVALIDE.\n\n\tChamp heure de relevé non configuré.\n");
    QString resultDuringBox;
    bool connectedDuringBox = false;
    ModalHelper modal;
    // Runs while write() is held up by the box. The click on Ok at its end closes the box and lets
    // write() go on.
    modal.answerWith([&](QWidget *box) {
        resultDuringBox = result->text();
        // A measurement tick and a detection tick while the box is up do nothing,
        // even with the device gone meanwhile.
        cycle->measure();
        device->unplug();
        window->Connexion();
        connectedDuringBox = window->isConnected();
        static_cast<QMessageBox *>(box)->button(QMessageBox::Ok)->click();
    });

    cycle->write();

    QCOMPARE(modal.count(), 1);
    QCOMPARE(modal.last().title, QStringLiteral("Configuration invalide"));
    QCOMPARE(modal.last().text, refusal);
    QCOMPARE(modal.last().icon, QMessageBox::Warning);
    QCOMPARE(resultDuringBox, QStringLiteral("Invalide"));
    QCOMPARE(result->text(), QString());
    QCOMPARE(device->requests().size(), requests);
    QVERIFY(measured.isEmpty());
    // The device was already unplugged at that tick, so a window still connected shows that
    // detection was held back. The Connexion() after the box then sees the loss.
    QVERIFY(connectedDuringBox);
    QVERIFY(!cycle->isBusy());
    window->Connexion();
    QVERIFY(!window->isConnected());
}

void TestOldPageCycle::progress_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("start") << 0 << 1;
    QTest::newRow("middle") << 57 << 58;
    QTest::newRow("reaches 100") << 99 << 100;
    QTest::newRow("wraps") << 100 << 0;
}

void TestOldPageCycle::progress()
{
    QFETCH(int, before);
    QFETCH(int, after);
    attach();
    cycle->enable(testPage(), true);
    bar->setValue(before);
    cycle->progress();
    QCOMPARE(bar->value(), after);
}

void TestOldPageCycle::fillCombo_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<int>("currentBefore");
    QTest::newRow("empty") << QStringList() << -1;
    QTest::newRow("the same items") << SetUpItems << 3;
    // The current index 6 lies beyond the four new items, so the list has to shrink and the
    // selection move to 0.
    QTest::newRow("more items") << (SetUpItems + QStringList{"a", "b", "c"}) << 6;
    QTest::newRow("fewer, other items") << QStringList{"x", "y"} << 1;
    // Same number of items, one text different: comparing the counts alone would keep the old
    // list.
    QTest::newRow("one item changed") << QStringList{"--", "--", "30 minutes", "1 heure"} << 1;
}

void TestOldPageCycle::fillCombo()
{
    QFETCH(QStringList, before);
    QFETCH(int, currentBefore);
    QComboBox box;
    box.addItems(before);
    box.setCurrentIndex(currentBefore);
    OldPageCycle::fillCombo(&box, SetUpItems, 10);
    QCOMPARE(comboItems(&box), SetUpItems);
    QCOMPARE(box.currentIndex(), 0);
    QCOMPARE(box.maxCount(), SetUpItems.size());
    QCOMPARE(box.maxVisibleItems(), 10);
}

QTEST_MAIN(TestOldPageCycle)
#include "tst_oldpagecycle.moc"
