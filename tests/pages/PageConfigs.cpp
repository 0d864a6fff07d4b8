#include "PageConfigs.h"

#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QSet>
#include <QSpinBox>

#include <algorithm>

#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "pages/rail/OrqRailDio16.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/PageKit.h"
#include "support/TestShard.h"

namespace PageConfigs {

QString tagOf(const Row &r)
{
    return QStringLiteral("%1:%2.%3-0x%4-neb%5")
        .arg(r.index)
        .arg(r.orqType)
        .arg(r.orqSubType)
        .arg(r.orqRev, 0, 16)
        .arg(r.nebType);
}

Row rowAt(int i)
{
    const OrqList *list = OrqList::instance();
    return {i, list->orqTypeAt(i), list->orqSubTypeAt(i), quint32(list->minRevAt(i)),
            list->nebTypeAt(i)};
}

Row openedRow(int i)
{
    Row r = rowAt(i);
    if (r.orqType == 96)
        r.orqType = 32;
    return r;
}

std::unique_ptr<OrqObject> offlinePage(const Row &r)
{
    return std::unique_ptr<OrqObject>(
        createOfflinePage(nullptr, r.orqType, r.orqSubType, r.orqRev, r.nebType));
}

QList<OrqParam> written(OrqObject *page)
{
    page->clearParams();
    page->getValues();
    return page->params();
}

namespace {
struct Ruled
{
    quint32 orqType;
    quint8 id;
    const char *why;
};
const Ruled ruled[] = {
    {8, 2, "the first-generation sensor's date is written as 0, the device sets its clock"},
    {3, 2, "the digital probe's date is written as 0, the device keeps its clock"},
    {6, 2, "the first-generation Modbus gateway's date is written as 0, the device keeps its clock"},
    {32, 40, "the vibration bit of the sensors activation follows the vibration group"},
    {19, 27, "the four-input monitor from 1.0.4 to 2.0.0 gets the fixed threshold check period 12"},
    {16, 23, "the level sensor gets the fixed threshold check period 12"},
    {21, 29, "the cold-room sensor gets the fixed threshold check period 12"},
    {37, 29, "the two-probe sensor gets the fixed threshold check period 12"},
    // The DIN-rail digital I/O family sets the device clock with every configuration.
    {9, 2, "the DIN-rail I/O date is the computer's clock"},
    {11, 2, "the DIN-rail I/O date is the computer's clock"},
    {12, 2, "the DIN-rail I/O date is the computer's clock"},
    {13, 2, "the DIN-rail I/O date is the computer's clock"},
    {14, 2, "the DIN-rail I/O date is the computer's clock"},
    {15, 2, "the DIN-rail I/O date is the computer's clock"},
    {17, 2, "the DIN-rail I/O date is the computer's clock"},
};
} // namespace

bool isRuled(quint32 orqType, quint8 id)
{
    return std::any_of(std::begin(ruled), std::end(ruled), [orqType, id](const Ruled &k) {
        return k.orqType == orqType && k.id == id;
    });
}

namespace {
// Which rows' pages write something, and each one's page class. Building every row's
// page is what a suite's set-up costs most: it is done once per run.
struct FormRows
{
    QList<int> rows;
    QList<QString> classes;
    // The last row of every page class, pages without a form included.
    QMap<QString, int> lastOfClass;
};

const FormRows &formRows()
{
    static const FormRows found = [] {
        FormRows f;
        const OrqList *list = OrqList::instance();
        for (int i = 0; i < list->count(); ++i) {
            auto page = offlinePage(rowAt(i));
            if (!page)
                continue;
            const QString name = QString::fromLatin1(page->metaObject()->className());
            f.lastOfClass[name] = i;
            if (!written(page.get()).isEmpty()) {
                f.rows << i;
                f.classes << name;
            }
        }
        return f;
    }();
    return found;
}
} // namespace

QList<int> rowsWithForm()
{
    return formRows().rows;
}

QMap<QString, int> classRowsByName()
{
    const FormRows &f = formRows();
    QMap<QString, int> last;
    for (int k = 0; k < f.rows.size(); ++k)
        last[f.classes.at(k)] = f.rows.at(k);
    return last;
}

QList<int> classRows()
{
    return classRowsByName().values();
}

QMap<QString, int> everyClassRowByName()
{
    return formRows().lastOfClass;
}

void addRowData(const QList<int> &rows)
{
    QTest::addColumn<int>("row");
    for (int k = 0; k < rows.size(); ++k) {
        if (inShard(k))
            QTest::newRow(qPrintable(tagOf(rowAt(rows.at(k))))) << rows.at(k);
    }
}

std::unique_ptr<EmulatedDevice> deviceOf(const Row &r, const Config &held)
{
    auto dev = std::make_unique<EmulatedDevice>('u');
    dev->setIdentity(int(r.orqType), int(r.orqRev), int(r.nebType), 0x210,
                     QByteArray::fromHex("0102030405060708"),
                     r.orqSubType != 0 ? int(r.orqSubType) : -1);
    for (quint8 command = 20; command <= 34; ++command)
        dev->setLiveValue(command, QByteArray(2, '\0'));
    dev->setLiveValue(28, QByteArray(1, '\0'));
    for (const OrqParam &p : held)
        dev->setParam(p.param(), p.data(), p.isBuf());
    return dev;
}

Config whole(const QList<OrqParam> &params)
{
    Config c;
    for (const OrqParam &p : params) {
        if (!p.isBuf() || !c.contains(p.param())) {
            c[p.param()] = p.isBuf() ? OrqParam(p.param(), OrqObject::mergeBuffered(
                                                              OrqParam(p.param(), QByteArray(), 0), p),
                                                quint8(0))
                                     : p;
            continue;
        }
        const OrqParam &held = c[p.param()];
        c[p.param()] = OrqParam(p.param(), OrqObject::mergeBuffered(held, p), quint8(0));
    }
    return c;
}

// A file's "params" as whole values.
Config fileConfig(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Config();
    const QJsonObject params =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("params")).toObject();
    QList<OrqParam> list;
    for (const QJsonValue &v : params) {
        const QJsonObject e = v.toObject();
        const quint8 id = quint8(e.value(QStringLiteral("param")).toInt());
        const QByteArray data = QByteArray::fromHex(e.value(QStringLiteral("data")).toString().toLatin1());
        list << (e.value(QStringLiteral("isBuf")).toBool()
                     ? OrqParam(id, data, quint8(e.value(QStringLiteral("index")).toInt()))
                     : OrqParam(id, data));
    }
    return whole(list);
}

