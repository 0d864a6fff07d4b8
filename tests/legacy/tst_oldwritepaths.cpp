#include <QtTest>

#include "OldSweepKit.h"

using namespace OldSweep;

// Every old page's Write, and the counter reset of the pages that have one, after
// each way a page comes to know its device or not: a read that gets no answer or a
// cut one, a factory restore whose read-back gets none, another device read before,
// a read that succeeds. A page that does not know what its device holds sends
// nothing, even after an edit, and says so; the device keeps what it holds. A page
// that read it sends what a window that only read this device sends.
class TestOldWritePaths : public QObject
{
    Q_OBJECT
private slots:
    void pyraPages();
    void zentaTenzoPages();
    void counterAndIoPages();
    void serialPages();
};

namespace {

struct Target
{
    const char *model;
    quint16 productId;
    int reports;
    const char *stackPage;
    const char *write;
    const char *result;
    // The counter reset and the factory restore buttons, or none.
    const char *reset = nullptr;
    const char *restore = nullptr;
    // Bytes every image holds, so that the page writes it back (a statement period
    // the page takes).
    QList<QPair<int, int>> fixed = {};
    // And those of the device read before it.
    QList<QPair<int, int>> earlierFixed = {};
};

enum class Failure { Unanswered, Cut };

// What Write (and the counter reset) sent, with the result shown after each.
struct Sent
{
    QByteArray write;
    QString writeResult;
    QByteArray reset;
    QString resetResult;
};

QByteArray image(const Target &t, quint32 seed)
{
    QByteArray bytes = scrambled(blank(t.reports), 2, OldHidFrame::imageSize(t.reports) - 1, seed);
    for (const auto &b : t.fixed)
        bytes[b.first] = char(b.second);
    return bytes;
}

QByteArray clickFor(Run &run, const char *button, quint8 command)
{
    auto *b = run.find<QAbstractButton>(QLatin1String(button));
    // A measuring page enables its buttons with the next measurement.
    b->setEnabled(true);
    return requestSentBy(run.device(), b, command);
}

Sent exchange(Run &run, const Target &t)
{
    Sent out;
    out.write = run.write();
    out.writeResult = run.result();
    if (t.reset) {
        out.reset = clickFor(run, t.reset, OldHidFrame::ResetCounters);
        out.resetResult = run.result();
    }
    return out;
}

// The page does not know what the device holds: an edit, then Write and the reset
// send nothing, each with its box, and the device still holds `held`.
void verifyRefused(Run &run, const Target &t, const QByteArray &held, const QString &state, QStringList &findings)
{
    const QString context = QStringLiteral("[%1, %2]").arg(QLatin1String(t.model), state);
    const QList<QWidget *> controls = run.reachableControls();
    if (!controls.isEmpty())
        userEdit(controls.first(), 0);
    struct Action
    {
        const char *button;
        quint8 command;
    };
    QList<Action> actions{{t.write, OldHidFrame::WriteConfiguration}};
    if (t.reset)
        actions << Action{t.reset, OldHidFrame::ResetCounters};
    for (const Action &a : qAsConst(actions)) {
        run.boxes().clear();
        const QByteArray sent = clickFor(run, a.button, a.command);
        const QString what = QStringLiteral("%1 %2").arg(context, QLatin1String(a.button));
        if (!sent.isEmpty())
            findings << QStringLiteral("%1 sent %2").arg(what, hex(sent));
        if (run.boxes().count() != 1 || run.boxes().last().title != QLatin1String("Configuration not read"))
            findings << QStringLiteral("%1 boxes: %2").arg(what, run.boxes().texts().join(QLatin1Char('|')));
        if (run.result() == QLatin1String("OK"))
            findings << QStringLiteral("%1 shows \"OK\"").arg(what);
    }
    if (run.device()->configuration() != held || run.device()->counterResets() != 0)
        findings << QStringLiteral("%1 the device no longer holds what it held").arg(context);
}

// One window, one device after another: the failed reads of `failures`, a restore
// whose read-back gets no answer, then another device and this one read. Gives what
// Write and the reset sent after that last read.
Sent afterEachState(const Page &page, const Target &t, const Image &held, const Image &earlier,
                    const QList<Failure> &failures, QStringList &findings)
{
    Run run(page);
    for (Failure f : failures) {
        const auto arrange = [f, &t](OldGenHidDevice *d) {
            if (f == Failure::Unanswered)
                d->setSilentFor(OldHidFrame::ReadConfiguration);
            else
                d->setReplyReportsFor(OldHidFrame::ReadConfiguration, t.reports - 1);
        };
        if (!run.plug(held, arrange)) {
            findings << QStringLiteral("[%1] not attached").arg(QLatin1String(t.model));
            continue;
        }
        verifyRefused(run, t, held.bytes,
                      f == Failure::Unanswered ? QStringLiteral("first read unanswered")
                                               : QStringLiteral("read cut short"),
                      findings);
    }

    if (t.restore && run.plug(held)) {
        const QByteArray factory = image(t, t.productId + 2u);
        run.device()->setDefaultConfiguration(factory);
        run.device()->setSilentFor(OldHidFrame::ReadConfiguration);
        const int before = run.device()->requests().size();
        run.find<QAbstractButton>(QLatin1String(t.restore))->click();
        bool readBack = false;
        for (int i = before; i < run.device()->requests().size(); ++i)
            readBack = readBack || quint8(run.device()->requests().at(i).at(1)) == OldHidFrame::ReadConfiguration;
        // A page that knows the factory image without reading it back is swept elsewhere.
        if (readBack)
            verifyRefused(run, t, factory, QStringLiteral("restore, read-back unanswered"), findings);
    }

    run.plug(earlier);
    run.plug(held);
    return exchange(run, t);
}

void sweep(const QList<Target> &targets, bool everyFailure)
{
    QStringList findings;
    int turn = 0;
    for (const Target &t : targets) {
        const Page page{t.model, t.productId, t.reports, t.stackPage, t.write, t.result, commandBytes()};
        const Image held{QStringLiteral("held"), image(t, t.productId)};
        Image earlier{QStringLiteral("earlier"), image(t, t.productId + 1u)};
        for (const auto &b : t.earlierFixed)
            earlier.bytes[b.first] = char(b.second);
        // Each failed read waits for its time-out: a page gets one kind unless asked
        // for every kind, and the kinds take turns along the table.
        QList<Failure> failures{Failure::Unanswered, Failure::Cut};
        if (!everyFailure)
            failures = {turn++ % 2 ? Failure::Cut : Failure::Unanswered};
        const Sent ours = afterEachState(page, t, held, earlier, failures, findings);

        // One window at a time: each answers the boxes of its own.
        Run fresh(page);
        fresh.plug(held);
        const Sent theirs = exchange(fresh, t);
        const QString context = QStringLiteral("[%1, read after another device]").arg(QLatin1String(t.model));
        if (theirs.write.isEmpty())
            findings << QStringLiteral("%1 a window that only read it writes nothing (%2)")
                            .arg(context, fresh.boxes().texts().join(QLatin1Char('|')).simplified());
        if (ours.write != theirs.write || ours.writeResult != theirs.writeResult)
            findings << QStringLiteral("%1 Write sent %2 (%3), a window that only read it %4 (%5)")
                            .arg(context, hex(ours.write), ours.writeResult, hex(theirs.write), theirs.writeResult);
        if (ours.reset != theirs.reset || ours.resetResult != theirs.resetResult)
            findings << QStringLiteral("%1 the reset sent %2 (%3), a window that only read it %4 (%5)")
                            .arg(context, hex(ours.reset), ours.resetResult, hex(theirs.reset), theirs.resetResult);
    }
    if (!findings.isEmpty())
        QFAIL(qPrintable(findings.join(QLatin1Char('\n'))));
}

} // namespace

