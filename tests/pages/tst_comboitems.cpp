#include <QtTest>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QSet>

#include <functional>
#include <memory>

#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "FormControls.h"
#include "PageConfigs.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// Every combo box of every page that writes a parameter, on a page that read a device
// holding one of the combo's codes and then a device holding a code the combo has no
// item for: the page writes that code back as read, shows no item that would write
// something else, and every item chosen afterwards, the one shown included, writes its
// own code. What a combo shows is judged by another page reading what it writes.
// Every catalogue row with a form offline, and one row per page class read over the
// serial link. Rows are shared out between runs by ORQ_TEST_SHARD ("k/n").
using namespace PageConfigs;
using namespace FormControls;

class TestComboItems : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void offline_data();
    void offline();
    void overSerial_data();
    void overSerial();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

QList<OrqParam> asList(const Config &c)
{
    QList<OrqParam> list;
    for (const OrqParam &p : c)
        list << p;
    return list;
}

Config withData(Config c, quint8 id, const QByteArray &data)
{
    const bool buffered = c.value(id).isBuf();
    c[id] = buffered ? OrqParam(id, data, quint8(0)) : OrqParam(id, data);
    return c;
}

QList<quint8> differing(const Config &a, const Config &b)
{
    QList<quint8> ids;
    for (quint8 id : differingIds(a, b)) {
        // The date some pages write is their clock's.
        if (id != 2)
            ids << id;
    }
    return ids;
}

// The bits of `mask` filled, from the lowest, with the bits of `k`.
QByteArray deposit(quint32 k, const QByteArray &mask)
{
    QByteArray out(mask.size(), '\0');
    for (int i = 0; i < mask.size(); ++i) {
        for (int bit = 0; bit < 8; ++bit) {
            if (!(quint8(mask.at(i)) & (1u << bit)))
                continue;
            if (k & 1)
                out[i] = char(quint8(out.at(i)) | (1u << bit));
            k >>= 1;
        }
    }
    return out;
}

QByteArray masked(const QByteArray &data, const QByteArray &mask)
{
    QByteArray out(mask.size(), '\0');
    for (int i = 0; i < mask.size() && i < data.size(); ++i)
        out[i] = char(quint8(data.at(i)) & quint8(mask.at(i)));
    return out;
}

int bitCount(const QByteArray &mask)
{
    int n = 0;
    for (char c : mask)
        n += qPopulationCount(quint8(c));
    return n;
}

QString quoted(const QString &text)
{
    return QStringLiteral("\"%1\"").arg(text);
}

struct Sweep
{
    OrqObject *page;
    // Shows what a page wrote, as a new read of the device would.
    OrqObject *reader;
    ModalHelper *boxes;
    // What the device holds but for the combo's field.
    Config base;
    // The page reads a device holding the configuration.
    std::function<void(const Config &)> read;
    // The page reads the same list again.
    void reread(const Config &c)
    {
        QList<OrqParam> list = asList(c);
        page->setValues(list);
    }
    QStringList faults;
    int combos = 0;
    int unreachable = 0;
    int asking = 0;
    int codes = 0;

    void fault(const QString &name, const QString &text) { faults << name + QStringLiteral(": ") + text; }

    // What the reader's combo shows after reading `first` and then `config`: `first`
    // makes it show another item, which a code it has no item for must not leave.
    QString readBack(const QString &path, const Config &first, const Config &config)
    {
        QList<OrqParam> a = asList(first), b = asList(config);
        reader->setValues(a);
        reader->setValues(b);
        QWidget *w = atPath(reader, path);
        return w ? shown(w) : QStringLiteral("<no control>");
    }

    QComboBox *reached(const QString &path)
    {
        auto *c = qobject_cast<QComboBox *>(atPath(page, path));
        if (!c)
            return nullptr;
        reach(c, page);
        return c->isVisibleTo(page) && c->isEnabled() ? c : nullptr;
    }

    void run()
    {
        for (const QString &path : controlPaths(page)) {
            if (qobject_cast<QComboBox *>(atPath(page, path)))
                sweepCombo(path);
        }
    }

    void sweepCombo(const QString &path)
    {
        reread(base);
        QComboBox *c = reached(path);
        if (!c) {
            ++unreachable;
            return;
        }
        const QString name = nameOf(c, page);
        const Config asRead = whole(written(page));

        // What each item writes, picked in turn on the page that read the device.
        const int boxesBefore = boxes->count();
        QMap<int, Config> byItem;
        for (int i = 0; i < c->count(); ++i) {
            c = reached(path);
            if (!c)
                break;
            if (!itemEnabled(c, i))
                continue;
            activate(c, i);
            byItem[i] = whole(written(page));
        }
        // A combo whose choice the page asks about is answered by the helper: the
        // answer, not the item, decides what is written.
        if (boxes->count() > boxesBefore) {
            ++asking;
            return;
        }
        QSet<quint8> ids;
        for (const Config &w : qAsConst(byItem)) {
            for (quint8 id : differing(asRead, w))
                ids.insert(id);
        }
        if (ids.isEmpty())
            return;
        ++combos;
        seenByItem.clear();
        for (quint8 id : qAsConst(ids))
            sweepField(path, name, id, asRead, byItem);
    }