// The row's default file, or what a fresh page writes when the row names none.
Config defaults(int row, OrqObject *page)
{
    const Config file = fileConfig(OrqList::instance()->defaultConfigAt(row));
    return file.isEmpty() ? whole(written(page)) : file;
}

// Integers just inside and just beyond the page's spin boxes, read as plain counts
// and as tenths, hundredths and thousandths.
QList<qint64> formLimits(const QObject *page)
{
    QList<qint64> values;
    for (const QSpinBox *s : page->findChildren<QSpinBox *>()) {
        for (qint64 v : {qint64(s->minimum()), qint64(s->maximum())})
            values << v << v - 1 << v + 1;
    }
    for (const QDoubleSpinBox *s : page->findChildren<QDoubleSpinBox *>()) {
        for (double scale : {10.0, 100.0, 1000.0}) {
            for (double v : {s->minimum(), s->maximum()}) {
                const qint64 n = qRound64(v * scale);
                values << n << n - 1 << n + 1;
            }
        }
    }
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

QByteArray littleEndian(qint64 v, int size)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((quint64(v) >> (8 * i)) & 0xFF);
    return b;
}

namespace {

bool railFamily(quint32 orqType)
{
    static const QList<quint32> types = {9, 11, 12, 13, 14, 15, 17};
    return types.contains(orqType);
}

// The counter (its event-mode code) or the mirror mode (22) a DIN-rail input byte
// takes, 0 for none.
int railShared(quint8 byte)
{
    const int mode = byte & 0x1F;
    if (mode >= 3 && mode <= 18)
        return mode;
    if (mode >= 22 && (byte & 0x16) == 0x16)
        return 22;
    return 0;
}

} // namespace