void TestOldWritePaths::pyraPages()
{
    sweep({
              {"PYRA", 0x244, 3, "page_ORQ_PYRA", "pushButton_Configurer_PYRA", "label_Resultat_configurer_PYRA"},
              {"PYRA_r20", 0x314, 3, "page_ORQ_PYRA_r20", "pushButton_Configurer_PYRA_r20",
               "label_Resultat_configurer_PYRA_r20"},
              {"PYRA2D_r10", 0x324, 5, "page_ORQ_PYRA2D_r10", "pushButton_Configurer_PYRA2D_r10",
               "label_Resultat_configurer_PYRA2D_r10", nullptr, nullptr, {{25, 0}, {26, 2}}},
              {"PYRA_868", 0x2AE, 4, "page_ORQ_PYRA_868", "pushButton_Configurer_PYRA_868",
               "label_Resultat_configurer_PYRA_868"},
          },
          false);
}

void TestOldWritePaths::zentaTenzoPages()
{
    sweep({
              {"ZENTA_r10", 0x2A9, 3, "page_ORQ_ZENTA_r10", "pushButton_Configurer_ZENTA_r10",
               "label_Resultat_configurer_ZENTA_r10"},
              {"ZENTA_r20", 0x2AA, 5, "page_ORQ_ZENTA_r20", "pushButton_Configurer_ZENTA_r20",
               "label_Resultat_configurer_ZENTA_r20"},
              {"ZENTA_868", 0x27C, 4, "page_ORQ_ZENTA_868", "pushButton_Configurer_ZENTA_868",
               "label_Resultat_configurer_ZENTA_868"},
              {"TENZO", 0x222, 5, "page_ORQ_TENZO", "pushButton_Configurer_TENZO", "label_Resultat_configurer_TENZO"},
              {"TENZO 0x235", 0x235, 5, "page_ORQ_TENZO", "pushButton_Configurer_TENZO",
               "label_Resultat_configurer_TENZO"},
              {"TENZO_r20", 0x293, 5, "page_ORQ_TENZO_r20", "pushButton_Configurer_TENZO_r20",
               "label_Resultat_configurer_TENZO_r20"},
          },
          false);
}

