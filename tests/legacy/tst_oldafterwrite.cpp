#include <QtTest>

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include "OldCutKit.h"
#include "OldOneEdit.h"
#include "legacy/MainWindowOld.h"
#include "legacy/OldPageCycle.h"
#include "support/FakeHidBus.h"

// Every old page through the main window, its device answering at once or taking
// only the first reports of a request and then none for a while (the page says
// "Pending", the window's poll sends the rest). Whatever the way, the device ends
// holding what it held with the user's one edit at the bytes the edit owns: after
// a Write, a restore, a counter reset, a refused Write, an outcome nobody can tell,
// and a range that held a value back before the request. Each expectation is
// written here, byte by byte.
class TestOldAfterWrite : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void afterWrite_data();
    void afterWrite();
};

using namespace OldSweep;

namespace {

// Long enough for the page's Write to give up on the device and say "Pending".
constexpr int PauseMs = 1000;

enum class Step {
    // The edit written: the device holds it, and a Write with no edit after it changes nothing.
    Write,
    // Default configuration: a Write with no edit after it leaves the device on its defaults.
    Restore,
    // A counter reset, then the edit written.
    Reset,
    // The edit written and refused, then written again and accepted.
    RefusedWrite,
    // The edit written, its answer cut and the read back failing: the next Write is refused.
    UnknownWrite,
    // Default configuration whose answer comes cut: what the page reads then is what a Write keeps.
    UnknownRestore,
    // A high threshold typed, then the top of the scale typed below it, which cuts it;
    // written; the scale widened again and written: the threshold stays where the cut
    // put it.
    Range,
};

const char *stepName(Step step)
{
    switch (step) {
    case Step::Write:
        return "edit written";
    case Step::Restore:
        return "Default configuration, then Write";
    case Step::Reset:
        return "counter reset, then the edit written";
    case Step::RefusedWrite:
        return "edit refused, then accepted";
    case Step::UnknownWrite:
        return "edit written, outcome unknown, then Write";
    case Step::UnknownRestore:
        return "Default configuration, outcome unknown, then Write";
    case Step::Range:
        return "threshold cut by the scale, written, scale widened, written";
    }
    return "";
}

struct Row
{
    QString label;
    int edit;
    Step step;
    // Reports the device takes before it pauses (0: it takes the request at once).
    int taken;
};

const QList<Row> &rows()
{
    static const QList<Row> table = [] {
        QList<Row> out;
        for (int c = 0; c < oneEdits().size(); ++c) {
            const OldModel &m = modelNamed(oneEdits().at(c).model);
            const int reports = m.page.reports;
            QList<int> cuts{0, 1};
            if (reports > 2)
                cuts << 2;
            if (reports - 1 > 2)
                cuts << reports - 1;
            QList<Step> steps{Step::Write, Step::RefusedWrite, Step::UnknownWrite};
            if (hasButton(m, "pushButton_DefaultConfiguration"))
                steps << Step::Restore << Step::UnknownRestore;
            if (hasButton(m, "pushButton_RAZ"))
                steps << Step::Reset;
            if (QByteArray(m.page.model) == "TENZO")
                steps << Step::Range;
            for (const Step step : steps) {
                for (const int taken : cuts) {
                    // An outcome nobody tells comes only from a request cut.
                    if (taken == 0 && (step == Step::UnknownWrite || step == Step::UnknownRestore))
                        continue;
                    const QString how = taken == 0 ? QStringLiteral("answered at once")
                                                   : QStringLiteral("cut after %1 of %2").arg(taken).arg(reports);
                    out << Row{QStringLiteral("%1: %2, %3").arg(QLatin1String(m.page.model),
                                                                QLatin1String(stepName(step)), how),
                               c, step, taken};
                }
            }
        }
        return out;
    }();
    return table;
}

// An image from byte `from` on, as hex, with the listed bytes left out.
QString withoutBytes(QByteArray image, const QList<int> &out, int from)
{
    for (const int at : out)
        image[at] = 0;
    return hex(image.mid(from));
}

int writesSent(const OldGenHidDevice &device)
{
    int n = 0;
    for (const QByteArray &request : device.requests())
        n += quint8(request.at(1)) == OldHidFrame::WriteConfiguration;
    return n;
}

} // namespace