// Every parameter of `base` holding another value the page could read: any code of a
// byte, a boundary of a 16 or 32-bit field or of the form, a record with one byte
// changed (or a few). Two DIN-rail inputs never share a counter or the mirror mode: a device
// holding that makes the page ask which input keeps it, and the answer is an edit.
Config allVaried(const Config &base, quint32 orqType, const QList<qint64> &limits, quint32 seed)
{
    QRandomGenerator rnd(seed);
    Config c;
    QSet<int> shared;
    for (const OrqParam &p : base) {
        const quint8 id = p.param();
        QByteArray v = p.data();
        const int n = v.size();
        if (!p.isBuf() && n == 1) {
            const bool input = railFamily(orqType) && id >= 10 && id <= 25;
            do {
                v = QByteArray(1, char(rnd.bounded(256)));
            } while (input && railShared(quint8(v.at(0))) != 0
                     && shared.contains(railShared(quint8(v.at(0)))));
            if (input)
                shared.insert(railShared(quint8(v.at(0))));
        } else if (!p.isBuf() && (n == 2 || n == 4)) {
            const qint64 top = n == 2 ? 0xFFFF : 0xFFFFFFFFLL;
            QList<qint64> values = {0, 1, 0x7F, 0x80, 0xFF, 0x100, top / 2, top / 2 + 1, top - 1, top};
            values << limits;
            v = littleEndian(values.at(int(rnd.bounded(quint32(values.size())))), n);
        } else if (n > 0) {
            // Every other list changes a few bytes, so that records differ from each
            // other in more than one field (two thresholds with fast periods of their
            // own).
            static const quint8 picks[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
            const int changes = seed % 2 == 0 ? 1 : 1 + int(rnd.bounded(quint32(n)));
            for (int c = 0; c < changes; ++c) {
                const int i = int(rnd.bounded(quint32(n)));
                const int k = int(rnd.bounded(6u));
                v[i] = char(k < 5 ? picks[k] : rnd.bounded(256));
            }
        }
        c[id] = p.isBuf() ? OrqParam(id, v, quint8(0)) : OrqParam(id, v);
    }
    return c;
}

QString goldenDifferences(const QString &path, const QStringList &lines, bool *recorded)
{
    *recorded = false;
    if (qEnvironmentVariableIntValue("ORQ_WRITE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QSaveFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Text)
            || out.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n') < 0 || !out.commit())
            return QStringLiteral("cannot write %1").arg(path);
        *recorded = true;
        return QString();
    }

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("cannot read %1").arg(path);
    const QStringList golden =
        QString::fromUtf8(in.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QStringList differences;
    for (int i = 0; i < qMax(lines.size(), golden.size()); ++i) {
        const QString now = lines.value(i, QStringLiteral("<none>"));
        const QString was = golden.value(i, QStringLiteral("<none>"));
        if (now != was)
            differences << QStringLiteral("was: %1\nnow: %2").arg(was, now);
    }
    if (differences.isEmpty())
        return QString();
    return differences.mid(0, 6).join(QLatin1Char('\n'))
           + QStringLiteral("\n(%1 lines differ)").arg(differences.size());
}

SerialDevice::SerialDevice(const Row &r, const Config &held)
{
    dev.setIdentity(int(r.orqType), int(r.orqRev), int(r.nebType), 0x210,
                    QByteArray::fromHex("0102030405060708"),
                    r.orqSubType != 0 ? int(r.orqSubType) : -1);
    // Pages take their first live reading as they are built.
    for (quint8 command = 20; command <= 34; ++command)
        dev.setLiveValue(command, QByteArray(2, '\0'));
    dev.setLiveValue(28, QByteArray(1, '\0'));
    for (const OrqParam &p : held)
        dev.setParam(p.param(), p.data(), p.isBuf());
    pty = std::make_unique<EmulatorPty>(&dev);
    if (!pty->isValid())
        return;
    EmulatorPty *line = pty.get();
    setSerialPortNameProvider([line]() { return line->slaveName(); });
    page.reset(connectSerial(nullptr, nullptr));
    setSerialPortNameProvider(nullptr);
    if (page && page->reload() != 0)
        page.reset();
}

SerialDevice::~SerialDevice()
{
    // The page's link goes before the line it is on.
    page.reset();
}

Config SerialDevice::store() const
{
    Config c;
    for (quint8 id : dev.paramIds())
        c[id] = page && page->isParamBuffered(id) ? OrqParam(id, dev.param(id), quint8(0))
                                                  : OrqParam(id, dev.param(id));
    return c;
}

Config asDeviceAnswers(const OrqObject *page, Config store)
{
    const quint8 radio = 4;
    if (qobject_cast<const OrqRailDio16 *>(page) && !OrqRailDio16::carriesChunks(page->orqRev())
        && store.contains(radio) && !store.value(radio).isBuf())
        store[radio] = OrqParam(radio, QByteArray(1, '\0') + store.value(radio).data());
    return store;
}

int rowOf(quint32 orqType, quint32 rev, quint32 neb)
{
    const OrqList *list = OrqList::instance();
    int found = -1;
    for (int i = 0; i < list->count(); ++i) {
        if (list->orqTypeAt(i) == orqType && quint32(list->minRevAt(i)) == rev
            && list->nebTypeAt(i) == neb)
            found = i;
    }
    return found;
}

std::unique_ptr<OrqObject> readPage(int row, const Edits &values)
{
    auto page = offlinePage(rowAt(row));
    if (!page)
        return page;
    Config config = defaults(row, page.get());
    for (auto v = values.begin(); v != values.end(); ++v)
        config[quint8(v.key())] = PageKit::asRegistered(page.get(), quint8(v.key()), v.value());
    QList<OrqParam> list = config.values();
    page->setValues(list);
    return page;
}

QStringList differences(OrqObject *page, const Config &before, const Edits &edited)
{
    QStringList out;
    const Config now = whole(written(page));
    for (const OrqParam &p : now) {
        if (p.param() == 2 && !edited.contains(2))
            continue;
        const QByteArray expected = edited.contains(p.param()) ? edited.value(p.param())
                                    : before.contains(p.param()) ? before.value(p.param()).data()
                                                                 : p.data();
        if (p.data() != expected)
            out << QStringLiteral("%1: %2 -> %3")
                       .arg(p.param())
                       .arg(QString::fromLatin1(expected.toHex()), QString::fromLatin1(p.data().toHex()));
    }
    for (auto e = edited.begin(); e != edited.end(); ++e) {
        if (!now.contains(quint8(e.key())))
            out << QStringLiteral("%1 not written").arg(e.key());
    }
    return out;
}

} // namespace PageConfigs