    // What another page shows reading what each item writes, as far as asked.
    QMap<int, QString> seenByItem;

    QString seen(const QString &path, int item, const QMap<int, Config> &byItem)
    {
        if (!seenByItem.contains(item))
            seenByItem[item] = readBack(path, byItem.value(item), byItem.value(item));
        return seenByItem.value(item);
    }

    // An item whose writes another page shows otherwise than `text`, -1 if none.
    int otherItem(const QString &path, const QString &text, const QMap<int, Config> &byItem)
    {
        for (int item : byItem.keys()) {
            const QString s = seen(path, item, byItem);
            if (s != text && s != quoted(QString()))
                return item;
        }
        return -1;
    }

    void sweepField(const QString &path, const QString &name, quint8 id, const Config &asRead,
                    const QMap<int, Config> &byItem)
    {
        if (!asRead.contains(id) || !base.contains(id))
            return;
        const QByteArray held = base.value(id).data();
        // The bits the items move, and the values they give them.
        QByteArray mask(held.size(), '\0');
        for (const Config &w : byItem) {
            const QByteArray d = w.value(id).data();
            if (!w.contains(id) || d.size() != held.size())
                return;
            for (int i = 0; i < d.size(); ++i)
                mask[i] = char(quint8(mask.at(i)) | (quint8(d.at(i)) ^ quint8(held.at(i))));
        }
        QSet<QByteArray> values{masked(held, mask)};
        int withCode = -1;
        for (auto it = byItem.begin(); it != byItem.end(); ++it) {
            values.insert(masked(it.value().value(id).data(), mask));
            if (withCode < 0 && it.value().value(id).data() != held)
                withCode = it.key();
        }
        // The first value without item; the whole bytes of the field when its items use
        // every value of their bits (0 and 1 of an enable switch).
        QList<QByteArray> unknown;
        const auto firstWithout = [&](const QByteArray &bits) {
            const quint32 span = bitCount(bits) >= 12 ? 4096u : 1u << bitCount(bits);
            for (quint32 k = 0; k < span && unknown.isEmpty(); ++k) {
                const QByteArray v = deposit(k, bits);
                if (!values.contains(masked(v, mask)) || masked(v, mask) != v)
                    unknown << v;
            }
        };
        firstWithout(mask);
        if (unknown.isEmpty()) {
            QByteArray bytes = mask;
            for (char &b : bytes)
                b = b ? char(0xFF) : char(0);
            firstWithout(bytes);
        }
        if (withCode < 0 || unknown.isEmpty())
            return;
        const Config itemHeld = withData(base, id, byItem.value(withCode).value(id).data());
        for (const QByteArray &u : qAsConst(unknown)) {
            QByteArray data = held;
            // The bits the value covers replace the held ones.
            QByteArray covers = mask;
            for (int i = 0; i < covers.size(); ++i)
                covers[i] = char(quint8(mask.at(i)) | quint8(u.at(i)));
            for (int i = 0; i < data.size(); ++i)
                data[i] = char((quint8(data.at(i)) & ~quint8(covers.at(i))) | quint8(u.at(i)));
            const Config device = withData(base, id, data);
            ++codes;
            checkUnknown(path, name, id, itemHeld, device, byItem);
        }
    }

    // `earlier` holds a code with item, `device` one without.
    void checkUnknown(const QString &path, const QString &name, quint8 id, const Config &earlier,
                      const Config &device, const QMap<int, Config> &byItem)
    {
        const QString code = QStringLiteral("after reading %1=%2").arg(id).arg(hexOf(device, id));
        read(earlier);
        read(device);
        QComboBox *c = reached(path);
        if (!c)
            return;
        const Config got = whole(written(page));
        if (got.value(id).data() != device.value(id).data())
            fault(name, QStringLiteral("%1 it writes %2").arg(code, hexOf(got, id)));
        const QString now = shown(c);
        const int other = otherItem(path, now, byItem);
        if (other >= 0) {
            const QString back = readBack(path, byItem.value(other), got);
            if (back != now)
                fault(name, QStringLiteral("%1 it shows %2 and writes %3=%4, which reads as %5")
                                .arg(code, now)
                                .arg(id)
                                .arg(hexOf(got, id), back));
        }
        for (auto it = byItem.begin(); it != byItem.end(); ++it) {
            reread(device);
            c = reached(path);
            if (!c)
                return;
            const QString item = quoted(c->itemText(it.key()));
            activate(c, it.key());
            const Config chosen = whole(written(page));
            // An item that reads back as another is the edit sweep's concern; one that
            // writes what it writes after the first read is sound.
            if (seen(path, it.key(), byItem) != item
                || chosen.value(id).data() == it.value().value(id).data())
                continue;
            const int before = otherItem(path, item, byItem);
            if (before < 0)
                continue;
            const QString back = readBack(path, byItem.value(before), chosen);
            if (back != item)
                fault(name, QStringLiteral("%1 item %2 writes %3=%4, which reads as %5")
                                .arg(code, item)
                                .arg(id)
                                .arg(hexOf(chosen, id), back));
        }
    }

