#include <QtTest>

#include "OldSweepKit.h"

using namespace OldSweep;

// What a page writes after an earlier exchange: an accepted write from another
// tab, or a read that failed after another device's.
class TestOldLaterWrites : public QObject
{
    Q_OBJECT
private slots:
    void backFromAnotherTab_data();
    void backFromAnotherTab();
    void failedReadAfterAnother_data();
    void failedReadAfterAnother();
};

namespace {

struct Model
{
    const char *model;
    quint16 productId;
    int reports;
    const char *stackPage;
    const char *suffix;
    const char *tabs;
};

const Model Pulsx{"PULSX_PS_r20", 0x390, 3, "page_PULSX_PS_r20", "_PULSX_PS_r20", "tabWidget_PULSX_PS_r20"};
const Model Pulsio{"ORQ_PULSIO_LoRa", 0x344, 3, "page_ORQ_PULSIO_LoRa", "_ORQ_PULSIO_LoRa",
                   "tabWidget_ORQ_PULSIO_LoRa"};
const Model Pulsa868{"PULSA2_868_r_10", 0x372, 4, "page_PULSA2_868_r_10", "_PULSA2_868_r_10",
                     "tabWidget_PULSA2_868_r_10"};
const Model Zenta868{"ZENTA_868", 0x27C, 4, "page_ORQ_ZENTA_868", "_ZENTA_868", "tabWidget_ZENTA_868"};
const Model Pyra868{"PYRA_868", 0x2AE, 4, "page_ORQ_PYRA_868", "_PYRA_868", "tabWidget_PYRA_868"};

struct Names
{
    QByteArray write;
    QByteArray result;
};

Page pageOf(const Model &m, Names &names)
{
    names.write = QByteArray("pushButton_Configurer") + m.suffix;
    names.result = QByteArray("label_Resultat_configurer") + m.suffix;
    return Page{m.model, m.productId, m.reports, m.stackPage, names.write.constData(), names.result.constData(),
                commandAndClock()};
}

// A slave of the digital input/output and PULSA2_868 pages, with a valid
// meter-reading period for a write from the master tab.
QByteArray slave(int reports, int rateCode, int channel)
{
    return with(blank(reports), {{10, 0}, {12, 10}, {13, 1}, {14, channel & 0xFF}, {15, channel >> 8}, {16, rateCode},
                                 {18, 1}});
}

// A master of the temperature 868 pages: statement period 01:10.
QByteArray master868(int reports)
{
    return with(blank(reports), {{10, 1}, {21, 10}, {22, 1}, {24, 10}, {25, 2}, {26, 4}, {27, 1}, {28, 1}});
}

} // namespace

Q_DECLARE_METATYPE(Model)

void TestOldLaterWrites::backFromAnotherTab_data()
{
    QTest::addColumn<Model>("model");
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("otherTab");
    QTest::addColumn<int>("at");
    // What the page shows there once back on the tab read.
    QTest::addColumn<QByteArray>("shown");
    const QByteArray io = slave(3, 4, 522);
    const QByteArray lora = slave(3, 4, 10);
    for (const auto &m : {std::make_pair(Pulsx, io), std::make_pair(Pulsio, lora)}) {
        const QByteArray name(m.first.model);
        QTest::newRow(name + ", slave modem 250") << m.first << with(m.second, {{18, 250}}) << 1 << 18 << QByteArray("\xF0", 1);
        QTest::newRow(name + ", slave time-out 20") << m.first << with(m.second, {{19, 20}}) << 1 << 19 << QByteArray("\x0A", 1);
        QTest::newRow(name + ", mirror remote 12 hidden") << m.first << with(m.second, {{10, 2}, {17, 12}}) << 1 << 17
                                                          << QByteArray("\x00", 1);
        QTest::newRow(name + ", master period 02:35") << m.first << with(m.second, {{10, 1}, {12, 35}, {13, 2}}) << 0
                                                      << 12 << QByteArray("\x1E", 1);
    }
    QTest::newRow("PULSX_PS_r20, slave channel 600") << Pulsx << with(io, {{14, 600 & 0xFF}, {15, 600 >> 8}}) << 1 << 14
                                                     << QByteArray("\x2F\x02", 2);
    QTest::newRow("PULSA2_868_r_10, slave modem 250") << Pulsa868 << with(slave(4, 4, 522), {{18, 250}}) << 1 << 18
                                                      << QByteArray("\xF0", 1);
    QTest::newRow("ZENTA_868, master modem 250") << Zenta868 << with(master868(4), {{28, 250}}) << 0 << 28
                                                 << QByteArray("\xF0", 1);
    QTest::newRow("PYRA_868, master modem 250") << Pyra868 << with(master868(4), {{28, 250}}) << 0 << 28
                                                << QByteArray("\xF0", 1);
}

