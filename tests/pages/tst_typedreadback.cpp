#include <QtTest>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSpinBox>

#include <memory>

#include "FormControls.h"
#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"

// Every value box of every catalogue row's page, typed into by keyboard with what its
// field may not hold as typed: values between the box's steps, its bounds, more decimals
// than it shows. Enter, then Apply by its shortcut. The box shows what the device then
// holds: after Enter as after the write, and a new page that reads the device shows the
// same and writes the same bytes back. Rows are shared out between runs by
// ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;
using namespace KeyboardKit;
using namespace KeyTyping;

class TestTypedReadBack : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void typed_data();
    void typed();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

struct Sweep
{
    const Row &row;
    LiveWindow &live;
    QStringList faults;
    int cases = 0;

    QAbstractSpinBox *boxAt(QWidget *page, const QString &path)
    {
        QWidget *w = atPath(page, path);
        if (!w)
            return nullptr;
        reach(w, page);
        auto *box = qobject_cast<QAbstractSpinBox *>(w);
        if (!box || !box->isVisibleTo(page) || !box->isEnabled() || box->isReadOnly())
            return nullptr;
        if (!qobject_cast<QSpinBox *>(box) && !qobject_cast<QDoubleSpinBox *>(box))
            return nullptr;
        return box;
    }

    void sweepBox(const QString &path)
    {
        QAbstractSpinBox *box = boxAt(live.page, path);
        if (!box)
            return;
        const QString name = nameOf(box, live.page);
        for (const QString &text : offGridTexts(box)) {
            box = boxAt(live.page, path);
            if (!box)
                return;
            const Config before = storeOf(*live.dev);
            typeInto(box, text, true);
            QTest::keyClick(box, Qt::Key_Return);
            const QString entered = valueText(box);
            live.applyByShortcut();
            box = boxAt(live.page, path);
            if (!box)
                return;
            const Config after = storeOf(*live.dev);
            ++cases;
            const QString context = QStringLiteral("%1 typed %2").arg(name, text);
            if (valueText(box) != entered)
                faults << QStringLiteral("%1: %2 after Enter, %3 after Apply").arg(context, entered, valueText(box));

            // A page that reads what the device holds now.
            auto fresh = offlinePage(row);
            PageKit::load(fresh.get(), after.values());
            QAbstractSpinBox *again = boxAt(fresh.get(), path);
            if (again && valueText(again) != valueText(box))
                faults << QStringLiteral("%1: shows %2, a new read %3").arg(context, valueText(box), valueText(again));
            const Config rewritten = whole(PageKit::written(fresh.get()));
            for (quint8 id : differingIds(before, after)) {
                if (id == 2 || isRuled(row.orqType == 96 ? 32 : row.orqType, id) || !rewritten.contains(id))
                    continue;
                if (hexOf(rewritten, id) != hexOf(after, id))
                    faults << QStringLiteral("%1: %2 written, a new read writes %3")
                                  .arg(context, hexOf(after, id), hexOf(rewritten, id));
            }
        }
    }
};

} // namespace

void TestTypedReadBack::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestTypedReadBack::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestTypedReadBack::typed_data()
{
    addRowData(rowsWithForm());
}

void TestTypedReadBack::typed()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config held;
    {
        auto reader = offlinePage(r);
        QVERIFY(reader);
        const Config base = overlay(whole(written(reader.get())), defaults(row, reader.get()));
        held = asDeviceAnswers(reader.get(), overlay(base, allVaried(defaults(row, reader.get()), r.orqType,
                                                                     formLimits(reader.get()), quint32(row) * 100 + 92)));
    }
    QElapsedTimer clock;
    clock.start();
    LiveWindow live;
    QVERIFY2(live.open(r, held), "no page read the device");
    live.page->setReadWait(500);
    // A device on an LTE-M radio holds the extended logging record the page then writes,
    // which the offline page this device was built from does not write.
    Config missing;
    for (const OrqParam &p : whole(written(live.page))) {
        if (!live.dev->hasParam(p.param()))
            missing[p.param()] = p;
    }
    if (!missing.isEmpty())
        QVERIFY2(live.reread(missing), "the page did not read the device again");
    // The LTE-M modem's preparation, sent each time the page shows an LTE-M radio record,
    // is answered as a modem answers it: unanswered, each write would wait out its owed
    // answer.
    live.dev->setHandler(0xF2, [](const DeviceEmulator::Request &) {
        return QList<DeviceEmulator::Frame>{{1, QByteArray()}};
    });
    Sweep s{r, live, {}};
    for (const QString &path : controlPaths(live.page))
        s.sweepBox(path);
    qInfo("%s: %d cases in %lld ms", qPrintable(tagOf(r)), s.cases, clock.elapsed());
    if (!s.faults.isEmpty())
        QFAIL(qPrintable(s.faults.mid(0, 25).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(s.faults.size())));
}

QTEST_MAIN(TestTypedReadBack)
#include "tst_typedreadback.moc"
