#include <QtTest>

#include "OldSweepKit.h"
#include "legacy/OldPageCycle.h"
#include "legacy/OldSeroPage.h"
#include "legacy/embedded/WmOrqHopr.h"
#include "support/FakeHidBus.h"
#include "support/TestShard.h"

// The old window against a device whose replies come late past the time-out,
// carry a report twice or are cut, and that is plugged out and in between two
// ticks: on every old page the window shows and writes only what the device
// holds, and says "OK" only for a write the device took as the page sent it.
class TestOldLateReplies : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void faultStep_data();
    void faultStep();
    void lateMeasurementIsNoWriteAnswer();
    void veryLateMeasurementIsNoWriteAnswer_data();
    void veryLateMeasurementIsNoWriteAnswer();
    void lateMeasurementThenWriteAccepted_data();
    void lateMeasurementThenWriteAccepted();
    void lateIdentityIsNoConfiguration();
    void lateRepliesAroundAWrite_data();
    void lateRepliesAroundAWrite();
    void lateRepliesInARow();
    void deviceLeavesWhileAWriteWaits();
    void measurementSkippedWhileAReplyIsOwed();
    void repeaterLateInformationIsNoWriteAnswer();
};

using namespace OldSweep;

namespace {

// Short waits keep the step quick; a late reply comes a fifth past the read's.
constexpr int WriteTimeoutMs = 100;
constexpr int ReadTimeoutMs = 150;
constexpr int LateMs = ReadTimeoutMs * 6 / 5;

QByteArray seroInformation()
{
    QByteArray out = with(blank(5), {{2, 0x78}, {3, 0x56}, {4, 0x34}, {5, 0x12}});
    out.replace(7, 3, "2.5");
    return out;
}

QByteArray analogImage(int flags, int inputs)
{
    return with(blank(5), {{10, flags}, {11, inputs}, {12, 0x00}, {13, 0x10}, {14, 0x00}, {15, 0x30}, {16, 0x00},
                           {17, 0x08}, {18, 0x30}, {19, 0x12}, {20, 0x10}, {21, 0x18}, {22, 30}, {23, 2}, {24, 5},
                           {25, 0}, {26, 0}, {27, 0}, {28, 0xE8}, {29, 0x03}, {30, 'b'}, {31, 'a'}, {32, 'r'}});
}

QByteArray digitalIoImage(int channel)
{
    return with(blank(3), {{10, 1}, {11, 0x5D}, {12, 30}, {13, 2}, {14, channel & 0xFF}, {15, channel >> 8}, {16, 3},
                           {17, 12}, {18, 34}, {19, 5}});
}

// A page and two configurations its device may hold, both written back as read.
struct OldModel
{
    Page page;
    Image first;
    Image second;
};

Page pageOf(const char *model, quint16 productId, int reports, const char *stackPage, const char *button,
            const char *result)
{
    return Page{model, productId, reports, stackPage, button, result, {}};
}

const QList<OldModel> &models()
{
    static const QList<OldModel> table = [] {
        QList<OldModel> out;
        const QByteArray pyra = with(blank(3), {{10, 0x71}, {11, 0x00}, {12, 0x05}, {13, 0x00}, {14, 0x0F}, {15, 0x00},
                                                {16, 0x08}, {17, 0x30}, {18, 0x12}, {19, 0x10}, {20, 0x18}, {21, 30},
                                                {22, 2}, {23, 16}});
        out << OldModel{pageOf("PYRA", 0x244, 3, "page_ORQ_PYRA", "pushButton_Configurer_PYRA",
                               "label_Resultat_configurer_PYRA"),
                        {"threshold", pyra}, {"periodic", with(pyra, {{10, 0x8A}})}};
        const QByteArray pyraR20 = with(pyra, {{10, 0xF2}, {23, 4}});
        out << OldModel{pageOf("PYRA_r20", 0x314, 3, "page_ORQ_PYRA_r20", "pushButton_Configurer_PYRA_r20",
                               "label_Resultat_configurer_PYRA_r20"),
                        {"threshold", pyraR20}, {"periodic", with(pyraR20, {{10, 0x09}})}};
        const QByteArray pyra868 = with(blank(4), {{10, 1}, {21, 30}, {22, 2}, {23, 4}, {24, 0x0B}, {25, 0x02}, {26, 3},
                                                   {27, 12}, {28, 34}});
        out << OldModel{pageOf("PYRA_868", 0x2AE, 4, "page_ORQ_PYRA_868", "pushButton_Configurer_PYRA_868",
                               "label_Resultat_configurer_PYRA_868"),
                        {"master", pyra868}, {"slave", blank(4)}};
        const QByteArray pyra2d = with(blank(5), {{10, 0x71}, {11, 0xA0}, {12, 0x00}, {13, 0xE0}, {14, 0x01}, {15, 0x60},
                                                  {16, 0xFF}, {17, 0x40}, {18, 0x01}, {19, 0x00}, {20, 0x08}, {21, 0x30},
                                                  {22, 0x12}, {23, 0x10}, {24, 0x18}, {25, 0}, {26, 2}, {27, 3},
                                                  {28, 0xFD}, {29, 0x40}});
        out << OldModel{pageOf("PYRA2D_r10", 0x324, 5, "page_ORQ_PYRA2D_r10", "pushButton_Configurer_PYRA2D_r10",
                               "label_Resultat_configurer_PYRA2D_r10"),
                        {"threshold, OTAA", pyra2d}, {"periodic, ABP", with(pyra2d, {{10, 0x88}, {29, 0xC0}})}};
        const QByteArray zentaR10 = with(pyra, {{10, 0xF1}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {23, 37}});
        out << OldModel{pageOf("ZENTA_r10", 0x2A9, 3, "page_ORQ_ZENTA_r10", "pushButton_Configurer_ZENTA_r10",
                               "label_Resultat_configurer_ZENTA_r10"),
                        {"threshold", zentaR10}, {"periodic", with(zentaR10, {{10, 0x0A}})}};
        const QByteArray saver = with(blank(5), {{10, 0xC0}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {21, 240},
                                                 {22, 0}, {23, 2}, {24, 15}, {25, 60}, {26, 0}});
        out << OldModel{pageOf("ZENTA_r20", 0x2AA, 5, "page_ORQ_ZENTA_r20", "pushButton_Configurer_ZENTA_r20",
                               "label_Resultat_configurer_ZENTA_r20"),
                        {"energy saver", saver},
                        {"periodic", with(saver, {{10, 0x08}, {21, 0}, {22, 0}, {24, 0}})}};
        const QByteArray zenta868 = with(pyra868, {{23, 37}});
        out << OldModel{pageOf("ZENTA_868", 0x27C, 4, "page_ORQ_ZENTA_868", "pushButton_Configurer_ZENTA_868",
                               "label_Resultat_configurer_ZENTA_868"),
                        {"master", zenta868}, {"slave", blank(4)}};
        const QByteArray pulsa = with(blank(2), {{10, 0xC0}, {11, 0x5D}, {12, 30}, {13, 2}});
        out << OldModel{pageOf("PULSA", 0x1C7, 2, "page_ORQ_PULSA", "pushButton_Configurer_PULSA",
                               "label_Resultat_configurer_PULSA"),
                        {"inputs in use", pulsa}, {"counters, every day", with(pulsa, {{10, 0x00}, {11, 0x27}})}};
        const QByteArray pulsaR2x = with(blank(3), {{10, 0x80}, {11, 0x37}, {12, 50}, {13, 2}, {14, 0x10}, {15, 0x27},
                                                    {18, 0xFF}, {19, 0xFF}, {20, 0xFF}, {21, 0xFF}});
        out << OldModel{pageOf("PULSA_r2x", 0x2E3, 3, "page_ORQ_PULSA_r2x", "pushButton_Configurer_PULSA_r2x",
                               "label_Resultat_configurer_PULSA_r2x"),
                        {"counters", pulsaR2x}, {"inputs off, every week", with(pulsaR2x, {{10, 0x40}, {11, 0x88}})}};
        const QByteArray pulsa4 = with(blank(3), {{10, 0x81}, {11, 0x7F}, {12, 20}, {13, 0}, {14, 5}});
        out << OldModel{pageOf("PULSA4_r2x", 0x317, 3, "page_ORQ_PULSA4_r2x", "pushButton_Configurer_PULSA4_r2x",
                               "label_Resultat_configurer_PULSA4_r2x"),
                        {"local radio", pulsa4}, {"LoRaWAN, ABP", with(pulsa4, {{10, 0x4D}})}};
        const QByteArray pulsa868 = with(blank(4), {{10, 1}, {11, 0x5D}, {12, 30}, {13, 2}, {14, 0x0A}, {15, 0x02},
                                                    {16, 3}, {17, 12}, {18, 34}, {20, 0x10}, {21, 0x27}, {24, 1}});
        out << OldModel{pageOf("PULSA2_868_r_10", 0x372, 4, "page_PULSA2_868_r_10",
                               "pushButton_Configurer_PULSA2_868_r_10", "label_Resultat_configurer_PULSA2_868_r_10"),
                        {"master", pulsa868},
                        {"slave", with(blank(4), {{10, 0}, {11, 0xDD}, {12, 0x1e}, {13, 0x02}, {14, 0x0A},
                                                  {15, 0x02}, {16, 3}, {17, 12}, {18, 34}})}};
        out << OldModel{pageOf("TENZO", 0x222, 5, "page_ORQ_TENZO", "pushButton_Configurer_TENZO",
                               "label_Resultat_configurer_TENZO"),
                        {"threshold", analogImage(0x71, 0x5D)},
                        {"periodic, inputs off", with(analogImage(0x71, 0x5D), {{10, 0x8A}, {11, 0x88}})}};
        out << OldModel{pageOf("TENZO_r20", 0x293, 5, "page_ORQ_TENZO_r20", "pushButton_Configurer_TENZO_r20",
                               "label_Resultat_configurer_TENZO_r20"),
                        {"threshold, current", analogImage(0x75, 0xDD)},
                        {"periodic, voltage", with(analogImage(0x75, 0xDD), {{10, 0x0A}})}};
        const QByteArray pulsx = digitalIoImage(522);
        out << OldModel{pageOf("PULSX_PS_r20", 0x390, 3, "page_PULSX_PS_r20", "pushButton_Configurer_PULSX_PS_r20",
                               "label_Resultat_configurer_PULSX_PS_r20"),
                        {"master", pulsx}, {"slave", with(pulsx, {{10, 0}, {11, 0xDD}, {12, 0}, {13, 0}, {17, 0}})}};
        const QByteArray pulsio = digitalIoImage(5);
        out << OldModel{pageOf("ORQ_PULSIO_LoRa", 0x344, 3, "page_ORQ_PULSIO_LoRa",
                               "pushButton_Configurer_ORQ_PULSIO_LoRa", "label_Resultat_configurer_ORQ_PULSIO_LoRa"),
                        {"master", pulsio}, {"slave", with(pulsio, {{10, 0}, {11, 0xDD}, {12, 0}, {13, 0}, {17, 0}})}};
        Page sero = pageOf("ORQ_SERO_r00", 0x2B1, 5, "page_ORQ_SERO_r00", "pushButton_Configurer_ORQ_SERO_r00",
                           "label_Resultat_configurer_ORQ_SERO_r00");
        // The firmware information comes with the first tick of its timer.
        sero.settle = [](MainWindowOld *window) { window->findChild<OldSeroPage *>()->readInformation(); };
        out << OldModel{sero,
                        {"slave", with(blank(5), {{2, 0}, {3, 17}, {4, 1}, {5, 4}, {6, 3}, {7, 0x02}, {8, 0x0A}, {12, 255}}),
                         false, QByteArray(), seroInformation()},
                        {"bridge", with(blank(5), {{2, 1}, {3, 1}, {4, 0}, {5, 4}, {6, 3}, {7, 0x02}, {8, 0x0A}, {11, 17},
                                                   {12, 34}, {13, 0}, {14, 7}, {15, 1}, {16, 1}}),
                         false, QByteArray(), seroInformation()}};
        QByteArray hopr = with(blank(5), {{2, 3}, {3, 0x02}, {4, 0x0A}, {5, 17}, {6, 40}, {7, 0}});
        for (int at = 8; at < 32; ++at)
            hopr[at] = char(((at - 8) / 4 + 1) * 16 + (at - 8) % 4 + 1);
        out << OldModel{pageOf("ORQ_HOPR_r00", 0x302, 5, "page_ORQ_HOPR_r00", "pushButton_Configurer_ORQ_HOPR_r00",
                               "label_Resultat_configurer_ORQ_HOPR_r00"),
                        {"868", hopr}, {"SF8", with(hopr, {{7, 1}})}};
        const QByteArray seroLw = with(blank(6), {{2, 0}, {3, 1}, {4, 3}, {5, 1}, {6, 2}, {7, 0}, {8, 17}, {9, 1},
                                                  {10, 30}, {11, 20}, {12, 1}, {13, 0x10}, {15, 2}, {16, 3}, {17, 0x20},
                                                  {19, 4}, {36, 1}, {37, 1}, {39, 9}, {40, 2}, {41, 12}, {42, 3}, {43, 4}});
        out << OldModel{pageOf("ORQ_SEROLW_r00", 0x354, 6, "page_ORQ_SEROLW_r00", "pushButton_Configurer",
                               "label_Resultat_configurer"),
                        {"master", seroLw}, {"slave", with(seroLw, {{2, 1}})}};
        return out;
    }();
    return table;
}

// A way for the device to answer wrong, and its end.
struct Fault
{
    const char *label;
    std::function<void(OldGenHidDevice *)> arrange;
};

void answerRight(OldGenHidDevice *device)
{
    device->setReplyDelay(0);
    device->repeatReplyReport(-1);
    device->setReplyReports(-1);
    device->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
}

const QList<Fault> &faults()
{
    static const QList<Fault> table = {
        {"late", [](OldGenHidDevice *d) { d->setReplyDelay(LateMs); }},
        {"a report twice", [](OldGenHidDevice *d) { d->repeatReplyReport(1); }},
        {"cut", [](OldGenHidDevice *d) { d->setReplyReports(d->reports() - 1); }},
        {"late with a report twice", [](OldGenHidDevice *d) {
             d->setReplyDelay(LateMs);
             d->repeatReplyReport(0);
         }},
    };
    return table;
}

QString hexOf(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' '));
}

