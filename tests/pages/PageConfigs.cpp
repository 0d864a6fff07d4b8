/*
 * Supplies the page tests with catalogue rows, configurations and emulated devices, and runs the
 * load, save and apply checks they share. A row becomes an offline page; what that page writes,
 * overlaid with the row's default file, becomes what an emulated device holds, and a page then
 * reads it over an emulated serial line. The checks load altered values as a file or as frames,
 * apply them, and compare the device's store before and after, returning one text per fault and an
 * empty list when there is none. Chunks of buffered records are merged into values at index 0, so
 * that comparisons see complete records. The scan of the catalogue for pages that write something
 * runs once and is kept for the run.
 */
#include "PageConfigs.h"

#include <QDoubleSpinBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QSet>
#include <QSpinBox>

#include <algorithm>

#include "catalogue/OrqFactory.h"
#include "device/OrqFrame.h"
#include "catalogue/OrqList.h"
#include "pages/rail/OrqRailDio16.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/TestShard.h"

namespace PageConfigs {

// The revision is printed in hexadecimal, the rest in decimal: row 7 of type 19, subtype 0,
// revision 0x100 and nebType 2 gives "7:19.0-0x100-neb2". The leading index keeps tags distinct
// between rows.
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

// Type 96 is opened as type 32 while the index still points at the catalogue row, so compare the
// type of this row, not of rowAt, with what a page reports.
Row openedRow(int i)
{
    Row r = rowAt(i);
    if (r.orqType == 96)
        r.orqType = 32;
    return r;
}

// The caller owns the page. The result can be null, and callers that take arbitrary rows test for
// it.
std::unique_ptr<OrqObject> offlinePage(const Row &r)
{
    return std::unique_ptr<OrqObject>(
        createOfflinePage(nullptr, r.orqType, r.orqSubType, r.orqRev, r.nebType));
}

// Clears the page's parameter list before collecting, so that entries of an earlier call do not
// mix with the new ones. A side effect is that whatever the list held before is gone.
QList<OrqParam> written(OrqObject *page)
{
    page->clearParams();
    page->getValues();
    return page->params();
}

namespace {
// One parameter whose written value comes from a rule and not from what was loaded. isRuled
// matches on the type and id; the text is there for the reader.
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

// Both type and id must match: id 2 is ruled for type 8 but compared as usual for type 19.
// storeChanges leaves ruled parameters out of its comparison.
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
    // Parallel to classes: classes[k] is the page class of rows[k], so both lists must grow
    // together.
    QList<int> rows;
    QList<QString> classes;
    // The last row of every page class, pages without a form included.
    QMap<QString, int> lastOfClass;
};

const FormRows &formRows()
{
    // A static local is initialised on first use alone, so later calls return the same object
    // without building pages again.
    static const FormRows found = [] {
        FormRows f;
        const OrqList *list = OrqList::instance();
        for (int i = 0; i < list->count(); ++i) {
            auto page = offlinePage(rowAt(i));
            if (!page)
                continue;
            const QString name = QString::fromLatin1(page->metaObject()->className());
            // Assigned before the test for a form, and overwritten by later rows, which leaves the
            // highest row number of the class.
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

// The highest row with a form for each class. This can be lower than in everyClassRowByName: if
// rows 3 and 9 share a class and row 9 writes nothing, the answer here is 3 and there 9.
QMap<QString, int> classRowsByName()
{
    const FormRows &f = formRows();
    QMap<QString, int> last;
    for (int k = 0; k < f.rows.size(); ++k)
        last[f.classes.at(k)] = f.rows.at(k);
    return last;
}

// The order follows the class names, not the row numbers, since the values come out of a map keyed
// by name.
QList<int> classRows()
{
    return classRowsByName().values();
}

QMap<QString, int> everyClassRowByName()
{
    return formRows().lastOfClass;
}

// Sharding goes by position in the given list, not by row number, so a short or sparse list is
// still spread over the shards. All shards must pass the same list in the same order.
void addRowData(const QList<int> &rows)
{
    QTest::addColumn<int>("row");
    for (int k = 0; k < rows.size(); ++k) {
        if (inShard(k))
            QTest::newRow(qPrintable(tagOf(rowAt(rows.at(k))))) << rows.at(k);
    }
}

// Builds the device complete before anything connects to it: identity, live readings, then the
// held parameters with their buffered flag. Subtype 0 is handed over as -1.
std::unique_ptr<EmulatedDevice> deviceOf(const Row &r, const Config &held)
{
    auto dev = std::make_unique<EmulatedDevice>('u');
    dev->setIdentity(int(r.orqType), int(r.orqRev), int(r.nebType), 0x210,
                     QByteArray::fromHex("0102030405060708"),
                     r.orqSubType != 0 ? int(r.orqSubType) : -1);
    for (quint8 command = 20; command <= 34; ++command)
        dev->setLiveValue(command, QByteArray(2, '\0'));
    // The loop above has also given command 28 two bytes; this replaces them with one, so it must
    // come after the loop.
    dev->setLiveValue(28, QByteArray(1, '\0'));
    for (const OrqParam &p : held)
        dev->setParam(p.param(), p.data(), p.isBuf());
    return dev;
}

// Joins the chunks of each buffered parameter, in list order, into one value at index 0. Two
// chunks of id 40, bytes 0..4 and then 5..7, become one record of eight bytes. For an unbuffered
// parameter the last entry wins.
Config whole(const QList<OrqParam> &params)
{
    Config c;
    for (const OrqParam &p : params) {
        // The first chunk of an id is merged onto an empty record. An unbuffered entry comes this
        // way even when the id is already present, and replaces it.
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

// Works on its own copy of `under` and replaces whole values: a record in `over` is not merged
// byte by byte with the one below it.
Config overlay(Config under, const Config &over)
{
    for (const OrqParam &p : over)
        under[p.param()] = p;
    return under;
}

// Sorted ids from either side whose data differ. Buffered flags and indexes are not compared.
QList<quint8> differingIds(const Config &a, const Config &b)
{
    QList<quint8> ids = a.keys();
    for (quint8 id : b.keys()) {
        if (!a.contains(id))
            ids << id;
    }
    std::sort(ids.begin(), ids.end());
    QList<quint8> differing;
    for (quint8 id : qAsConst(ids)) {
        // Presence is compared first, because value() of a missing id and an id held with no data
        // would both give empty bytes.
        if (a.contains(id) != b.contains(id) || a.value(id).data() != b.value(id).data())
            differing << id;
    }
    return differing;
}

QString hexOf(const Config &c, quint8 id)
{
    return c.contains(id) ? QString::fromLatin1(c.value(id).data().toHex()) : QStringLiteral("<none>");
}

// A file's "params" as whole values.
Config fileConfig(const QString &path)
{
    // A file that cannot be opened gives an empty configuration, as does JSON without "params";
    // defaults() takes either as having no file.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Config();
    const QJsonObject params =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("params")).toObject();
    QList<OrqParam> list;
    // A QJsonObject is walked in the order of its keys, so chunks of one record are merged in that
    // order and not by their index.
    for (const QJsonValue &v : params) {
        const QJsonObject e = v.toObject();
        // The id is cut to one byte: 300 in the file would become 44.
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
    // An empty result means there was nothing usable in the file, so the page's own output stands
    // in. This second path refills the page's parameter list through written().
    const Config file = fileConfig(OrqList::instance()->defaultConfigAt(row));
    return file.isEmpty() ? whole(written(page)) : file;
}

// Integers just inside and just beyond the page's spin boxes, read as plain counts
// and as tenths, hundredths and thousandths.
QList<qint64> formLimits(const QObject *page)
{
    QList<qint64> values;
    for (const QSpinBox *s : page->findChildren<QSpinBox *>()) {
        // Widened to 64 bits before the neighbours are computed, so that a box whose maximum is
        // the largest int does not overflow at v + 1.
        for (qint64 v : {qint64(s->minimum()), qint64(s->maximum())})
            values << v << v - 1 << v + 1;
    }
    for (const QDoubleSpinBox *s : page->findChildren<QDoubleSpinBox *>()) {
        for (double scale : {10.0, 100.0, 1000.0}) {
            for (double v : {s->minimum(), s->maximum()}) {
                // Rounded, not truncated, because decimal limits are seldom exact in binary. A
                // maximum of 12.5 gives 125, 1250 and 12500, with the neighbours of each.
                const qint64 n = qRound64(v * scale);
                values << n << n - 1 << n + 1;
            }
        }
    }
    std::sort(values.begin(), values.end());
    // std::unique removes adjacent repeats only, hence the sort before it.
    values.erase(std::unique(values.begin(), values.end()), values.end());
    return values;
}

// Keeps the low `size` bytes, lowest first: 0x1234 in two bytes is 34 12, and -1 is FF FF. Larger
// values lose their upper bytes, so a form limit meant for four bytes can still be used in a
// two-byte field.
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
    // The low five bits hold the mode and the upper three are ignored: 0x25 and 0x05 both give
    // mode 5.
    const int mode = byte & 0x1F;
    if (mode >= 3 && mode <= 18)
        return mode;
    // Holds for modes 22, 23, 30 and 31, which have all bits of 0x16 set and are treated as one.
    // Mode 24 lacks two of them and gives 0.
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
    // The seed alone drives the choices for a given base, type and limits, so a failing case can
    // be run again with the same values.
    QRandomGenerator rnd(seed);
    Config c;
    QSet<int> shared;
    for (const OrqParam &p : base) {
        const quint8 id = p.param();
        QByteArray v = p.data();
        const int n = v.size();
        if (!p.isBuf() && n == 1) {
            const bool input = railFamily(orqType) && id >= 10 && id <= 25;
            // Draws again while the byte claims a counter or mirror mode another input has taken.
            // The loop ends because bytes with no shared mode, such as 0, stay acceptable however
            // many inputs came before.
            do {
                v = QByteArray(1, char(rnd.bounded(256)));
            } while (input && railShared(quint8(v.at(0))) != 0
                     && shared.contains(railShared(quint8(v.at(0)))));
            if (input)
                shared.insert(railShared(quint8(v.at(0))));
        } else if (!p.isBuf() && (n == 2 || n == 4)) {
            const qint64 top = n == 2 ? 0xFFFF : 0xFFFFFFFFLL;
            // For two bytes, top / 2 and its successor are 0x7FFF and 0x8000, the two sides of the
            // sign bit. The form's limits join the same pool, and littleEndian cuts them to the
            // field's size.
            QList<qint64> values = {0, 1, 0x7F, 0x80, 0xFF, 0x100, top / 2, top / 2 + 1, top - 1, top};
            values << limits;
            v = littleEndian(values.at(int(rnd.bounded(quint32(values.size())))), n);
        } else if (n > 0) {
            // Every other list changes a few bytes, so that records differ from each
            // other in more than one field (two thresholds with fast periods of their
            // own).
            static const quint8 picks[] = {0x00, 0x01, 0x7F, 0x80, 0xFF};
            // An even seed changes one byte, an odd one makes 1 to n draws. Draws may land on the
            // same byte, so n draws do not mean n changed bytes.
            const int changes = seed % 2 == 0 ? 1 : 1 + int(rnd.bounded(quint32(n)));
            for (int c = 0; c < changes; ++c) {
                const int i = int(rnd.bounded(quint32(n)));
                const int k = int(rnd.bounded(6u));
                // Of six equally likely draws, five take a boundary from picks and the sixth any
                // byte at all.
                v[i] = char(k < 5 ? picks[k] : rnd.bounded(256));
            }
        }
        c[id] = p.isBuf() ? OrqParam(id, v, quint8(0)) : OrqParam(id, v);
    }
    return c;
}

// Fills a configuration by pattern for k below 16 and at random from there on, keeping the size
// and buffered flag of each parameter in `base`. Over k = 0..15 a byte that is not a DIN-rail
// input goes through all sixteen values 0 to 15.
Config distinctValues(const Config &base, quint32 orqType, int k)
{
    // Type and k together form the seed, so with k below 1000 no two pairs start from the same
    // one.
    QRandomGenerator rnd(quint32(orqType) * 1000 + quint32(k));
    Config c;
    int j = 0;
    for (const OrqParam &p : base) {
        QByteArray v = p.data();
        const int n = v.size();
        // DIN-rail inputs sharing a counter would ask which keeps it.
        const bool input = railFamily(orqType) && p.param() >= 10 && p.param() <= 25;
        for (int b = 0; b < n; ++b) {
            // Position and byte offset shift the value so that neighbours differ: k = 3, third
            // parameter (j = 2), byte 1 gives 6. DIN-rail inputs stay within 0 to 2, below the
            // first counter mode.
            if (k < 16)
                v[b] = char(input ? (k + j) % 3 : (k + j + b) % 16);
            else if (!input)
                v[b] = char(rnd.bounded(256));
            else
                v[b] = char(rnd.bounded(3) | (rnd.bounded(8) << 5));
        }
        ++j;
        c[p.param()] = p.isBuf() ? OrqParam(p.param(), v, quint8(0)) : OrqParam(p.param(), v);
    }
    return c;
}

// Compares `lines` with the file by position, or writes them to it when ORQ_WRITE_GOLDEN is 1. An
// empty result means either a match or a successful recording; `recorded` tells which, so a caller
// can avoid reporting a comparison that did not take place.
QString goldenDifferences(const QString &path, const QStringList &lines, bool *recorded)
{
    *recorded = false;
    if (qEnvironmentVariableIntValue("ORQ_WRITE_GOLDEN") == 1) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QSaveFile replaces the target at commit(), so a failed write leaves the former file as
        // it was.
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
    // Skipping empty parts drops the one after the final newline, which would otherwise count as
    // an extra line. Blank lines vanish too, so entries of `lines` need some text to stay aligned.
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
    // Six differences are shown at most, while the count covers them all.
    return differences.mid(0, 6).join(QLatin1Char('\n'))
           + QStringLiteral("\n(%1 lines differ)").arg(differences.size());
}

// Sets up the device, puts it on an emulated line and connects a page to it. On any failure `page`
// stays null, and that is what users of this type must test before going on.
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
    // The provider captures this raw pointer, so it is installed for the connection alone and
    // removed right after; left in place it would outlive the line it asks for its name.
    EmulatorPty *line = pty.get();
    setSerialPortNameProvider([line]() { return line->slaveName(); });
    page.reset(connectSerial(nullptr, nullptr));
    setSerialPortNameProvider(nullptr);
    // reload() gives 0 on success. A page that could not read the device is dropped, so that a
    // non-null page means one that has read it.
    if (page && page->reload() != 0)
        page.reset();
}

SerialDevice::~SerialDevice()
{
    // The page's link goes before the line it is on.
    page.reset();
}

// The stored bytes, marked as buffered where the page registers them so. Without a page they all
// come out as plain parameters.
Config SerialDevice::store() const
{
    Config c;
    for (quint8 id : dev.paramIds())
        c[id] = page && page->isParamBuffered(id) ? OrqParam(id, dev.param(id), quint8(0))
                                                  : OrqParam(id, dev.param(id));
    return c;
}

// Starts from what the page writes and lets the row's defaults replace whole values, so ids absent
// from the default file are still held. A row without a page gives an empty configuration.
Config deviceConfig(int row)
{
    auto page = offlinePage(rowAt(row));
    if (!page)
        return Config();
    Config c = whole(written(page.get()));
    for (const OrqParam &p : defaults(row, page.get()))
        c[p.param()] = p;
    return c;
}

// Loads the parameters by the chosen route and tells whether the page took them. `dir` serves the
// file route, where loaded.oqf is overwritten by the next call.
bool loadAsUser(OrqObject *page, const QList<OrqParam> &params, Source source, const QString &dir)
{
    if (source == Source::Frames)
        return PageKit::importFrames(page, params);
    QJsonObject entries;
    for (const OrqParam &p : params) {
        // Pages may give several ids one name: a file holds each under a key of its own,
        // as a save gives it.
        QString name = page->paramName(p.param());
        // QJsonObject::insert replaces an existing key, so a repeated name would lose a value.
        // With ids 41 and 42 both named "Threshold", the second is stored as "Threshold (42)"; the
        // same happens to a second chunk of one id.
        if (name.isEmpty() || entries.contains(name))
            name += QStringLiteral(" (%1)").arg(p.param());
        entries.insert(name,
                       QJsonObject{{QStringLiteral("data"), QString::fromLatin1(p.data().toHex())},
                                   {QStringLiteral("index"), int(p.index())},
                                   {QStringLiteral("isBuf"), p.isBuf()},
                                   {QStringLiteral("param"), int(p.param())}});
    }
    // The header repeats the page's own identity, so that the file describes the very device it is
    // loaded onto.
    const QJsonObject orq{{QStringLiteral("orqName"), page->fullName()},
                          {QStringLiteral("orqType"), page->orqType()},
                          {QStringLiteral("orqSubType"), page->orqSubType()},
                          {QStringLiteral("orqRev"), page->orqRev()},
                          {QStringLiteral("nebType"), page->nebType()},
                          {QStringLiteral("nebRev"), page->nebRev()}};
    QFile file(QDir(dir).filePath(QStringLiteral("loaded.oqf")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("main"), QJsonObject{}},
                                         {QStringLiteral("orq"), orq},
                                         {QStringLiteral("params"), entries}})
                   .toJson());
    // Closing flushes the text to disk and lets the page open the same QFile for reading.
    file.close();
    return page->loadFromFile(&file, false) > 0;
}

// Walks `after`, so an id that disappeared is not reported, while a new one is compared with empty
// data. Ruled parameters are passed over, since their value does not come from what was loaded.
QStringList storeChanges(quint32 orqType, const Config &before, const Config &after)
{
    QStringList out;
    for (const OrqParam &p : after) {
        if (isRuled(orqType, p.param()))
            continue;
        if (before.value(p.param()).data() != p.data())
            out << QStringLiteral("%1: %2 -> %3")
                       .arg(p.param())
                       .arg(QString::fromLatin1(before.value(p.param()).data().toHex()),
                            QString::fromLatin1(p.data().toHex()));
    }
    return out;
}

// Rows whose page writes a buffered record of at least two bytes, the shortest that chunkFaults
// can split into a head and a tail. One such record is enough to take the row.
QList<int> rowsWithBufferedRecords()
{
    QList<int> rows;
    for (int row : classRows()) {
        auto page = offlinePage(rowAt(row));
        for (const OrqParam &p : whole(written(page.get()))) {
            if (page->isParamBuffered(p.param()) && p.size() >= 2) {
                rows << row;
                break;
            }
        }
    }
    return rows;
}

// Loads pieces of each buffered record in several shapes, first on a page that has read the record
// and then on one that has not, and checks what is accepted, written and reported. The device and
// page are shared by all rounds, so each one ends by putting the record back and reading it again.
QStringList chunkFaults(int row, Source source)
{
    const Row r = rowAt(row);
    const Config held = deviceConfig(row);
    QTemporaryDir dir;
    SerialDevice device(r, held);
    OrqObject *page = device.page.get();
    if (!page || !dir.isValid())
        return {QStringLiteral("no page read the device")};
    QList<quint8> records;
    for (const OrqParam &p : whole(written(page))) {
        if (page->isParamBuffered(p.param()) && held.value(p.param()).size() >= 2)
            records << p.param();
    }
    QStringList faults;
    const QString how = source == Source::File ? QStringLiteral("file") : QStringLiteral("frames");
    for (quint8 id : qAsConst(records)) {
        const QByteArray record = device.dev.param(id);
        // The record's tail, as an export with small frames splits it.
        const int at = qMax(1, record.size() - 3);
        const OrqParam tail(id, record.mid(at), quint8(at));
        // What a page makes of the chunks: the record's bytes it knows are laid over what
        // it holds, and the record goes out only where it knows all of it; a head with a
        // byte missing after it is refused, since the page would take the head for the
        // record; every byte given, the record goes out whole (a file that gives the tail
        // before the head is refused: the head would pass for the record). A chunk past the
        // record's end is refused, or taken as a record of that length where the page
        // keeps records of any length: then as a chunk, the record going out only where
        // the page read it.
        enum Expect { HeldBack, Refused, Whole, Longer };
        // One way of cutting the record: the text used in reports, the chunks in loading order,
        // and the outcome expected of them.
        struct Shape
        {
            QString what;
            QList<OrqParam> chunks;
            Expect expect;
        };
        QList<Shape> shapes{{QStringLiteral("bytes %1..").arg(at), {tail}, HeldBack},
                            // The tail and a byte past the record's end.
                            {QStringLiteral("bytes %1..%2").arg(at).arg(record.size()),
                             {OrqParam(id, record.mid(at) + QByteArray(1, '\x5a'), quint8(at))},
                             Longer}};
        // With a split at 1, leaving out the byte before the tail would leave no head at all, so
        // these shapes need at least two bytes ahead of it.
        if (at >= 2) {
            // Leaves one byte out: split at 5, the head covers 0..3 and the tail starts at 5, so
            // byte 4 is unknown.
            shapes << Shape{QStringLiteral("bytes 0..%1 and %2..").arg(at - 2).arg(at),
                            {OrqParam(id, record.left(at - 1), quint8(0)), tail}, Refused};
            shapes << Shape{QStringLiteral("bytes %1.. then 0..%2").arg(at).arg(at - 1),
                            {tail, OrqParam(id, record.left(at), quint8(0))},
                            source == Source::File ? Refused : Whole};
            // The chunks overlap by two bytes: split at 5, they are 0..5 and 4 to the end. Both
            // carry the same bytes there, so the result is the record itself.
            shapes << Shape{QStringLiteral("bytes 0..%1 and %2..").arg(at).arg(at - 1),
                            {OrqParam(id, record.left(at + 1), quint8(0)),
                             OrqParam(id, record.mid(at - 1), quint8(at - 1))},
                            Whole};
        }
        for (const Shape &shape : qAsConst(shapes)) {
            const QString tag = QStringLiteral("%1 %2 of %3 (%4)")
                                    .arg(how, shape.what)
                                    .arg(id)
                                    .arg(QString::fromLatin1(record.toHex()));

            // Read: the chunks are laid over what the device gave.
            Config before = device.store();
            const bool takenAfterRead = loadAsUser(page, shape.chunks, source, dir.path());
            // For a chunk past the end either answer is accepted here; the answer is kept and must
            // be the same on the page that has not read the record.
            if (!takenAfterRead) {
                if (shape.expect != Refused && shape.expect != Longer)
                    faults << tag + QStringLiteral(": refused after a read");
            } else if (shape.expect == Refused) {
                faults << tag + QStringLiteral(": taken after a read");
            }
            page->apply();
            // The chunks carry the record's own bytes, so applying them should leave the store as
            // it was. The one exception is an accepted longer record, which gains the byte 0x5a.
            Config grown = before;
            if (takenAfterRead && shape.expect == Longer)
                grown[id] = OrqParam(id, record + QByteArray(1, '\x5a'), quint8(0));
            for (const QString &c : storeChanges(r.orqType, grown, device.store()))
                faults << tag + QStringLiteral(", after a read: ") + c;
            if (page->lastApplyUnknown().contains(id))
                faults << tag + QStringLiteral(", after a read: held back");

            // Not read: the page shows other bytes than the device holds before the chunk;
            // its bytes past the chunk's start stand out too.
            QByteArray other = record;
            // XOR with a non-zero value changes each byte, and the two masks tell the sides of the
            // split apart: a zero byte becomes 0x11 before it and 0x22 from it on.
            for (int i = 0; i < other.size(); ++i)
                other[i] = char(other.at(i) ^ (i < at ? 0x11 : 0x22));
            // The order makes the gap in the page's knowledge: the record is absent during the
            // reload, then appears on the device with other bytes. Setting it before the reload
            // would let the page read it.
            device.dev.removeParam(id);
            page->reload();
            device.dev.setParam(id, other, true);
            before = device.store();
            // Cleared after the set-up, so that the list examined below holds what this load and
            // apply wrote.
            device.dev.clearWrites();
            const bool taken = loadAsUser(page, shape.chunks, source, dir.path());
            if (shape.expect == Longer ? taken != takenAfterRead : taken != (shape.expect != Refused))
                faults << tag + (taken ? QStringLiteral(": taken on a page that did not read it")
                                       : QStringLiteral(": refused on a page that did not read it"));
            page->apply();
            // Without a read, the device's bytes may change only when the chunks supply the
            // complete record; in the other cases they must stay as they were.
            Config expected = before;
            if (taken && shape.expect == Whole)
                expected[id] = OrqParam(id, record, quint8(0));
            for (const QString &c : storeChanges(r.orqType, expected, device.store()))
                faults << tag + QStringLiteral(", not read: ") + c;
            if (shape.expect != Whole || !taken) {
                // The write log is searched as well as the store, since writing the bytes already
                // held would leave no difference to see.
                for (const OrqParam &w : device.dev.writes()) {
                    if (w.param() == id)
                        faults << tag + QStringLiteral(", not read: written");
                }
            }
            if (taken && shape.expect == Whole && page->lastApplyUnknown().contains(id))
                faults << tag + QStringLiteral(", not read: held back");
            // A record that is held back must be made known in two ways: its id among the unknown
            // ones of the last apply, and the page's status text.
            if (shape.expect == HeldBack || (shape.expect == Longer && taken)) {
                if (!page->lastApplyUnknown().contains(id))
                    faults << tag + QStringLiteral(", not read: not listed as held back");
                if (PageKit::status(page) != QLatin1String("Apply configuration to ORQ, is uncompleted !"))
                    faults << tag + QStringLiteral(", not read: status ") + PageKit::status(page);
            }
            // Restores the record and the page's knowledge of it, which the first half of the next
            // shape relies on.
            device.dev.setParam(id, record, true);
            page->reload();
        }
    }
    return faults;
}

namespace {

// What a device of the row holds when it holds every parameter its page registers: a
// zero byte where the row's defaults have none.
Config everyParamHeld(int row)
{
    Config held = deviceConfig(row);
    auto offline = offlinePage(rowAt(row));
    for (quint8 id : offline->paramNames().keys()) {
        // Id 1 is left out here and in the checks that use this configuration. asRegistered gives
        // the added byte the form in which the page registers the id.
        if (id != 1 && !held.contains(id))
            held[id] = PageKit::asRegistered(offline.get(), id, QByteArray(1, '\0'));
    }
    return held;
}

} // namespace

// Loads altered values for parameters the page knows but does not write, then checks that apply
// leaves the device unchanged and names each of them in its message box, its list and its status.
// `boxes` must be the helper that catches the page's dialogs. A row with no such parameter gives
// no faults.
QStringList unwrittenFaults(int row, Source source, ModalHelper *boxes)
{
    const Row r = rowAt(row);
    const Config held = everyParamHeld(row);
    QTemporaryDir dir;
    SerialDevice device(r, held);
    OrqObject *page = device.page.get();
    if (!page || !dir.isValid())
        return {QStringLiteral("no page read the device")};
    // Taken from the page after it has read the device, because what it writes can depend on the
    // values it holds.
    const Config writes = whole(written(page));
    QList<quint8> unwritten;
    QList<OrqParam> loaded;
    for (quint8 id : page->paramNames().keys()) {
        // Frames carry ids up to 63. The extended logging record alone is shown, and
        // written, in the form in force.
        if (id == 1 || writes.contains(id) || (source == Source::Frames && id > 63)
            || page->paramName(id) == QLatin1String("Data logging extend"))
            continue;
        unwritten << id;
        QByteArray other = device.dev.param(id);
        // Flipping the lowest bit guarantees a value other than the device's, 0x00 becoming 0x01,
        // so an unwanted write would show in the store.
        other[0] = char(other.at(0) ^ 0x01);
        loaded << PageKit::asRegistered(page, id, other);
    }
    if (unwritten.isEmpty())
        return {};
    const Config before = device.store();
    if (!loadAsUser(page, loaded, source, dir.path()))
        return {QStringLiteral("refused")};
    QStringList faults;
    // Emptied just before apply, so that last() cannot return a box left from the loading.
    boxes->clear();
    const int result = page->apply();
    const ModalHelper::Box said = boxes->last();
    if (said.title != QLatin1String("Apply configuration uncompleted !"))
        faults << QStringLiteral("box ") + said.title;
    for (quint8 id : qAsConst(unwritten)) {
        const QString name = page->paramName(id) + QStringLiteral(" (%1)").arg(id);
        if (!said.text.contains(name))
            faults << QStringLiteral("not named: ") + name;
    }
    faults << storeChanges(r.orqType, before, device.store());
    const auto listed = [](const QList<quint8> &ids) {
        QStringList out;
        for (quint8 id : ids)
            out << QString::number(id);
        return out.join(QLatin1Char(' '));
    };
    // The lists are compared in order as well as content; `unwritten` runs by ascending id, as the
    // keys of paramNames do.
    if (page->lastApplyUnwritten() != unwritten)
        faults << QStringLiteral("listed as not written: %1; loaded and not written: %2")
                      .arg(listed(page->lastApplyUnwritten()), listed(unwritten));
    // An apply that leaves something out must give -1, not merely show its message.
    if (result != -1 || PageKit::status(page) != QLatin1String("Apply configuration to ORQ, is uncompleted !"))
        faults << QStringLiteral("result %1, status %2").arg(result).arg(PageKit::status(page));
    return faults;
}

namespace {

// Rows whose page gives one name to two or more ids, id 1 aside. Such names are what forces a file
// to use distinct keys.
QList<int> rowsWithSharedNames()
{
    QList<int> rows;
    for (int row : classRows()) {
        auto page = offlinePage(rowAt(row));
        QSet<QString> names;
        const QMap<quint8, QString> registered = page->paramNames();
        for (auto it = registered.cbegin(); it != registered.cend(); ++it) {
            if (it.key() == 1)
                continue;
            if (names.contains(it.value())) {
                rows << row;
                break;
            }
            names.insert(it.value());
        }
    }
    return rows;
}

} // namespace

// Adds two cases per row: technology -1, which leaves the configuration as it is, and 2. The
// ordinal advances for both whether or not they are in this shard, so the numbering is the same in
// all shards.
void addSharedNameData()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("technology");
    int ordinal = 0;
    for (int row : rowsWithSharedNames()) {
        if (inShard(ordinal++))
            QTest::newRow(qPrintable(tagOf(rowAt(row)))) << row << -1;
        if (inShard(ordinal++))
            QTest::newRow(qPrintable(tagOf(rowAt(row)) + QStringLiteral(" LTE-M"))) << row << 2;
    }
}

// Checks that values under a shared name survive saving and opening, and that applying them
// afterwards leaves the device unchanged. A negative `technology` keeps the one in the row's
// configuration. The result is empty when the row has nothing to load.
QStringList sharedNameFaults(int row, Source source, int technology)
{
    const Row r = rowAt(row);
    Config held = everyParamHeld(row);
    // The radio technology, where the page writes it.
    const quint8 technologyId = 5;
    if (technology >= 0 && held.contains(technologyId))
        held[technologyId] = OrqParam(technologyId, quint8(technology));
    QTemporaryDir dir;
    SerialDevice device(r, held);
    OrqObject *page = device.page.get();
    if (!page || !dir.isValid())
        return {QStringLiteral("no page read the device")};
    // What the page writes in the technology read, the device holds in the page's sizes.
    bool other = false;
    // The configuration was made for the default technology, and the size of a record can depend
    // on it. Any value whose size does not match is replaced on the device by what the page
    // writes.
    for (const OrqParam &p : whole(written(page))) {
        if (device.dev.param(p.param()).size() != p.size()) {
            device.dev.setParam(p.param(), p.data(), p.isBuf());
            other = true;
        }
    }
    if (other)
        page->reload();
    // Collected again after the possible reload, since both the later selection and the expected
    // file contents rest on it.
    const Config writes = whole(written(page));
    // Every id the page does not write under a name it gives another id too, but the
    // first of those ids (a record the page may take in another form).
    QMap<QString, quint8> first;
    const QMap<quint8, QString> names = page->paramNames();
    // The map runs by ascending id, so the lowest id of each name is the one kept.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.key() != 1 && !first.contains(it.value()))
            first.insert(it.value(), it.key());
    }
    QList<OrqParam> loaded;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        const quint8 id = it.key();
        // Keeps ids that share their name, are not the first to bear it and are not written by the
        // page. If 41, 42 and 43 share a name and the page writes 41, then 42 and 43 are loaded.
        if (id == 1 || writes.contains(id) || first.value(it.value()) == id
            || names.keys(it.value()).size() < 2 || (source == Source::Frames && id > 63))
            continue;
        QByteArray other = device.dev.param(id);
        other[0] = char(other.at(0) ^ 0x01);
        loaded << PageKit::asRegistered(page, id, other);
    }
    if (loaded.isEmpty())
        return {};
    if (!loadAsUser(page, loaded, source, dir.path()))
        return {QStringLiteral("refused")};
    // Taken once the values are loaded and before apply, so the comparison at the end shows what
    // apply changed.
    const Config before = device.store();

    QStringList faults;
    const QString name = QDir(dir.path()).filePath(QStringLiteral("saved.oqf"));
    // The second save starts from what the page got back by opening the first, so a value lost on
    // opening shows up as a fault of save 2.
    for (int round : {1, 2}) {
        // Saved, opened again and saved again: each time every value is there.
        QFile out(name);
        if (page->saveToFile(&out) != 0)
            return faults << QStringLiteral("save %1 failed").arg(round);
        const Config saved = fileConfig(name);
        QList<OrqParam> expected = writes.values();
        // The loaded ids were chosen outside `writes`, so no id is expected with two values.
        expected << loaded;
        for (const OrqParam &p : qAsConst(expected)) {
            // Brings a single entry to the merged form that fileConfig returns, so that both sides
            // compare as whole values.
            const QByteArray wholeData = whole({p}).value(p.param()).data();
            if (saved.value(p.param()).data() != wholeData)
                faults << QStringLiteral("save %1, %2 (%3): %4 -> %5")
                              .arg(round)
                              .arg(page->paramName(p.param()))
                              .arg(p.param())
                              .arg(QString::fromLatin1(wholeData.toHex()),
                                   QString::fromLatin1(saved.value(p.param()).data().toHex()));
        }
        QFile in(name);
        if (page->loadFromFile(&in, false) <= 0)
            return faults << QStringLiteral("open %1 failed").arg(round);
    }
    page->apply();
    faults << storeChanges(r.orqType, before, device.store());
    return faults;
}