void TestOldWritePaths::counterAndIoPages()
{
    sweep({
              {"PULSA", 0x1C7, 2, "page_ORQ_PULSA", "pushButton_Configurer_PULSA", "label_Resultat_configurer_PULSA",
               "pushButton_RAZ_PULSA"},
              {"PULSA_r2x", 0x2E3, 3, "page_ORQ_PULSA_r2x", "pushButton_Configurer_PULSA_r2x",
               "label_Resultat_configurer_PULSA_r2x", "pushButton_RAZ_PULSA_r2x"},
              // A join mode read after a device without one: bit 0 of the reset is this
              // device's.
              {"PULSA4_r2x", 0x317, 3, "page_ORQ_PULSA4_r2x", "pushButton_Configurer_PULSA4_r2x",
               "label_Resultat_configurer_PULSA4_r2x", "pushButton_RAZ_PULSA4_r2x", nullptr, {{10, 0x0D}},
               {{10, 0x08}}},
              {"PULSA2_868_r_10", 0x372, 4, "page_PULSA2_868_r_10", "pushButton_Configurer_PULSA2_868_r_10",
               "label_Resultat_configurer_PULSA2_868_r_10", nullptr, "pushButton_DefaultConfiguration_PULSA2_868_r_10"},
              {"PULSX_PS_r20", 0x390, 3, "page_PULSX_PS_r20", "pushButton_Configurer_PULSX_PS_r20",
               "label_Resultat_configurer_PULSX_PS_r20", nullptr, "pushButton_DefaultConfiguration_PULSX_PS_r20",
               {{10, 0x00}}},
              {"ORQ_PULSIO_LoRa", 0x344, 3, "page_ORQ_PULSIO_LoRa", "pushButton_Configurer_ORQ_PULSIO_LoRa",
               "label_Resultat_configurer_ORQ_PULSIO_LoRa", nullptr, "pushButton_DefaultConfiguration_ORQ_PULSIO_LoRa"},
          },
          false);
}

void TestOldWritePaths::serialPages()
{
    sweep({
              {"ORQ_SERO_r00", 0x2B1, 5, "page_ORQ_SERO_r00", "pushButton_Configurer_ORQ_SERO_r00",
               "label_Resultat_configurer_ORQ_SERO_r00", nullptr, "pushButton_DefaultConfiguration_ORQ_SERO_r00"},
              {"ORQ_HOPR_r00", 0x302, 5, "page_ORQ_HOPR_r00", "pushButton_Configurer_ORQ_HOPR_r00",
               "label_Resultat_configurer_ORQ_HOPR_r00", nullptr, "pushButton_DefaultConfiguration_ORQ_HOPR_r00"},
              {"ORQ_SEROLW_r00", 0x354, 6, "page_ORQ_SEROLW_r00", "pushButton_Configurer", "label_Resultat_configurer",
               nullptr, "pushButton_DefaultConfiguration"},
          },
          true);
}

QTEST_MAIN(TestOldWritePaths)
#include "tst_oldwritepaths.moc"
