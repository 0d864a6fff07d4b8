#include <QtTest>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSet>
#include <QSpinBox>

#include <algorithm>
#include <memory>

#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "PageConfigs.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"

// Every page with a form, for every catalogue row: a configuration read and applied
// again, untouched, leaves every byte as it was. The configurations are the row's
// default file and systematic variations of each of its parameters: every code of a
// byte, the limits of wider fields, values just beyond the form's spin boxes, and
// bytes of the records set to their extremes. A page is loaded and written back.
// Against an emulated device behind the serial link, the default configuration is
// read and applied as a technician's first read and apply would.
// A real device differs from the defaults in all its fields at once: seeded lists in
// which every parameter holds another value the page could read are read by a new
// page and then over what it shows, offline and over the serial link. Every present
// default file loads into its page and is written back as it stands.
using namespace PageConfigs;

class TestReadApply : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void offline_data();
    void offline();
    void device_data();
    void device();
    void allFieldsVaried_data();
    void allFieldsVaried();
    void allFieldsVariedOverSerial_data();
    void allFieldsVariedOverSerial();
    void defaultFilesWriteBack_data();
    void defaultFilesWriteBack();
    void twoLists_data();
    void twoLists();
    void twoDevicesOverSerial_data();
    void twoDevicesOverSerial();
    void otherSizesOverSerial_data();
    void otherSizesOverSerial();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

// The variations of one value. Bytes take every code when `everyCode`, else their
// limits, their bit fields' edges and the form's limits.
QList<QByteArray> variations(const OrqParam &p, const QList<qint64> &limits, bool everyCode)
{
    const QByteArray base = p.data();
    const int n = base.size();
    QList<QByteArray> out;
    if (!p.isBuf() && n == 1) {
        QList<qint64> codes;
        if (everyCode) {
            for (int code = 0; code < 256; ++code)
                codes << code;
        } else {
            codes = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0x0F, 0x10, 0x12, 0x30, 0x3F, 0x40, 0x7F,
                     0x80, 0xC0, 0xFE, 0xFF, quint8(base.at(0)) - 1, quint8(base.at(0)) + 1};
            codes << limits;
        }
        for (qint64 c : qAsConst(codes)) {
            if (c >= 0 && c <= 0xFF && !out.contains(QByteArray(1, char(c))))
                out << QByteArray(1, char(c));
        }
    } else if (!p.isBuf() && (n == 2 || n == 4)) {
        const qint64 top = n == 2 ? 0xFFFF : 0xFFFFFFFFLL;
        QList<qint64> values = {0, 1, 5, 9, 10, 99, 100, 150, 255, 256, 300, 0x7F, 0x80,
                                top / 2, top / 2 + 1, top - 1, top};
        if (n == 4)
            values << 4000000 << 4000001 << 5000000 << 0x7FFFFFFF;
        values << limits;
        for (qint64 v : qAsConst(values)) {
            const QByteArray b = littleEndian(v, n);
            if (!out.contains(b))
                out << b;
        }
    } else {
        // Records: each byte at its extremes and at its other half.
        for (int i = 0; i < n; ++i) {
            for (quint8 v : {quint8(0x00), quint8(0x01), quint8(0x80), quint8(0xFF),
                             quint8(quint8(base.at(i)) ^ 0x55)}) {
                QByteArray b = base;
                b[i] = char(v);
                if (b != base && !out.contains(b))
                    out << b;
            }
        }
    }
    out.removeAll(base);
    return out;
}

QList<OrqParam> asList(const Config &c)
{
    QList<OrqParam> list;
    for (const OrqParam &p : c)
        list << p;
    return list;
}

// What differs, one entry a parameter: "id: held -> written".
struct Differences
{
    QStringList own;

    void add(const OrqObject *page, quint8 id, const QByteArray &held, const QByteArray &now,
             const QString &what)
    {
        if (isRuled(page->orqType() == 96 ? 32 : page->orqType(), id))
            return;
        own << QStringLiteral("%1 id %2 (%3): %4 -> %5")
                   .arg(what)
                   .arg(id)
                   .arg(page->paramName(id), QString::fromLatin1(held.toHex()),
                        QString::fromLatin1(now.toHex()));
    }
};