// One page driven through the faults; what went wrong is collected, not stopped at.
class FaultStep
{
public:
    explicit FaultStep(const OldModel &model) : m_model(model), m_run(model.page), m_findings(model.page.model)
    {
        m_run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    }

    Findings &findings() { return m_findings; }

    // What a write with no edit sends after a read of `image` with nothing wrong.
    bool reference(const Image &image)
    {
        if (!plug(image)) {
            m_findings.add(QStringLiteral("[%1] not read").arg(image.label));
            return false;
        }
        const QByteArray sent = m_run.write();
        if (sent.isEmpty() || m_run.result() != QLatin1String("OK")) {
            m_findings.add(QStringLiteral("[%1] the write with nothing wrong shows \"%2\"").arg(image.label, m_run.result()));
            return false;
        }
        m_written[image.label] = sent;
        return true;
    }

    // Every reply of the read faulty: nothing is written; once the device is
    // plugged again and answers right, it is read again and written back as read.
    void faultyRead(const Image &image, const Fault &fault)
    {
        const QString context = QStringLiteral("[%1, read %2]").arg(image.label, QLatin1String(fault.label));
        plug(image, fault.arrange);
        const QByteArray sent = m_run.write();
        if (!sent.isEmpty())
            m_findings.add(QStringLiteral("%1 the page wrote %2").arg(context, hexOf(sent)));
        if (m_run.result() == QLatin1String("OK"))
            m_findings.add(QStringLiteral("%1 shows \"OK\"").arg(context));
        OldGenHidDevice *device = m_run.device();
        answerRight(device);
        device->unplug();
        device->plug();
        plugAgain();
        expectWriteBack(image, context + QStringLiteral(" then plugged again"));
    }