    void report(const QString &tag, const QString &how) const
    {
        qInfo("%s %s: %d combos, %d codes without item (%d hidden or disabled, %d asking), %d faults",
              qPrintable(tag), qPrintable(how), combos, codes, unreachable, asking,
              int(faults.size()));
    }

    void check() const
    {
        if (!faults.isEmpty())
            QFAIL(qPrintable(faults.mid(0, 25).join(QLatin1Char('\n'))
                             + QStringLiteral("\n(%1 faults)").arg(faults.size())));
    }
};

// What a device of the row holds: what a new page writes, with the row's defaults.
Config heldBy(int row, OrqObject *page)
{
    Config held = whole(written(page));
    for (const OrqParam &p : defaults(row, page))
        held[p.param()] = p;
    return held;
}

} // namespace

void TestComboItems::initTestCase()
{
    QLoggingCategory::setFilterRules(QStringLiteral("orq.*=false"));
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestComboItems::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestComboItems::offline_data()
{
    const QList<int> rows = rowsWithForm();
    QVERIFY(rows.size() > OrqList::instance()->count() / 3);
    addRowData(rows);
}

void TestComboItems::offline()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    auto page = offlinePage(r);
    auto reader = offlinePage(r);
    QVERIFY(page && reader);
    QElapsedTimer clock;
    clock.start();
    boxes->clear();
    const Config held = heldBy(row, page.get());
    // The combos of a radio technology show under that technology only: a page with a
    // technology switch reads each one in turn.
    QList<Config> devices{held};
    if (held.contains(5) && (r.nebType == 13 || r.nebType == 14)) {
        for (char technology : {0, 1, 2})
            devices << withData(held, 5, QByteArray(1, technology));
    }
    QStringList faults;
    for (const Config &device : qAsConst(devices)) {
        OrqObject *p = page.get();
        Sweep s{p, reader.get(), boxes.get(), device, [p](const Config &c) {
                    QList<OrqParam> list = asList(c);
                    p->setValues(list);
                }};
        s.run();
        const QString with = QStringLiteral("5=%1").arg(hexOf(device, 5));
        s.report(tagOf(r), QStringLiteral("offline with %1 in %2 ms").arg(with).arg(clock.elapsed()));
        for (const QString &f : qAsConst(s.faults))
            faults << QStringLiteral("[%1] %2").arg(with, f);
        page = offlinePage(r);
    }
    if (!faults.isEmpty())
        QFAIL(qPrintable(faults.mid(0, 25).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 faults)").arg(faults.size())));
}

void TestComboItems::overSerial_data()
{
    addRowData(classRows());
}

// Each read is the page's reload from the emulated device over the serial link.
void TestComboItems::overSerial()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    auto reader = offlinePage(r);
    QVERIFY(reader);
    const Config held = heldBy(row, reader.get());

    const std::unique_ptr<EmulatedDevice> device = deviceOf(r, held);
    EmulatedDevice &dev = *device;

    EmulatorPty pty(&dev);
    QVERIFY(pty.isValid());
    setSerialPortNameProvider([&pty]() { return pty.slaveName(); });
    std::unique_ptr<OrqObject> page(connectSerial(nullptr, nullptr));
    setSerialPortNameProvider(nullptr);
    QVERIFY2(page, "the serial factory built no page for the row's identity");
    boxes->clear();
    OrqObject *p = page.get();
    QElapsedTimer clock;
    clock.start();
    Sweep s{p, reader.get(), boxes.get(), held, [p, &dev](const Config &c) {
                for (const OrqParam &v : c)
                    dev.setParam(v.param(), v.data(), v.isBuf());
                p->reload();
            }};
    s.run();
    s.report(tagOf(r), QStringLiteral("over serial in %1 ms").arg(clock.elapsed()));
    s.check();
}

QTEST_MAIN(TestComboItems)
#include "tst_comboitems.moc"
