#include <QtTest>
#include <QElapsedTimer>
#include <QLoggingCategory>

#include <memory>

#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "support/WheelTurns.h"

// Every catalogue row's page in the main window reads a device that differs from the
// defaults in every field; with the focus away from the form, one wheel notch goes
// over every widget the page shows (one way, then after a new read the other way),
// then Apply: the device holds what it held, byte for byte, and no notch took the
// focus. Rows are shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace KeyboardKit;

class TestWheelSweep : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void wheelThenApply_data();
    void wheelThenApply();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

void TestWheelSweep::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestWheelSweep::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestWheelSweep::wheelThenApply_data()
{
    addRowData(rowsWithForm());
}

void TestWheelSweep::wheelThenApply()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config held;
    {
        auto reader = offlinePage(r);
        QVERIFY(reader);
        Config base = whole(written(reader.get()));
        for (const OrqParam &p : defaults(row, reader.get()))
            base[p.param()] = p;
        held = base;
        for (const OrqParam &p : allVaried(defaults(row, reader.get()), r.orqType, formLimits(reader.get()),
                                           quint32(row) * 100 + 89))
            held[p.param()] = p;
        held = asDeviceAnswers(reader.get(), held);
    }
    QElapsedTimer clock;
    clock.start();
    LiveWindow live;
    QVERIFY2(live.open(r, held), "no page read the device");
    live.page->setReadWait(500);
    QStringList faults;
    for (const int angle : {120, -120}) {
        const QString way = angle > 0 ? QStringLiteral("up") : QStringLiteral("down");
        QVERIFY2(live.reread(held), "the page could not read the device again");
        const Config read = storeOf(*live.dev);
        // The focus away from every control, as on the Apply button of a toolbar.
        live.window->setFocus(Qt::OtherFocusReason);
        const QStringList tookFocus = WheelTurns::turnOverEvery(live.page, angle);
        if (!tookFocus.isEmpty())
            faults << QStringLiteral("wheel %1 gave the focus to %2").arg(way, tookFocus.join(QStringLiteral(", ")));
        boxes->clear();
        live.dev->clearWrites();
        live.page->apply();
        // What went out, as the device then answers it.
        Config after = storeOf(*live.dev);
        Config sent;
        for (const OrqParam &w : live.dev->writes())
            sent[w.param()] = after.value(w.param());
        after = overlay(after, asDeviceAnswers(live.page, sent));
        const QStringList moved = storeDifferences(r.orqType, read, after);
        if (!moved.isEmpty())
            faults << QStringLiteral("wheel %1 then Apply changed %2").arg(way, moved.join(QStringLiteral(", ")));
    }
    qInfo("%s: %lld ms", qPrintable(tagOf(r)), clock.elapsed());
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.join(QLatin1Char('\n'))));
}

QTEST_MAIN(TestWheelSweep)
#include "tst_wheelsweep.moc"