// For a DIO16 page whose revision does not carry chunks, an unbuffered parameter 4 gets a zero
// byte in front: AB CD becomes 00 AB CD. Any other page or store comes back unchanged; the
// argument is a copy, so the caller's store is not altered.
Config asDeviceAnswers(const OrqObject *page, Config store)
{
    const quint8 radio = 4;
    if (qobject_cast<const OrqRailDio16 *>(page) && !OrqRailDio16::carriesChunks(page->orqRev())
        && store.contains(radio) && !store.value(radio).isBuf())
        store[radio] = OrqParam(radio, QByteArray(1, '\0') + store.value(radio).data());
    return store;
}

// Goes through the whole catalogue without stopping, so the last of several matching rows wins. -1
// means no match and must not be passed on to rowAt.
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

// An offline page filled as though it had read a device holding the row's defaults with `values`
// in place of some of them. Null when the row has no page.
std::unique_ptr<OrqObject> readPage(int row, const Edits &values)
{
    auto page = offlinePage(rowAt(row));
    if (!page)
        return page;
    Config config = defaults(row, page.get());
    // Edits carry bare bytes, so asRegistered turns them into the kind of parameter the page
    // expects; a given id replaces the default entirely.
    for (auto v = values.begin(); v != values.end(); ++v)
        config[quint8(v.key())] = PageKit::asRegistered(page.get(), quint8(v.key()), v.value());
    QList<OrqParam> list = config.values();
    page->setValues(list);
    return page;
}