// Written values against the configuration given: a parameter the page does not
// write stays as the device holds it.
void compareWritten(OrqObject *page, const Config &given, const QString &what, Differences *d)
{
    const Config out = whole(written(page));
    for (const OrqParam &p : out) {
        if (!given.contains(p.param()))
            continue;
        const QByteArray held = given.value(p.param()).data();
        if (p.data() != held)
            d->add(page, p.param(), held, p.data(), what);
    }
}

void report(const Differences &d)
{
    if (!d.own.isEmpty())
        QFAIL(qPrintable(d.own.mid(0, 12).join(QLatin1Char('\n'))
                         + QStringLiteral("\n(%1 differences)").arg(d.own.size())));
}

} // namespace

void TestReadApply::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestReadApply::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

namespace {

// Rows whose page has a form. Every code of every byte on the last row of each model
// and sub-type, which has the most parameters; their limits on the others.
void formRows()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("everyCode");
    const OrqList *list = OrqList::instance();
    QMap<QPair<quint32, quint32>, int> last;
    for (int i = 0; i < list->count(); ++i)
        last[qMakePair(list->orqTypeAt(i), list->orqSubTypeAt(i))] = i;
    int forms = 0;
    for (int i : rowsWithForm()) {
        const Row r = rowAt(i);
        // This shard's share of them (ORQ_TEST_SHARD).
        if (inShard(forms++))
            QTest::newRow(qPrintable(tagOf(r)))
                << i << (last.value(qMakePair(r.orqType, r.orqSubType)) == i);
    }
    // Most rows name a page with a form.
    QVERIFY2(forms > list->count() / 3, qPrintable(QString::number(forms)));
}

} // namespace

void TestReadApply::offline_data()
{
    formRows();
}

void TestReadApply::offline()
{
    QFETCH(int, row);
    QFETCH(bool, everyCode);
    const Row r = rowAt(row);
    auto page = offlinePage(r);
    QVERIFY(page);
    const Config base = defaults(row, page.get());
    const QList<qint64> limits = formLimits(page.get());

    Differences d;
    QList<OrqParam> list = asList(base);
    page->setValues(list);
    compareWritten(page.get(), base, QStringLiteral("default"), &d);

    // A variation is read alone over the page showing the rest, as a device differing
    // in that parameter only would be.
    for (const OrqParam &p : base) {
        for (const QByteArray &v : variations(p, limits, everyCode)) {
            Config varied = base;
            const OrqParam one = p.isBuf() ? OrqParam(p.param(), v, quint8(0)) : OrqParam(p.param(), v);
            varied[p.param()] = one;
            QList<OrqParam> l = {one};
            page->setValues(l);
            compareWritten(page.get(), varied,
                           QStringLiteral("id %1 = %2:").arg(p.param()).arg(QString::fromLatin1(v.toHex())),
                           &d);
        }
        // Back to the default before the next parameter varies.
        QList<OrqParam> l = asList(base);
        page->setValues(l);
    }
    report(d);
}

void TestReadApply::device_data()
{
    formRows();
}

namespace {

// A device holds every parameter its page writes (a revision may write more than the
// file it shares with an earlier one): `values` over what a new page writes.
Config heldByDevice(const Config &values, OrqObject *page)
{
    Config c = whole(written(page));
    for (const OrqParam &p : values)
        c[p.param()] = p;
    return c;
}

// A device of the row holding `held`, read over the serial link and applied back
// untouched: what changed on it goes to `d`, with the boxes shown meanwhile.
void serialReadApply(const Row &r, const Config &held, ModalHelper *boxes, Differences *d)
{
    boxes->clear();
    SerialDevice device(r, held);
    QVERIFY2(device.page, "the serial factory built no page for the row's identity, or it did not read");
    OrqObject *page = device.page.get();
    EmulatedDevice &dev = device.dev;

    QMap<quint8, QByteArray> before;
    for (quint8 id : dev.paramIds())
        before[id] = dev.param(id);
    dev.clearWrites();
    QCOMPARE(page->apply(), 0);
    QVERIFY(!dev.writes().isEmpty());
    for (quint8 id : dev.paramIds()) {
        if (dev.param(id) != before.value(id))
            d->add(page, id, before.value(id), dev.param(id), QStringLiteral("device"));
    }
    for (const QString &text : boxes->texts())
        d->own << QStringLiteral("box: %1").arg(text);
    QCOMPARE(dev.restartCount(), 0);
}

} // namespace

