#include <QtTest>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSpinBox>

#include <algorithm>
#include <cmath>
#include <memory>

#include "FormControls.h"
#include "KeyboardKit.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// Every value box of every catalogue row's page, typed into by keyboard as a user does
// after a read of a device that differs from the defaults in every field: select-all and
// the value digit by digit, or the old value erased key by key and the new one typed,
// then Apply by its shortcut with the focus still in the box. The device ends holding
// what it held with exactly the typed value laid over it: what a page that reads the
// same device and gets the same value in one step, its edit finished, writes. A value
// passed on the way (the 2 of 25) leaves nothing behind, and neither do the values and
// items the arrow keys pass on a box or a list. Rows are shared out between runs by
// ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;
using namespace KeyboardKit;
using namespace KeyTyping;

class TestKeyboardSweep : public QObject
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
    // What the device held before it was read, and what the page read.
    Config base;
    Config read;
    ModalHelper *boxes;
    QStringList faults;
    int cases = 0;

    QAbstractSpinBox *boxAt(const QString &path)
    {
        QWidget *w = atPath(live.page, path);
        if (!w)
            return nullptr;
        reach(w, live.page);
        auto *box = qobject_cast<QAbstractSpinBox *>(w);
        if (!box || !box->isVisibleTo(live.page) || !box->isEnabled() || box->isReadOnly())
            return nullptr;
        return box;
    }

    // The page reads the device as it was read first. A record a form cannot show leaves
    // the form as the last one left it: a read of the device's defaults comes before, so
    // that every case starts from the same screen.
    bool again()
    {
        if (live.reread(base) && live.reread(read))
            return true;
        faults << QStringLiteral("the page could not read the device again");
        return false;
    }

    // What the device holds after the page applied `edit`, which left the box at `v`:
    // by the shortcut with the focus in the box, or in one step, the edit finished.
    bool applied(const QString &path, double v, const std::function<void(QAbstractSpinBox *)> &edit,
                 bool byShortcut, Config *store)
    {
        if (!again())
            return false;
        QAbstractSpinBox *box = boxAt(path);
        if (!box)
            return false;
        edit(box);
        if (std::abs(valueOf(box) - v) > 1e-9) {
            faults << QStringLiteral("%1: %2 shows %3, not %4")
                          .arg(nameOf(box, live.page),
                               byShortcut ? QStringLiteral("typed in, it") : QStringLiteral("set, it"),
                               box->text(), textOf(box, v));
            return false;
        }
        if (byShortcut) {
            live.applyByShortcut();
        } else {
            emit box->editingFinished();
            live.page->apply();
        }
        *store = storeOf(*live.dev);
        return true;
    }

    // The arrow keys on a box or a list, a few steps away, the focus left there, then
    // Apply by its shortcut: the device holds what the same end value set in one step
    // leaves (two items of a list, three steps of a box).
    void arrowSteps(const QString &path)
    {
        if (!again())
            return;
        QWidget *w = atPath(live.page, path);
        if (!w)
            return;
        reach(w, live.page);
        auto *box = qobject_cast<QAbstractSpinBox *>(w);
        auto *combo = qobject_cast<QComboBox *>(w);
        if (!w->isVisibleTo(live.page) || !w->isEnabled() || (box && box->isReadOnly()))
            return;
        const int count = combo ? 2 : 3;
        const auto press = [w, count](Qt::Key key) {
            w->setFocus(Qt::OtherFocusReason);
            for (int i = 0; i < count; ++i)
                QTest::keyClick(w, key);
        };
        // Up, or down where up goes nowhere.
        const QString start = shown(w);
        int asked = boxes->count();
        Qt::Key key = Qt::Key_Up;
        press(key);
        if (shown(w) == start) {
            key = Qt::Key_Down;
            press(key);
        }
        const QString end = shown(w);
        const double value = box ? valueOf(box) : 0;
        const int item = combo ? combo->currentIndex() : -1;
        // A list whose items ask a question on the way is no way to compare.
        if (end == start || boxes->count() != asked)
            return;
        live.applyByShortcut();
        const Config keyed = storeOf(*live.dev);

        if (!again())
            return;
        w = atPath(live.page, path);
        reach(w, live.page);
        asked = boxes->count();
        if (combo) {
            activate(qobject_cast<QComboBox *>(w), item);
        } else {
            KeyTyping::setValue(qobject_cast<QAbstractSpinBox *>(w), value);
            emit qobject_cast<QAbstractSpinBox *>(w)->editingFinished();
        }
        if (shown(w) != end || boxes->count() != asked)
            return;
        live.page->apply();
        ++cases;
        const QStringList differ = storeDifferences(row.orqType, storeOf(*live.dev), keyed);
        if (!differ.isEmpty())
            faults << QStringLiteral("%1 %2 arrow steps to %3: %4 (in one step -> by arrows)")
                          .arg(nameOf(w, live.page))
                          .arg(count)
                          .arg(end, differ.join(QStringLiteral(", ")));
    }

    void sweepBox(const QString &path)
    {
        if (!again())
            return;
        QAbstractSpinBox *box = boxAt(path);
        if (!box)
            return;
        const QString name = nameOf(box, live.page);
        const QList<double> targets = targetsOf(box);
        for (int k = 0; k < targets.size(); ++k) {
            const double v = targets.at(k);
            const bool selectAll = k == 0;
            Config direct, typed;
            if (!applied(path, v, [v](QAbstractSpinBox *b) { KeyTyping::setValue(b, v); }, false, &direct))
                return;
            if (!applied(path, v, [v, selectAll](QAbstractSpinBox *b) { typeInto(b, textOf(b, v), selectAll); },
                         true, &typed))
                return;
            ++cases;
            const QStringList differ = storeDifferences(row.orqType, direct, typed);
            if (!differ.isEmpty())
                faults << QStringLiteral("%1 %2 %3: %4 (in one step -> typed)")
                              .arg(name, selectAll ? QStringLiteral("typed over") : QStringLiteral("erased, typed"),
                                   textOf(box, v), differ.join(QStringLiteral(", ")));
        }
    }
};

} // namespace