// Compares what the page writes now with what it should write after the edits. An empty result
// means the edited values came through and the others kept their former bytes.
QStringList differences(OrqObject *page, const Config &before, const Edits &edited)
{
    QStringList out;
    const Config now = whole(written(page));
    for (const OrqParam &p : now) {
        // Parameter 2 holds the date, which may differ from one collection to the next, so it is
        // compared only when the test set it.
        if (p.param() == 2 && !edited.contains(2))
            continue;
        // An edit takes precedence over the former value. A parameter found in neither is compared
        // with itself and so raises no difference.
        const QByteArray expected = edited.contains(p.param()) ? edited.value(p.param())
                                    : before.contains(p.param()) ? before.value(p.param()).data()
                                                                 : p.data();
        if (p.data() != expected)
            out << QStringLiteral("%1: %2 -> %3")
                       .arg(p.param())
                       .arg(QString::fromLatin1(expected.toHex()), QString::fromLatin1(p.data().toHex()));
    }
    // The loop above sees only what the page writes, so an edited parameter that was left out
    // altogether has to be looked for separately.
    for (auto e = edited.begin(); e != edited.end(); ++e) {
        if (!now.contains(quint8(e.key())))
            out << QStringLiteral("%1 not written").arg(e.key());
    }
    return out;
}

} // namespace PageConfigs