    // The write's reply faulty: no "OK"; a refused write right after it shows no
    // "OK" either, and the write after that is written back as read.
    void faultyWrite(const Image &image, const Fault &fault)
    {
        const QString context = QStringLiteral("[%1, write %2]").arg(image.label, QLatin1String(fault.label));
        if (!plug(image))
            return;
        fault.arrange(m_run.device());
        checkSent(m_run.write(), image, context);
        if (m_run.result() == QLatin1String("OK"))
            m_findings.add(QStringLiteral("%1 shows \"OK\"").arg(context));
        answerRight(m_run.device());
        m_run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
        checkSent(m_run.write(), image, context + QStringLiteral(", next write refused"));
        if (m_run.result() == QLatin1String("OK"))
            m_findings.add(QStringLiteral("%1, next write refused: shows \"OK\"").arg(context));
        m_run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
        expectWriteBack(image, context + QStringLiteral(", then answered"));
    }

    // Plugged out, configured elsewhere and plugged in again between two ticks:
    // the page reads what the device holds now.
    void configuredElsewhere(const Image &image, const Image &then)
    {
        const QString context = QStringLiteral("[%1, plugged again holding %2]").arg(image.label, then.label);
        if (!plug(image))
            return;
        OldGenHidDevice *device = m_run.device();
        device->unplug();
        device->setConfiguration(then.bytes);
        device->plug();
        plugAgain();
        expectWriteBack(then, context);
    }

