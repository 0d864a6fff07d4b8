#include <QtTest>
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
// passed on the way (the 2 of 25) leaves nothing behind, and neither do the arrow keys
// taken there and back. Rows are shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;
using namespace KeyboardKit;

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

Config overlay(Config under, const Config &over)
{
    for (const OrqParam &p : over)
        under[p.param()] = p;
    return under;
}

double valueOf(const QAbstractSpinBox *box)
{
    if (const auto *s = qobject_cast<const QSpinBox *>(box))
        return s->value();
    return qobject_cast<const QDoubleSpinBox *>(box)->value();
}

double minimumOf(const QAbstractSpinBox *box)
{
    if (const auto *s = qobject_cast<const QSpinBox *>(box))
        return s->minimum();
    return qobject_cast<const QDoubleSpinBox *>(box)->minimum();
}

double maximumOf(const QAbstractSpinBox *box)
{
    if (const auto *s = qobject_cast<const QSpinBox *>(box))
        return s->maximum();
    return qobject_cast<const QDoubleSpinBox *>(box)->maximum();
}

// The value in one step, as the edit sweep sets it.
void setDirectly(QAbstractSpinBox *box, double v)
{
    if (auto *s = qobject_cast<QSpinBox *>(box))
        s->setValue(int(std::lround(v)));
    else
        qobject_cast<QDoubleSpinBox *>(box)->setValue(v);
}

// Values a user types: the largest, and one between the ends with several digits, each
// other than the one shown.
QList<double> targetsOf(const QAbstractSpinBox *box)
{
    const double min = minimumOf(box), max = maximumOf(box), now = valueOf(box);
    QList<double> out;
    const auto add = [&](double v) {
        if (!out.contains(v) && std::abs(v - now) > 1e-9 && v >= min && v <= max)
            out << v;
    };
    add(max);
    if (const auto *d = qobject_cast<const QDoubleSpinBox *>(box)) {
        const double scale = std::pow(10.0, d->decimals());
        add(std::round((min + (max - min) * 0.37) * scale) / scale);
    } else {
        add(std::floor(min + (max - min) * 0.37));
    }
    return out;
}

struct Sweep
{
    const Row &row;
    LiveWindow &live;
    // What the device held before it was read, and what the page read.
    Config base;
    Config read;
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
        if (qEnvironmentVariableIsSet("KB_ONLY"))
        {
            QStringList sib;
            for (auto *d : box->parentWidget()->findChildren<QDoubleSpinBox *>())
                sib << QStringLiteral("%1=%2[%3,%4]").arg(d->objectName().mid(14)).arg(d->value()).arg(d->minimum()).arg(d->maximum());
            for (auto *d : box->parentWidget()->findChildren<QSpinBox *>())
                sib << QStringLiteral("%1=%2[%3,%4]").arg(d->objectName()).arg(d->value()).arg(d->minimum()).arg(d->maximum());
            qInfo() << "before" << byShortcut << box->text() << sib.join(" ");
        }
        edit(box);
        if (std::abs(valueOf(box) - v) > 1e-9) {
            faults << QStringLiteral("%1: %2 shows %3, not %4")
                          .arg(nameOf(box, live.page),
                               byShortcut ? QStringLiteral("typed in, it") : QStringLiteral("set, it"),
                               box->text(), typedText(box, v));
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
            if (!applied(path, v, [v](QAbstractSpinBox *b) { setDirectly(b, v); }, false, &direct))
                return;
            if (!applied(path, v, [v, selectAll](QAbstractSpinBox *b) { typeInto(b, typedText(b, v), selectAll); },
                         true, &typed))
                return;
            ++cases;
            const QStringList differ = storeDifferences(row.orqType, direct, typed);
            if (!differ.isEmpty())
                faults << QStringLiteral("%1 %2 %3: %4 (in one step -> typed)")
                              .arg(name, selectAll ? QStringLiteral("typed over") : QStringLiteral("erased, typed"),
                                   typedText(box, v), differ.join(QStringLiteral(", ")));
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
    }
    QElapsedTimer clock;
    clock.start();
    LiveWindow live;
    QVERIFY2(live.open(r, held), "no page read the device");
    live.page->setReadWait(500);
    Sweep s{r, live, base, storeOf(*live.dev), {}};
    if (qEnvironmentVariableIsSet("KB_ONLY"))
        for (quint8 id : s.read.keys())
            qInfo() << id << hexOf(s.base, id) << hexOf(s.read, id);
    for (const QString &path : controlPaths(live.page)) {
        QWidget *w = atPath(live.page, path);
        if (qEnvironmentVariableIsSet("KB_ONLY") && !nameOf(w, live.page).contains(qEnvironmentVariable("KB_ONLY")))
            continue;
        if (qobject_cast<QSpinBox *>(w) || qobject_cast<QDoubleSpinBox *>(w))
            s.sweepBox(path);
    }
    qInfo("%s: %d cases in %lld ms", qPrintable(tagOf(r)), s.cases, clock.elapsed());
    if (!s.faults.isEmpty())
        QFAIL(qPrintable(s.faults.mid(0, 25).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(s.faults.size())));
}

QTEST_MAIN(TestKeyboardSweep)
#include "tst_keyboardsweep.moc"