void TestReadApply::device()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config base;
    {
        auto page = offlinePage(r);
        QVERIFY(page);
        base = heldByDevice(defaults(row, page.get()), page.get());
    }
    Differences d;
    serialReadApply(r, base, boxes.get(), &d);
    if (QTest::currentTestFailed())
        return;
    report(d);
}

namespace {

// Seeded lists a row is read with: each new page reads four, one over the other.
const quint32 ListsPerRow = 16;
const quint32 ListsPerPage = 4;



QString describe(const Config &c)
{
    QStringList out;
    for (const OrqParam &p : c)
        out << QStringLiteral("%1=%2").arg(p.param()).arg(QString::fromLatin1(p.data().toHex()));
    return out.join(QLatin1Char(' '));
}

// The last row of each page class: it has the most parameters of its family.
void familyRows()
{
    QTest::addColumn<int>("row");
    const QMap<QString, int> last = classRowsByName();
    int ordinal = 0;
    for (auto it = last.constBegin(); it != last.constEnd(); ++it) {
        if (inShard(ordinal++))
            QTest::newRow(qPrintable(it.key() + QLatin1Char(' ') + tagOf(rowAt(it.value()))))
                << it.value();
    }
}

} // namespace

void TestReadApply::allFieldsVaried_data()
{
    formRows();
}

void TestReadApply::allFieldsVaried()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    auto page = offlinePage(r);
    QVERIFY(page);
    const Config base = defaults(row, page.get());
    const QList<qint64> limits = formLimits(page.get());

    boxes->clear();
    Differences d;
    for (quint32 k = 0; k < ListsPerRow; ++k) {
        if (k % ListsPerPage == 0 && k > 0) {
            page = offlinePage(r);
            QVERIFY(page);
        }
        const Config varied = allVaried(base, r.orqType, limits, quint32(row) * 100 + k);
        QList<OrqParam> l = asList(varied);
        page->setValues(l);
        const int before = d.own.size();
        compareWritten(page.get(), varied, QStringLiteral("list %1").arg(k), &d);
        if (d.own.size() > before)
            d.own << QStringLiteral("  list %1 read: %2").arg(k).arg(describe(varied));
    }
    // Values read in are shown as they are, never questioned.
    for (const QString &text : boxes->texts())
        d.own << QStringLiteral("box: %1").arg(text);
    report(d);
}

void TestReadApply::allFieldsVariedOverSerial_data()
{
    familyRows();
}

void TestReadApply::allFieldsVariedOverSerial()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config varied;
    {
        auto page = offlinePage(r);
        QVERIFY(page);
        varied = heldByDevice(allVaried(defaults(row, page.get()), r.orqType,
                                        formLimits(page.get()), quint32(row) * 100 + 99),
                              page.get());
    }
    Differences d;
    serialReadApply(r, varied, boxes.get(), &d);
    if (QTest::currentTestFailed())
        return;
    if (!d.own.isEmpty())
        d.own << QStringLiteral("  read: %1").arg(describe(varied));
    report(d);
}

namespace {

int fileIdentity(const QString &path, const char *key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return QJsonDocument::fromJson(file.readAll())
        .object()
        .value(QStringLiteral("orq"))
        .toObject()
        .value(QLatin1String(key))
        .toInt(-1);
}

int fileNebType(const QString &path)
{
    return fileIdentity(path, "nebType");
}

int fileRevision(const QString &path)
{
    return fileIdentity(path, "orqRev");
}

} // namespace