    // Plugged out while a second device of the model stays: the page reads the other one.
    void leftBesideAnother(const Image &image, const Image &other)
    {
        const QString context = QStringLiteral("[%1, plugged out beside %2]").arg(image.label, other.label);
        if (!plug(image))
            return;
        auto second = std::make_unique<OldGenHidDevice>(m_model.page.productId, m_model.page.reports);
        second->setConfiguration(other.bytes);
        if (!other.measurement.isEmpty())
            second->setMeasurement(other.measurement);
        m_run.device()->unplug();
        plugAgain();
        const int before = second->requests().size();
        m_run.find<QAbstractButton>(QLatin1String(m_model.page.writeButton))->setEnabled(true);
        m_run.find<QAbstractButton>(QLatin1String(m_model.page.writeButton))->click();
        QByteArray sent;
        for (int i = before; i < second->requests().size(); ++i) {
            if (quint8(second->requests().at(i).at(1)) == OldHidFrame::WriteConfiguration)
                sent = second->requests().at(i);
        }
        const QByteArray expected = m_written.value(other.label);
        if (sent != expected || m_run.result() != QLatin1String("OK") || second->configuration() != expected)
            m_findings.add(QStringLiteral("%1 wrote %2 (\"%3\"), the other holds %4, expected %5")
                               .arg(context, hexOf(sent), m_run.result(), hexOf(second->configuration()),
                                    hexOf(expected)));
        // The other one goes, the first comes back: the page lets go of the one that left.
        second.reset();
        m_run.device()->plug();
        m_run.window()->Connexion();
    }

private:
    bool plug(const Image &image, const std::function<void(OldGenHidDevice *)> &arrange = nullptr)
    {
        return m_run.plug(image, arrange);
    }