void TestOldAfterWrite::init()
{
    freshBus();
}

void TestOldAfterWrite::cleanup()
{
    noHandleLeft();
}

void TestOldAfterWrite::afterWrite_data()
{
    addShardRows(rows());
}

void TestOldAfterWrite::afterWrite()
{
    QFETCH(int, row);
    const Row &r = rows().at(row);
    const OneEdit &c = oneEdits().at(r.edit);
    const OldModel &m = modelNamed(c.model);
    const Page &p = m.page;
    const int from = fieldsFrom(m);
    const QByteArray held = withBytes(c.second ? m.second.bytes : m.first.bytes, c.image);
    const QByteArray edited = withBytes(held, c.edit.bytes);
    QVERIFY(edited != held);
    const QByteArray defaults = defaultsOf(m);

    Live live(m, held, defaults);
    QTRY_VERIFY_WITH_TIMEOUT(live.ready(), 5000);
    live.start();
    OldGenHidDevice &device = live.device;
    QWidget *page = live.page;
    QTRY_VERIFY_WITH_TIMEOUT(live.write->isEnabled(), 5000);
    QCOMPARE(hex(device.configuration()), hex(held));

    const auto holds = [&device, from] { return hex(device.configuration().mid(from)); };
    const auto edit = [&] {
        QVERIFY2(makeEdit(page, c.edit), c.edit.control);
    };
    // Starts an operation, its request cut as the row says; gives what the page
    // shows once the outcome is in.
    const auto operate = [&](QAbstractButton *button, QString *outcome) {
        QVERIFY(button);
        if (r.taken > 0)
            device.busyMidRequest(r.taken, PauseMs);
        press(button);
        if (r.taken > 0) {
            QCOMPARE(live.shown(), OldPageCycle::pendingResult());
            QTRY_VERIFY_WITH_TIMEOUT(live.shown() != OldPageCycle::pendingResult(), PauseMs + 8000);
            QVERIFY(!device.isBusyMidRequest());
        }
        *outcome = live.shown();
    };
    // A Write with no edit says "OK" and leaves the device holding `wanted`.
    const auto writeNoEdit = [&](const QByteArray &wanted) {
        press(live.write);
        QCOMPARE(live.shown(), QStringLiteral("OK"));
        QCOMPARE(holds(), hex(wanted.mid(from)));
    };

    QString outcome;
    switch (r.step) {
    case Step::Write:
        edit();
        if (QTest::currentTestFailed())
            return;
        operate(live.write, &outcome);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(outcome, QStringLiteral("OK"));
        QCOMPARE(holds(), hex(edited.mid(from)));
        writeNoEdit(edited);
        if (QTest::currentTestFailed())
            return;
        break;
    case Step::Restore: {
        operate(buttonStarting(page, "pushButton_DefaultConfiguration"), &outcome);
        if (QTest::currentTestFailed())
            return;
        // A page that reads everything again after a restore clears its result, as at attaching.
        QVERIFY2(outcome == QLatin1String("OK") || outcome.isEmpty(), qPrintable(outcome));
        QCOMPARE(holds(), hex(defaults.mid(from)));
        writeNoEdit(withBytes(defaults, keptOverRestore(p.model)));
        if (QTest::currentTestFailed())
            return;
        break;
    }
    case Step::Reset: {
        const int resets = device.counterResets();
        operate(buttonStarting(page, "pushButton_RAZ"), &outcome);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(outcome, QStringLiteral("OK"));
        QCOMPARE(device.counterResets(), resets + 1);
        QCOMPARE(holds(), hex(held.mid(from)));
        edit();
        if (QTest::currentTestFailed())
            return;
        writeNoEdit(edited);
        if (QTest::currentTestFailed())
            return;
        writeNoEdit(edited);
        if (QTest::currentTestFailed())
            return;
        break;
    }
    case Step::RefusedWrite:
        device.setRefusalKeepsConfiguration(true);
        device.setAcknowledge(OldHidFrame::WriteConfiguration, 1);
        edit();
        if (QTest::currentTestFailed())
            return;
        operate(live.write, &outcome);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(outcome != QLatin1String("OK") && outcome != OldPageCycle::unknownResult(), qPrintable(outcome));
        QCOMPARE(holds(), hex(held.mid(from)));
        device.setAcknowledge(OldHidFrame::WriteConfiguration, 0);
        // What the user set for the refused Write goes with the next one.
        writeNoEdit(edited);
        if (QTest::currentTestFailed())
            return;
        writeNoEdit(edited);
        if (QTest::currentTestFailed())
            return;
        break;
    case Step::UnknownWrite: {
        // The rest's acknowledge comes cut and no read of the device gets an answer.
        device.setReplyReportsFor(OldHidFrame::WriteConfiguration, 1);
        device.setSilentFor(OldHidFrame::ReadConfiguration);
        edit();
        if (QTest::currentTestFailed())
            return;
        operate(live.write, &outcome);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(outcome, OldPageCycle::unknownResult());
        QCOMPARE(holds(), hex(edited.mid(from)));
        // The page knows neither what the device holds nor whether it took the edit:
        // nothing is written until a read succeeds, and the user is told.
        const int writes = writesSent(device);
        live.boxes.clear();
        press(live.write);
        QCOMPARE(writesSent(device), writes);
        QCOMPARE(live.boxes.count(), 1);
        QCOMPARE(holds(), hex(edited.mid(from)));
        QVERIFY2(live.shown() != QLatin1String("OK"), qPrintable(live.shown()));
        break;
    }
    case Step::UnknownRestore:
        device.setReplyReportsFor(OldHidFrame::RestoreDefaults, 1);
        operate(buttonStarting(page, "pushButton_DefaultConfiguration"), &outcome);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(holds(), hex(defaults.mid(from)));
        // The page read what the device holds: a Write with no edit keeps it.
        QTRY_VERIFY_WITH_TIMEOUT(live.write->isEnabled(), 5000);
        device.setReplyReportsFor(OldHidFrame::RestoreDefaults, -1);
        writeNoEdit(defaults);
        if (QTest::currentTestFailed())
            return;
        break;
    case Step::Range: {
        auto *low = page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_Seuil_bas_TENZO"));
        auto *high = page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_Seuil_haut_TENZO"));
        auto *top = page->findChild<QDoubleSpinBox *>(QStringLiteral("doubleSpinBox_Y2_TENZO"));
        QVERIFY(low && high && top);
        QCOMPARE(top->value(), 100.0);
        userTypes(high, QStringLiteral("50"));
        userTypes(low, QStringLiteral("10"));
        QCOMPARE(low->value(), 10.0);
        QCOMPARE(high->value(), 50.0);
        userTypes(top, QStringLiteral("40"));
        QCOMPARE(high->value(), 40.0);
        operate(live.write, &outcome);
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(outcome == QLatin1String("OK"), qPrintable(live.boxes.texts().join(QLatin1Char('|'))));
        // The current loop's scale, 0 to 40: 10 is 11984 + 10 * 47744 / 40, 23920, and
        // 40 its top code, 11984 + 47744; Y2 in tenths. The offset takes a new code
        // with a new scale.
        const QList<int> rescaled{24, 25};
        QCOMPARE(withoutBytes(device.configuration(), rescaled, from),
                 withoutBytes(withBytes(held, {{12, 0x70}, {13, 0x5D}, {14, 0x50}, {15, 0xE9}, {28, 0x90}, {29, 0x01}}),
                              rescaled, from));
        // The scale back to 100: 10 is 11984 + 10 * 477.44, 16758; 40 stays, now
        // 11984 + 40 * 477.44, 31082.
        userTypes(top, QStringLiteral("100"));
        QCOMPARE(high->value(), 40.0);
        press(live.write);
        QCOMPARE(live.shown(), QStringLiteral("OK"));
        QCOMPARE(withoutBytes(device.configuration(), rescaled, from),
                 withoutBytes(withBytes(held, {{12, 0x76}, {13, 0x41}, {14, 0x6A}, {15, 0x79}}), rescaled, from));
        break;
    }
    }
    if (r.step != Step::UnknownWrite)
        QCOMPARE(live.boxes.count(), 0);
}

QTEST_MAIN(TestOldAfterWrite)
#include "tst_oldafterwrite.moc"