void TestReadApply::defaultFilesWriteBack_data()
{
    QTest::addColumn<int>("row");
    const OrqList *list = OrqList::instance();
    QSet<QString> files;
    QSet<QString> loaded;
    for (int i = 0; i < list->count(); ++i) {
        const QString path = list->defaultConfigAt(i);
        if (!QFile::exists(path))
            continue;
        files.insert(path);
        // A row naming the file of another radio module is refused, and says so.
        if (fileNebType(path) != int(list->nebTypeAt(i)))
            continue;
        loaded.insert(path);
        QTest::newRow(qPrintable(tagOf(rowAt(i)) + QLatin1Char(' ') + path.section(QLatin1Char('/'), -1)))
            << i;
    }
    // Every file has a row of its own radio module to load into.
    QVERIFY(!files.isEmpty());
    QCOMPARE(loaded, files);
}

void TestReadApply::defaultFilesWriteBack()
{
    QFETCH(int, row);
    const Row r = openedRow(row);
    auto page = offlinePage(r);
    QVERIFY(page);
    const QString path = OrqList::instance()->defaultConfigAt(row);
    const Config file = fileConfig(path);
    QVERIFY(!file.isEmpty());

    boxes->clear();
    QFile f(path);
    QVERIFY(page->loadFromFile(&f, true) > 0);
    QVERIFY2(boxes->count() == 0, qPrintable(boxes->texts().join(QLatin1String(" | "))));
    QCOMPARE(PageKit::status(page.get()),
             QStringLiteral("Load configuration from 'default', has succeeded !"));
    // A configuration of ours needs no warning about the radio.
    for (const QLabel *warning : page->findChildren<QLabel *>(QStringLiteral("label_warning")))
        QVERIFY2(!warning->isVisibleTo(page.get()), qPrintable(warning->text()));

    // Every value of the file is written as it stands, and nothing else.
    Differences d;
    const Config out = whole(written(page.get()));
    for (const OrqParam &p : file) {
        const QByteArray now = out.contains(p.param()) ? out.value(p.param()).data() : QByteArray("<none>");
        if (now != p.data())
            d.add(page.get(), p.param(), p.data(), now, QStringLiteral("file"));
    }
    // A later revision sharing the file may write parameters the file does not know.
    if (fileRevision(path) == int(r.orqRev)) {
        for (const OrqParam &p : out) {
            if (!file.contains(p.param()))
                d.add(page.get(), p.param(), QByteArray("<none>"), p.data(), QStringLiteral("file"));
        }
    }
    report(d);
}

// ---- Two lists ------------------------------------------------------------------------

namespace {

// Two seeded lists of the row holding every parameter its page writes: a first device,
// and a second one (or a file) that differs from it in every field.
QPair<Config, Config> twoListsOf(int row, OrqObject *page)
{
    const Row r = rowAt(row);
    const Config base = heldByDevice(defaults(row, page), page);
    const QList<qint64> limits = formLimits(page);
    return {allVaried(base, r.orqType, limits, quint32(row) * 100 + 61),
            allVaried(base, r.orqType, limits, quint32(row) * 100 + 62)};
}

} // namespace

void TestReadApply::twoLists_data()
{
    formRows();
}