    // Two ticks: the first lets go of the handle that left, the second opens what is there.
    void plugAgain()
    {
        m_run.window()->Connexion();
        m_run.window()->Connexion();
        if (m_model.page.settle && m_run.window()->isConnected())
            m_model.page.settle(m_run.window());
    }

    void checkSent(const QByteArray &sent, const Image &image, const QString &context)
    {
        const QByteArray expected = m_written.value(image.label);
        if (!sent.isEmpty() && sent != expected)
            m_findings.add(QStringLiteral("%1 wrote %2, not %3").arg(context, hexOf(sent), hexOf(expected)));
    }

    void expectWriteBack(const Image &image, const QString &context)
    {
        const QByteArray expected = m_written.value(image.label);
        const QByteArray sent = m_run.write();
        if (sent != expected || m_run.result() != QLatin1String("OK")
            || m_run.device()->configuration() != expected)
            m_findings.add(QStringLiteral("%1: the write sent %2 (\"%3\"), the device holds %4, expected %5")
                               .arg(context, hexOf(sent), m_run.result(), hexOf(m_run.device()->configuration()),
                                    hexOf(expected)));
    }

    const OldModel &m_model;
    Run m_run;
    Findings m_findings;
    QHash<QString, QByteArray> m_written;
};

} // namespace