void TestKeyboardSweep::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestKeyboardSweep::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestKeyboardSweep::typed_data()
{
    addRowData(rowsWithForm());
}

void TestKeyboardSweep::typed()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config base, held;
    {
        auto reader = offlinePage(r);
        QVERIFY(reader);
        base = overlay(whole(written(reader.get())), defaults(row, reader.get()));
        held = overlay(base, allVaried(defaults(row, reader.get()), r.orqType, formLimits(reader.get()),
                                       quint32(row) * 100 + 81));
        base = asDeviceAnswers(reader.get(), base);
        held = asDeviceAnswers(reader.get(), held);
    }
    QElapsedTimer clock;
    clock.start();
    LiveWindow live;
    QVERIFY2(live.open(r, held), "no page read the device");
    live.page->setReadWait(500);
    Sweep s{r, live, base, storeOf(*live.dev), boxes.get(), {}};
    for (const QString &path : controlPaths(live.page)) {
        QWidget *w = atPath(live.page, path);
        if (qEnvironmentVariableIsSet("KB_ONLY") && !nameOf(w, live.page).contains(qEnvironmentVariable("KB_ONLY")))
            continue;
        const bool box = qobject_cast<QSpinBox *>(w) || qobject_cast<QDoubleSpinBox *>(w);
        if (box)
            s.sweepBox(path);
        if (box || qobject_cast<QComboBox *>(w))
            s.arrowSteps(path);
    }
    qInfo("%s: %d cases in %lld ms", qPrintable(tagOf(r)), s.cases, clock.elapsed());
    if (!s.faults.isEmpty())
        QFAIL(qPrintable(s.faults.mid(0, 25).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(s.faults.size())));
}

QTEST_MAIN(TestKeyboardSweep)
#include "tst_keyboardsweep.moc"