// A page that read a list, then a second one without one of its ids (a file of some
// settings, frames), each id left out in turn: what it writes for the second list's ids
// is that list's, nothing of the first is shown again after it.
void TestReadApply::twoLists()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    auto page = offlinePage(r);
    QVERIFY(page);
    const auto lists = twoListsOf(row, page.get());
    const Config &first = lists.first;
    boxes->clear();
    Differences d;
    QList<int> leftOut{-1};
    for (quint8 id : lists.second.keys())
        leftOut << id;
    for (int out : qAsConst(leftOut)) {
        Config second = lists.second;
        second.remove(quint8(out));
        QList<OrqParam> a = asList(first);
        page->setValues(a);
        QList<OrqParam> b = asList(second);
        page->setValues(b);
        const int before = d.own.size();
        compareWritten(page.get(), second, out < 0 ? QStringLiteral("whole second list:")
                                                  : QStringLiteral("second list without %1:").arg(out),
                      &d);
        if (d.own.size() > before && d.own.size() < 40)
            d.own << QStringLiteral("  first: %1\n  second: %2").arg(describe(first), describe(second));
    }
    for (const QString &text : boxes->texts())
        d.own << QStringLiteral("box: %1").arg(text);
    report(d);
}

void TestReadApply::twoDevicesOverSerial_data()
{
    familyRows();
}

// A page that read one device reads a second one of the same model, which holds other
// values and lacks one id, each id in turn: it writes the second device's values.
void TestReadApply::twoDevicesOverSerial()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    QPair<Config, Config> lists;
    {
        auto page = offlinePage(r);
        QVERIFY(page);
        lists = twoListsOf(row, page.get());
    }
    boxes->clear();
    SerialDevice device(r, lists.first);
    QVERIFY2(device.page, "the serial factory built no page for the row's identity, or it did not read");
    OrqObject *page = device.page.get();
    Differences d;
    QList<int> leftOut{-1};
    for (quint8 id : lists.second.keys())
        leftOut << id;
    for (int out : qAsConst(leftOut)) {
        // The first device, then the second.
        for (const Config *held : {&lists.first, &lists.second}) {
            device.dev.clearParams();
            for (const OrqParam &p : *held) {
                if (held == &lists.first || p.param() != out)
                    device.dev.setParam(p.param(), p.data(), p.isBuf());
            }
            QCOMPARE(page->reload(), 0);
        }
        Config second = lists.second;
        second.remove(quint8(out));
        const int before = d.own.size();
        compareWritten(page, second, out < 0 ? QStringLiteral("whole second device:")
                                            : QStringLiteral("second device without %1:").arg(out),
                      &d);
        if (d.own.size() > before && d.own.size() < 40)
            d.own << QStringLiteral("  first: %1\n  second: %2").arg(describe(lists.first), describe(second));
    }
    for (const QString &text : boxes->texts())
        d.own << QStringLiteral("box: %1").arg(text);
    report(d);
}

void TestReadApply::otherSizesOverSerial_data()
{
    familyRows();
}

// A device holding every other parameter one byte longer than the page writes it: the
// page cannot show those as read, so an untouched Apply leaves the device as it was.
void TestReadApply::otherSizesOverSerial()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Config held;
    {
        auto page = offlinePage(r);
        QVERIFY(page);
        held = heldByDevice(defaults(row, page.get()), page.get());
    }
    bool longer = false;
    for (auto it = held.begin(); it != held.end(); ++it) {
        // Buffered records are written by chunks at their index: a longer one is no fault.
        if (!it->isBuf() && it->index() == 0 && (longer = !longer) && it->size() < 250)
            it.value() = OrqParam(it->param(), it->data() + QByteArray(1, '\x5a'));
    }
    boxes->clear();
    SerialDevice device(r, held);
    QVERIFY2(device.page, "the serial factory built no page for the row's identity, or it did not read");
    EmulatedDevice &dev = device.dev;
    QMap<quint8, QByteArray> before;
    for (quint8 id : dev.paramIds())
        before[id] = dev.param(id);
    device.page->apply();
    QStringList changed;
    for (quint8 id : dev.paramIds()) {
        if (dev.param(id) != before.value(id))
            changed << QStringLiteral("%1: %2 -> %3").arg(id).arg(QString::fromLatin1(before.value(id).toHex()),
                                                          QString::fromLatin1(dev.param(id).toHex()));
    }
    QVERIFY2(changed.isEmpty(), qPrintable(changed.join(QStringLiteral("; "))));
}

QTEST_MAIN(TestReadApply)
#include "tst_readapply.moc"