void TestOldLateReplies::init()
{
    FakeHidBus::resetCounters();
    FakeHidBus::setOpenFails(false);
    // As the Linux hidraw backend: a handle keeps telling its strings once its device left.
    FakeHidBus::setStringsCached(true);
}

void TestOldLateReplies::cleanup()
{
    FakeHidBus::setStringsCached(false);
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestOldLateReplies::faultStep_data()
{
    QTest::addColumn<int>("model");
    for (int i = 0; i < models().size(); ++i) {
        if (inShard(i))
            QTest::newRow(models().at(i).page.model) << i;
    }
}

void TestOldLateReplies::faultStep()
{
    QFETCH(int, model);
    const OldModel &m = models().at(model);
    FaultStep step(m);
    if (step.reference(m.first) && step.reference(m.second)) {
        for (const Fault &fault : faults()) {
            step.faultyRead(m.first, fault);
            step.faultyWrite(m.first, fault);
        }
        step.configuredElsewhere(m.first, m.second);
        step.leftBesideAnother(m.first, m.second);
    }
    if (!step.findings().isEmpty())
        QFAIL(qPrintable(QStringLiteral("%1:\n%2").arg(QLatin1String(m.page.model), step.findings().report())));
}

// A measurement whose reply comes after its time-out: the write the device
// refuses next is not answered by it.
void TestOldLateReplies::lateMeasurementIsNoWriteAnswer()
{
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelay(LateMs, 1);
    run.window()->pageCycle()->measure();
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("Echec"));
}

void TestOldLateReplies::veryLateMeasurementIsNoWriteAnswer_data()
{
    QTest::addColumn<int>("lateReplies");
    QTest::addColumn<int>("pauseMs");
    // The device answers in order: the acknowledgement follows the late reply at
    // once, or is as late after its own request.
    QTest::newRow("acknowledgement right after it") << 1 << 0;
    QTest::newRow("acknowledgement as late") << 2 << 0;
    // Write clicked once the wait for the late reply has ended.
    QTest::newRow("write clicked later, acknowledgement right after it") << 1 << ReadTimeoutMs + 30;
    QTest::newRow("write clicked later, acknowledgement as late") << 2 << ReadTimeoutMs + 30;
}

// A measurement whose reply comes two and a half read time-outs late is not the
// acknowledgement of the write clicked meanwhile: the write the device refuses
// says "Echec".
void TestOldLateReplies::veryLateMeasurementIsNoWriteAnswer()
{
    QFETCH(int, lateReplies);
    QFETCH(int, pauseMs);
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelay(ReadTimeoutMs * 5 / 2, lateReplies);
    run.window()->pageCycle()->measure();
    QTest::qWait(pauseMs);
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("Echec"));
    // Once every late reply is in, the next write is answered by its own.
    QTest::qWait(ReadTimeoutMs * 5 / 2);
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
}