// Read, a write from another tab ("OK"), back to the tab read, a write again:
// the device took the other tab's bytes, so the tab read writes what it shows.
void TestOldLaterWrites::backFromAnotherTab()
{
    QFETCH(Model, model);
    QFETCH(QByteArray, image);
    QFETCH(int, otherTab);
    QFETCH(int, at);
    QFETCH(QByteArray, shown);
    Names names;
    const Page page = pageOf(model, names);
    Run run(page);
    QVERIFY(run.plug(Image{QStringLiteral("read"), image}));
    auto *tabs = run.find<QTabWidget>(QLatin1String(model.tabs));
    const int readTab = tabs->currentIndex();
    QVERIFY(readTab != otherTab);
    clickTab(tabs, otherTab);
    QCOMPARE(tabs->currentIndex(), otherTab);
    const QByteArray first = run.write();
    QVERIFY(!first.isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
    clickTab(tabs, readTab);
    const QByteArray second = run.write();
    QVERIFY(!second.isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hex(second.mid(at, shown.size())), hex(shown));
}

void TestOldLaterWrites::failedReadAfterAnother_data()
{
    QTest::addColumn<Model>("model");
    QTest::addColumn<QByteArray>("first");
    // Slave A: channel 530 at code 5, modem address 34, time-out 7.
    QTest::newRow("PULSX_PS_r20") << Pulsx << with(slave(3, 5, 530), {{18, 34}, {19, 7}});
    QTest::newRow("ORQ_PULSIO_LoRa") << Pulsio << with(slave(3, 5, 20), {{18, 34}, {19, 7}});
    QTest::newRow("PULSA2_868_r_10") << Pulsa868 << with(slave(4, 5, 530), {{18, 34}});
    QTest::newRow("ZENTA_868") << Zenta868 << with(master868(4), {{28, 34}});
    QTest::newRow("PYRA_868") << Pyra868 << with(master868(4), {{28, 34}});
}

// Device A read, then device B whose read gets no answer: nothing of A reaches
// B, and the page says why it writes nothing.
void TestOldLaterWrites::failedReadAfterAnother()
{
    QFETCH(Model, model);
    QFETCH(QByteArray, first);
    Names names;
    const Page page = pageOf(model, names);
    Run run(page);
    QVERIFY(run.plug(Image{QStringLiteral("A"), first}));
    QVERIFY(run.plug(Image{QStringLiteral("B"), blank(model.reports)},
                     [](OldGenHidDevice *d) { d->setSilentFor(OldHidFrame::ReadConfiguration); }));
    QVERIFY(!run.window()->statusBar()->currentMessage().isEmpty());
    const QByteArray sent = run.write();
    QCOMPARE(hex(sent), QString());
    QVERIFY(run.result() != QLatin1String("OK"));
    QCOMPARE(run.boxes().count(), 1);
    QVERIFY(run.boxes().last().text.contains(QLatin1String("could not be read")));
}

QTEST_MAIN(TestOldLaterWrites)
#include "tst_oldlaterwrites.moc"