void TestOldLateReplies::lateMeasurementThenWriteAccepted_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::addColumn<int>("pauseMs");
    QTest::newRow("a fifth past the time-out, write at once") << LateMs << 0;
    QTest::newRow("two and a half time-outs late, write once the late reply is due") << ReadTimeoutMs * 5 / 2
                                                                                      << ReadTimeoutMs + 30;
}

// A late measurement reply, then the write: the late one is thrown away, and the
// write the device took says "OK".
void TestOldLateReplies::lateMeasurementThenWriteAccepted()
{
    QFETCH(int, lateMs);
    QFETCH(int, pauseMs);
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelay(lateMs, 1);
    run.window()->pageCycle()->measure();
    QTest::qWait(pauseMs);
    const QByteArray sent = run.write();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hexOf(run.device()->configuration()), hexOf(sent));
}

// An identity block that comes late is not taken for the configuration read
// next: the page shows and writes back what the device holds.
void TestOldLateReplies::lateIdentityIsNoConfiguration()
{
    const OldModel &zenta = models().at(5);
    QCOMPARE(zenta.page.model, "ZENTA_r20");
    Run run(zenta.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    Image image = zenta.first;
    image.identity = with(blank(5), {{3, 1}, {37, '2'}, {38, '0'}, {39, '1'}});
    // The first reply, the identity's, comes late.
    QVERIFY(run.plug(image, [](OldGenHidDevice *d) { d->setReplyDelay(LateMs, 1); }));
    const QByteArray sent = run.write();
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hexOf(sent.mid(10)), hexOf(image.bytes.mid(10)));
    QCOMPARE(hexOf(run.device()->configuration().mid(10)), hexOf(image.bytes.mid(10)));
}

void TestOldLateReplies::lateRepliesAroundAWrite_data()
{
    // Delays in tenths of a read time-out: the measurement's reply after its
    // request, the write's after the device got it, Write clicked after the
    // measurement ended. The device answers in order.
    QTest::addColumn<int>("measurementLate");
    QTest::addColumn<int>("writeLate");
    QTest::addColumn<int>("pause");
    QTest::addColumn<int>("acknowledge");
    QTest::addColumn<QString>("result");
    const struct
    {
        const char *name;
        int measurementLate, writeLate, pause, acknowledge;
        const char *result;
    } rows[] = {
        {"refusal later than the late measurement", 11, 15, 0, 1, "Echec"},
        {"refusal a time-out after the late measurement", 20, 30, 0, 1, "Echec"},
        {"refusal later, write clicked later", 25, 30, 5, 1, "Echec"},
        {"refusal at once after the late measurement", 15, 0, 0, 1, "Echec"},
        {"no acknowledgement in time", 11, 40, 0, 0, "Echec"},
        {"acceptance at once after the late measurement", 15, 0, 0, 0, "OK"},
        {"acceptance half a time-out late", 25, 5, 5, 0, "OK"},
        {"acceptance, measurement almost lost", 28, 3, 0, 0, "OK"},
    };
    int row = 0;
    for (const auto &r : rows) {
        if (inShard(row++))
            QTest::newRow(r.name) << r.measurementLate << r.writeLate << r.pause << r.acknowledge
                                  << QString::fromLatin1(r.result);
    }
}

// A measurement whose reply comes past its time-out, then Write: whatever the
// device's delays, the write says "OK" only for its own acknowledgement that
// accepts and comes within its read time-out.
void TestOldLateReplies::lateRepliesAroundAWrite()
{
    QFETCH(int, measurementLate);
    QFETCH(int, writeLate);
    QFETCH(int, pause);
    QFETCH(int, acknowledge);
    QFETCH(QString, result);
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelays({ReadTimeoutMs * measurementLate / 10, ReadTimeoutMs * writeLate / 10});
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, quint8(acknowledge));
    run.window()->pageCycle()->measure();
    QTest::qWait(ReadTimeoutMs * pause / 10);
    const QByteArray sent = run.write();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(run.result(), result);
}

// Three replies in a row come two and a half read time-outs late: a
// measurement, another measurement tick, a write the device refuses clicked once
// the first counts as lost. No reply answers another request, and once they
// are all in the next write is answered by its own.
void TestOldLateReplies::lateRepliesInARow()
{
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    const int late = ReadTimeoutMs * 5 / 2;
    run.device()->setReplyDelays({late, late, late});
    QElapsedTimer clock;
    clock.start();
    run.window()->pageCycle()->measure();
    run.window()->pageCycle()->measure();
    QTest::qWait(int(qMax<qint64>(0, ReadTimeoutMs * 31 / 10 - clock.elapsed())));
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("Echec"));
    // The replies from now on come at once, behind the late ones.
    run.device()->setReplyDelays({});
    QTest::qWait(late * 2);
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 0);
    const QByteArray sent = run.write();
    QVERIFY(!sent.isEmpty());
    QCOMPARE(run.result(), QStringLiteral("OK"));
    QCOMPARE(hexOf(run.device()->configuration()), hexOf(sent));
}

// The device leaves while a write waits behind a late measurement reply: the
// write says "Echec", and the next detection tick lets the device go.
void TestOldLateReplies::deviceLeavesWhileAWriteWaits()
{
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelays({ReadTimeoutMs * 11 / 10, ReadTimeoutMs * 8 / 10});
    QElapsedTimer clock;
    clock.start();
    run.window()->pageCycle()->measure();
    OldGenHidDevice *device = run.device();
    QTimer::singleShot(int(qMax<qint64>(0, ReadTimeoutMs * 3 / 2 - clock.elapsed())), device,
                       [device] { device->unplug(); });
    run.write();
    QCOMPARE(run.result(), QStringLiteral("Echec"));
    run.window()->Connexion();
    QVERIFY(!run.window()->isConnected());
}

// A measurement tick while the last reply is still owed sends nothing and does
// not wait for it; once the late reply is in, the next tick measures again.
void TestOldLateReplies::measurementSkippedWhileAReplyIsOwed()
{
    const OldModel &pyra = models().first();
    Run run(pyra.page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(pyra.first));
    run.device()->setReplyDelays({ReadTimeoutMs * 3});
    OldPageCycle *cycle = run.window()->pageCycle();
    cycle->measure();
    const int requests = run.device()->requests().size();
    cycle->measure();
    QCOMPARE(run.device()->requests().size(), requests);
    QTRY_VERIFY_WITH_TIMEOUT(run.device()->queuedInput() > 0, ReadTimeoutMs * 8);
    cycle->measure();
    QCOMPARE(run.device()->requests().size(), requests + 1);
    QCOMPARE(run.device()->queuedInput(), 0);
}

// The repeater page: its information read comes late, then Write, which the
// device refuses: "Echec".
void TestOldLateReplies::repeaterLateInformationIsNoWriteAnswer()
{
    const Page page{"ORQ_HOPR_r00", 0x302, 5, "page_ORQ_HOPR_r00", "pushButton_Configurer_ORQ_HOPR_r00",
                    "label_Resultat_configurer_ORQ_HOPR_r00", {}};
    Run run(page);
    run.window()->setExchangeTimeouts(WriteTimeoutMs, ReadTimeoutMs);
    QVERIFY(run.plug(Image{QStringLiteral("868"), with(blank(5), {{2, 3}, {3, 0x02}, {4, 0x0A}, {5, 17}, {6, 40}})}));
    auto *widget = run.window()->findChild<WmOrqHopr *>();
    QVERIFY(widget);
    run.device()->setReplyDelays({ReadTimeoutMs * 11 / 10, ReadTimeoutMs * 15 / 10});
    run.device()->setAcknowledge(OldHidFrame::WriteConfiguration, 1);
    widget->Update();
    QVERIFY(!run.write().isEmpty());
    QCOMPARE(run.result(), QStringLiteral("Echec"));
}

QTEST_MAIN(TestOldLateReplies)
#include "tst_oldlatereplies.moc"
