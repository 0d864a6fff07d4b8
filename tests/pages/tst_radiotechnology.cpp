#include <QtTest>
#include <QAbstractItemView>
#include <QComboBox>
#include <QSpinBox>

#include <algorithm>

#include <memory>

#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "pages/common/OrqPage.h"
#include "PageConfigs.h"
#include "support/EmulatedDevice.h"
#include "support/EmulatorPty.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"
#include "widgets/WdgRadioCfg.h"

// The radio technology (parameter 5) of the modules that switch it (radio modules 13
// and 14), on every page of the catalogue that writes it: a mode the user picks in the
// radio panel is written with its technology, and the page goes by the technology it
// writes (the repeat record, the extended data-logging record), whether it came from a
// pick, a local mode or a technology read without a radio record. A read repeat record
// is kept whatever the technology. Against an emulated device behind the serial link,
// the device is restarted after an apply only when it took a new technology. Picking
// again the mode a device was read with gives back what was read, a new read leaves
// nothing of a pick, the limits of a new technology move no threshold record, and each
// read shows its own technology.
using namespace PageConfigs;

class TestRadioTechnology : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void pickedModeIsWritten_data();
    void pickedModeIsWritten();
    void repeatRecordKeptUnderAnyTechnology_data();
    void repeatRecordKeptUnderAnyTechnology();
    void technologyWithoutRadioRecord_data();
    void technologyWithoutRadioRecord();
    void restartOnlyWhenTaken_data();
    void restartOnlyWhenTaken();
    void modePickedBack_data();
    void modePickedBack();
    void newReadAfterPick_data();
    void newReadAfterPick();
    void technologyLimitsMoveNoThreshold_data();
    void technologyLimitsMoveNoThreshold();
    void laterReadShowsItsTechnology_data();
    void laterReadShowsItsTechnology();
    void sameListWrittenAlike_data();
    void sameListWrittenAlike();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

const quint8 Technology = 5;
const quint8 RadioRecord = 4;
const quint8 RepeatRecord = 13;

// The technology each mode item writes; -1 for an item without one.
int technologyOf(const QString &item)
{
    if (item == QLatin1String("LoRaWAN") || item.startsWith(QLatin1String("Mode Local")))
        return XEV_TYPE_LORAWAN;
    if (item == QLatin1String("Sigfox"))
        return XEV_TYPE_SIGFOX;
    if (item == QLatin1String("LTEM / NB-IOT"))
        return XEV_TYPE_LTEM;
    return -1;
}

QComboBox *modeCombo(const QObject *page)
{
    return page->findChild<QComboBox *>(QStringLiteral("comboBoxRadioMode"));
}

// Opens the list, moves to the item and takes it with the Return key, as a user does.
void pickAsUser(QComboBox *combo, int index)
{
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *view = combo->view();
    QVERIFY(view->isVisible());
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->isVisible());
    QCOMPARE(combo->currentIndex(), index);
}

QString describe(const Config &c)
{
    QStringList out;
    for (const OrqParam &p : c)
        out << QStringLiteral("%1=%2").arg(p.param()).arg(QString::fromLatin1(p.data().toHex()));
    return out.join(QLatin1Char(' '));
}

Config with(Config c, const OrqObject *page, quint8 id, const QByteArray &data)
{
    c[id] = page->isParamBuffered(id) ? OrqParam(id, data, quint8(0)) : OrqParam(id, data);
    return c;
}

void load(OrqObject *page, const Config &c)
{
    QList<OrqParam> list = c.values();
    page->setValues(list);
}

Config writtenConfig(OrqObject *page)
{
    return whole(written(page));
}

// The row's defaults, every value the page writes included.
Config baseOf(int row, OrqObject *page)
{
    Config c = whole(written(page));
    for (const OrqParam &p : defaults(row, page))
        c[p.param()] = p;
    return c;
}

bool switchesTechnology(const Row &r)
{
    return r.nebType == 13 || r.nebType == 14;
}

// Every catalogue row on a module that switches technology whose page writes it, with
// its page class; or the last row of each class.
QList<QPair<int, QString>> technologyRows(bool lastOfClass)
{
    QList<QPair<int, QString>> rows;
    QMap<QString, int> last;
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        const Row r = rowAt(i);
        if (!switchesTechnology(r))
            continue;
        auto page = offlinePage(r);
        if (!page || !modeCombo(page.get()) || !whole(written(page.get())).contains(Technology))
            continue;
        const QString cls = QString::fromLatin1(page->metaObject()->className());
        last[cls] = i;
        if (!lastOfClass)
            rows.append({i, cls});
    }
    if (lastOfClass) {
        for (auto it = last.constBegin(); it != last.constEnd(); ++it)
            rows.append({it.value(), it.key()});
    }
    return rows;
}

QString rowTag(const QPair<int, QString> &row)
{
    return row.second + QLatin1Char(' ') + tagOf(rowAt(row.first));
}

void addTechnologyRows()
{
    QTest::addColumn<int>("row");
    for (const auto &row : technologyRows(false))
        QTest::newRow(qPrintable(rowTag(row))) << row.first;
}

// A list read by a new page is written back as it stands: the page's technology and
// what goes with it agree with what it wrote.
QString roundTrip(const Row &r, const Config &writtenList)
{
    auto again = offlinePage(r);
    load(again.get(), writtenList);
    const Config back = writtenConfig(again.get());
    if (back == writtenList)
        return QString();
    return QStringLiteral("written %1\n read back and written %2")
        .arg(describe(writtenList), describe(back));
}

} // namespace

void TestRadioTechnology::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestRadioTechnology::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

// ---- A picked mode -------------------------------------------------------------------

void TestRadioTechnology::pickedModeIsWritten_data()
{
    addTechnologyRows();
}

void TestRadioTechnology::pickedModeIsWritten()
{
    // From each technology a device holds, with its radio record in mode 0, every other
    // mode the panel then offers is picked on a page that has just read the list: the
    // technology written is the item's, a new page reading the list shows that item,
    // and writes the list back as it stands.
    QFETCH(int, row);
    const Row r = rowAt(row);
    QStringList tried;
    for (quint8 held : {XEV_TYPE_SIGFOX, XEV_TYPE_LORAWAN, XEV_TYPE_LTEM}) {
        Config read;
        QStringList items;
        {
            auto page = offlinePage(r);
            read = with(with(baseOf(row, page.get()), page.get(), Technology,
                             QByteArray(1, char(held))),
                        page.get(), RadioRecord, QByteArray(1, '\0'));
            load(page.get(), read);
            QCOMPARE(writtenConfig(page.get()).value(Technology).data().toHex(),
                     QByteArray(1, char(held)).toHex());
            QComboBox *combo = modeCombo(page.get());
            for (int i = 0; i < combo->count(); ++i) {
                if (i != combo->currentIndex())
                    items << combo->itemText(i);
            }
        }
        for (const QString &item : qAsConst(items)) {
            const int technology = technologyOf(item);
            if (technology < 0)
                continue;
            auto page = offlinePage(r);
            load(page.get(), read);
            QComboBox *combo = modeCombo(page.get());
            pickAsUser(combo, combo->findText(item));
            if (QTest::currentTestFailed())
                return;
            const Config out = writtenConfig(page.get());
            const QString what = QStringLiteral("%1 -> %2").arg(held).arg(item);
            tried << what;
            QVERIFY2(out.value(Technology).data() == QByteArray(1, char(technology)),
                     qPrintable(what + QStringLiteral(": technology written ")
                                + QString::fromLatin1(out.value(Technology).data().toHex())));
            auto again = offlinePage(r);
            load(again.get(), out);
            QCOMPARE(modeCombo(again.get())->currentText(), item);
            const QString differs = roundTrip(r, out);
            QVERIFY2(differs.isEmpty(), qPrintable(what + QStringLiteral(": ") + differs));
        }
    }
    qInfo("%s: %s", qPrintable(tagOf(r)), qPrintable(tried.join(QStringLiteral(", "))));
}

// ---- The repeat record ---------------------------------------------------------------

void TestRadioTechnology::repeatRecordKeptUnderAnyTechnology_data()
{
    addTechnologyRows();
}

void TestRadioTechnology::repeatRecordKeptUnderAnyTechnology()
{
    // A Sigfox device holding a repeat record the panel does not start with: once the
    // user switches to LoRaWAN the record goes out as read, and the alarm-acknowledge
    // group shows it.
    QFETCH(int, row);
    const Row r = rowAt(row);
    auto page = offlinePage(r);
    if (!page->paramNames().contains(RepeatRecord))
        QSKIP("the page has no repeat record");
    const QByteArray repeat = QByteArray::fromHex("0502");
    const Config read = with(with(with(baseOf(row, page.get()), page.get(), Technology,
                                       QByteArray(1, char(XEV_TYPE_SIGFOX))),
                                  page.get(), RadioRecord, QByteArray(1, '\0')),
                             page.get(), RepeatRecord, repeat);
    load(page.get(), read);
    QComboBox *combo = modeCombo(page.get());
    const int loRaWan = combo->findText(QStringLiteral("LoRaWAN"));
    if (loRaWan < 0)
        QSKIP("LoRaWAN is not offered once a Sigfox record is read");
    pickAsUser(combo, loRaWan);
    if (QTest::currentTestFailed())
        return;
    const Config out = writtenConfig(page.get());
    QVERIFY(out.contains(RepeatRecord));
    QCOMPARE(out.value(RepeatRecord).data().toHex(), repeat.toHex());
    auto *count = page->findChild<QSpinBox *>(QStringLiteral("spinBox_repeatNb"));
    QVERIFY(count);
    QCOMPARE(count->value(), 5);
}

// ---- A technology without a radio record --------------------------------------------

void TestRadioTechnology::technologyWithoutRadioRecord_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<quint8>("held");
    for (const auto &row : technologyRows(false)) {
        for (quint8 held : {XEV_TYPE_SIGFOX, XEV_TYPE_LORAWAN, XEV_TYPE_LTEM})
            QTest::newRow(qPrintable(rowTag(row) + QStringLiteral(" technology %1").arg(held)))
                << row.first << held;
    }
}

void TestRadioTechnology::technologyWithoutRadioRecord()
{
    // A device answering without its radio record: the page writes the technology it
    // read, and what goes with it (the data-logging record's id, the repeat record) as a
    // page reading the list back writes it.
    QFETCH(int, row);
    QFETCH(quint8, held);
    const Row r = rowAt(row);
    auto page = offlinePage(r);
    Config read = with(baseOf(row, page.get()), page.get(), Technology, QByteArray(1, char(held)));
    read.remove(RadioRecord);
    load(page.get(), read);
    const Config out = writtenConfig(page.get());
    QCOMPARE(out.value(Technology).data().toHex(), QByteArray(1, char(held)).toHex());
    const QString differs = roundTrip(r, out);
    QVERIFY2(differs.isEmpty(), qPrintable(differs));
}

// ---- Restart -------------------------------------------------------------------------

void TestRadioTechnology::restartOnlyWhenTaken_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<quint8>("held");
    QTest::addColumn<bool>("restarts");
    // The pages that restart the device themselves after a change of technology; the
    // others leave it to the device.
    const QStringList restarting = {"OrqKrion", "OrqNudra1", "OrqNudra4", "OrqOmnix", "OrqQuiro",
                                    "OrqTherv", "OrqZENTAB", "OrqZentaX"};
    for (const auto &row : technologyRows(true)) {
        for (quint8 held : {XEV_TYPE_SIGFOX, XEV_TYPE_LORAWAN})
            QTest::newRow(qPrintable(rowTag(row) + QStringLiteral(" from %1").arg(held)))
                << row.first << held << restarting.contains(row.second);
    }
}

void TestRadioTechnology::restartOnlyWhenTaken()
{
    // A device read over the serial link; the user picks a mode of another technology.
    // An apply the device refuses the technology of leaves it running as it was: no
    // restart, and the page still knows the device's technology. Once the device takes
    // the technology, the page that restarts devices restarts it, once.
    QFETCH(int, row);
    QFETCH(quint8, held);
    QFETCH(bool, restarts);
    const Row r = rowAt(row);

    Config base;
    {
        auto page = offlinePage(r);
        base = with(with(baseOf(row, page.get()), page.get(), Technology, QByteArray(1, char(held))),
                    page.get(), RadioRecord, QByteArray(1, '\0'));
    }
    EmulatedDevice dev('u');
    dev.setIdentity(int(r.orqType), int(r.orqRev), int(r.nebType), 0x210,
                    QByteArray::fromHex("0102030405060708"),
                    r.orqSubType != 0 ? int(r.orqSubType) : -1);
    // Both LoRaWAN and Sigfox offered where the page allows the device's switch.
    dev.setSub33Refused(true);
    for (quint8 command = 20; command <= 34; ++command)
        dev.setLiveValue(command, QByteArray(2, '\0'));
    dev.setLiveValue(28, QByteArray(1, '\0'));
    for (const OrqParam &p : qAsConst(base))
        dev.setParam(p.param(), p.data(), p.isBuf());

    EmulatorPty pty(&dev);
    QVERIFY(pty.isValid());
    setSerialPortNameProvider([&pty]() { return pty.slaveName(); });
    std::unique_ptr<OrqObject> page(connectSerial(nullptr, nullptr));
    setSerialPortNameProvider(nullptr);
    QVERIFY(page);
    auto *orqPage = qobject_cast<OrqPage *>(page.get());
    QVERIFY(orqPage);
    QCOMPARE(page->reload(), 0);
    QCOMPARE(orqPage->deviceRadioTechnology(), int(held));

    QComboBox *combo = modeCombo(page.get());
    int pick = -1;
    for (int i = 0; i < combo->count() && pick < 0; ++i) {
        const int t = technologyOf(combo->itemText(i));
        if (t >= 0 && t != held && t != XEV_TYPE_LTEM)
            pick = i;
    }
    if (pick < 0)
        QSKIP("no mode of another technology is offered once the device is read");
    const QString item = combo->itemText(pick);
    const quint8 picked = quint8(technologyOf(item));
    pickAsUser(combo, pick);
    if (QTest::currentTestFailed())
        return;

    dev.refuseParam(Technology);
    boxes->clear();
    QCOMPARE(page->apply(), -1);
    QVERIFY2(boxes->texts().join(QLatin1Char('\n')).contains(QStringLiteral("Bad technology for radio")),
             qPrintable(boxes->texts().join(QLatin1Char('\n'))));
    QCOMPARE(dev.restartCount(), 0);
    QCOMPARE(dev.param(Technology).toHex(), QByteArray(1, char(held)).toHex());
    QCOMPARE(orqPage->deviceRadioTechnology(), int(held));

    dev.refuseParam(Technology, false);
    boxes->clear();
    QCOMPARE(page->apply(), 0);
    QCOMPARE(boxes->texts(), QStringList());
    QCOMPARE(dev.param(Technology).toHex(), QByteArray(1, char(picked)).toHex());
    QCOMPARE(dev.restartCount(), restarts ? 1 : 0);
    qInfo("%s: %d -> %s", qPrintable(tagOf(r)), held, qPrintable(item));
}

// ---- Undoing a pick -------------------------------------------------------------------

namespace {

struct ReadCase
{
    const char *name;
    quint32 orqType;
    quint32 rev;
    quint32 neb;
    Edits values;
    const char *pick;
};

// "id: read -> written" of every parameter written otherwise than read, or dropped or
// added, but for `edited`, which must be written as given.
QStringList changes(OrqObject *page, const Config &read, const Edits &edited)
{
    Config expected = read;
    for (auto e = edited.begin(); e != edited.end(); ++e)
        expected = with(expected, page, quint8(e.key()), e.value());
    const Config now = writtenConfig(page);
    QStringList out;
    for (quint8 id : differingIds(expected, now))
        out << QStringLiteral("%1: %2 -> %3").arg(id).arg(hexOf(expected, id), hexOf(now, id));
    return out;
}

// A page of the row that has read its defaults with `values` over them; `read` is what
// it then writes, `wrong` the values it does not write as given.
std::unique_ptr<OrqObject> pageReading(int row, const Edits &values, Config *read, QString *wrong)
{
    auto page = readPage(row, values);
    if (!page)
        return page;
    *read = writtenConfig(page.get());
    *wrong = changes(page.get(), *read, values).join(QLatin1Char('\n'));
    return page;
}

int pickText(QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

void addReadCases(const QList<ReadCase> &cases)
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Edits>("values");
    QTest::addColumn<QString>("pick");
    for (const ReadCase &c : cases)
        QTest::newRow(c.name) << rowOf(c.orqType, c.rev, c.neb) << c.values
                              << QString::fromLatin1(c.pick);
}

} // namespace

void TestRadioTechnology::modePickedBack_data()
{
    // Records holding what no control of the panel shows: a class code of a page with
    // one class, bits 2-3, a whole-byte zone, a local mode read under Sigfox, the
    // device's bit 2 with a zone.
    addReadCases({
        {"radio 5, class code of a one-class page", 25, 0x100, 5, {{4, "\x80"}}, "Mode Local (LoRa P2P)"},
        {"radio 3, compatibility mode with bits 2-3", 25, 0x108, 3, {{4, QByteArray::fromHex("ae1c00")}}, "Sigfox"},
        {"radio 11, Monarch", 24, 0x110, 11, {{4, "\xff"}}, "Mode Local (Modulation FSK)"},
        {"radio 14, local mode read under Sigfox", 25, 0x230, 14,
         {{5, QByteArray(1, '\0')}, {4, QByteArray::fromHex("911000")}}, "LoRaWAN"},
        {"radio 14, Sigfox zone and bit 2", 34, 0x100, 14,
         {{5, QByteArray(1, '\0')}, {4, QByteArray::fromHex("1c")}}, "Mode Local (LoRa P2P)"},
        {"radio 14, technology it does not know", 39, 0x100, 14,
         {{5, QByteArray::fromHex("32")}, {4, QByteArray::fromHex("b1")}, {13, QByteArray::fromHex("0502")}},
         "Sigfox"},
    });
}

void TestRadioTechnology::modePickedBack()
{
    // The user picks another mode, then the one the device was read with again: what is
    // written is what was read, the radio record and the technology included.
    QFETCH(int, row);
    QFETCH(Edits, values);
    QFETCH(QString, pick);
    QVERIFY(row >= 0);
    Config read;
    QString wrong;
    auto page = pageReading(row, values, &read, &wrong);
    QVERIFY(page);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QComboBox *combo = modeCombo(page.get());
    const int shown = combo->currentIndex();
    QVERIFY(shown >= 0);
    const int other = pickText(combo, pick);
    QVERIFY2(other >= 0 && other != shown, qPrintable(pick));
    pickAsUser(combo, other);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(writtenConfig(page.get()) != read);
    pickAsUser(combo, shown);
    if (QTest::currentTestFailed())
        return;
    const QStringList moved = changes(page.get(), read, {});
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
}

void TestRadioTechnology::newReadAfterPick_data()
{
    addReadCases({
        {"radio 14, technology it does not know, local mode", 25, 0x230, 14,
         {{5, QByteArray::fromHex("f1")}, {4, QByteArray::fromHex("910100")}, {13, QByteArray::fromHex("0502")}},
         ""},
        {"radio 14, technology it does not know, no mode", 34, 0x100, 14,
         {{5, QByteArray::fromHex("cf")}, {4, QByteArray::fromHex("1c")}, {13, QByteArray::fromHex("0502")}},
         ""},
    });
}

void TestRadioTechnology::newReadAfterPick()
{
    // Each mode picked in turn, then the page reads the device again: it writes what it
    // read, as a new page reading the device does; nothing of the pick stays.
    QFETCH(int, row);
    QFETCH(Edits, values);
    QVERIFY(row >= 0);
    Config read;
    QString wrong;
    auto page = pageReading(row, values, &read, &wrong);
    QVERIFY(page);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QComboBox *combo = modeCombo(page.get());
    const int shown = combo->currentIndex();
    for (int i = 0; i < combo->count(); ++i) {
        if (i == shown)
            continue;
        const QString item = combo->itemText(i);
        pickAsUser(combo, i);
        if (QTest::currentTestFailed())
            return;
        load(page.get(), read);
        const QStringList moved = changes(page.get(), read, {});
        QVERIFY2(moved.isEmpty(), qPrintable(item + QStringLiteral(": ") + moved.join(QLatin1Char('\n'))));
    }
}

void TestRadioTechnology::technologyLimitsMoveNoThreshold_data()
{
    // The data-logging record is off, 1 minute: below what Sigfox allows, so the panel
    // shows a longer period once Sigfox is picked, yet writes the record as read.
    const QByteArray logging = QByteArray::fromHex("ff0180");
    addReadCases({
        {"fast period", 25, 0x101, 13,
         {{5, QByteArray(1, '\1')}, {4, QByteArray(1, '\0')}, {20, logging},
          {23, QByteArray::fromHex("7f0000000a0000f7")}},
         "Sigfox"},
        {"fast period and check period", 22, 0x107, 13,
         {{5, QByteArray(1, '\1')}, {4, QByteArray(1, '\0')}, {20, logging},
          {26, QByteArray::fromHex("02017f000100017f")}, {27, QByteArray::fromHex("78")}},
         "Sigfox"},
    });
}

void TestRadioTechnology::technologyLimitsMoveNoThreshold()
{
    // The limits of a new technology move the statement period the panel shows, not the
    // one the device keeps: no threshold record follows it.
    QFETCH(int, row);
    QFETCH(Edits, values);
    QFETCH(QString, pick);
    QVERIFY(row >= 0);
    Config read;
    QString wrong;
    auto page = pageReading(row, values, &read, &wrong);
    QVERIFY(page);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    QComboBox *combo = modeCombo(page.get());
    pickAsUser(combo, pickText(combo, pick));
    if (QTest::currentTestFailed())
        return;
    const QStringList moved = changes(page.get(), read, {{Technology, QByteArray(1, '\0')}});
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
}

void TestRadioTechnology::laterReadShowsItsTechnology_data()
{
    // Pages whose panel leaves out the other technologies once a record is read.
    addReadCases({
        {"OrqGREX", 28, 0x100, 14, {}, "Sigfox"},
        {"OrqBativ", 37, 0x100, 13, {}, "Sigfox"},
        {"OrqRailModV2", 33, 0x400, 14, {}, "Sigfox"},
    });
}

void TestRadioTechnology::laterReadShowsItsTechnology()
{
    // A LoRaWAN list is read, then a Sigfox one (another file, or the device after its
    // restart): the panel shows Sigfox and the page writes it.
    QFETCH(int, row);
    QFETCH(QString, pick);
    QVERIFY(row >= 0);
    auto page = readPage(row, {{Technology, QByteArray(1, '\1')}, {RadioRecord, QByteArray(1, '\0')}});
    QVERIFY(page);
    QCOMPARE(modeCombo(page.get())->currentText(), QStringLiteral("LoRaWAN"));
    Config sigfox = with(with(writtenConfig(page.get()), page.get(), Technology, QByteArray(1, '\0')),
                         page.get(), RadioRecord, QByteArray(1, '\0'));
    load(page.get(), sigfox);
    QCOMPARE(modeCombo(page.get())->currentText(), pick);
    QCOMPARE(writtenConfig(page.get()).value(Technology).data().toHex(), QByteArray("00"));
}

void TestRadioTechnology::sameListWrittenAlike_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<quint8>("held");
    QTest::addColumn<QByteArray>("record");
    // The last row of each page class, and the cold-room probe on radio module 13.
    QList<QPair<int, QString>> rows = technologyRows(true);
    rows.append({rowOf(21, 0x110, 13), QStringLiteral("OrqKrion")});
    for (const auto &row : qAsConst(rows)) {
        for (quint8 held : {XEV_TYPE_SIGFOX, XEV_TYPE_LORAWAN, XEV_TYPE_LTEM}) {
            for (const char *record : {"11", "00", "20"})
                QTest::newRow(qPrintable(rowTag(row) + QStringLiteral(" after technology %1, record %2")
                                                           .arg(held)
                                                           .arg(QLatin1String(record))))
                    << row.first << held << QByteArray::fromHex(record);
        }
    }
}

void TestRadioTechnology::sameListWrittenAlike()
{
    // After a list of one technology, a list with a radio record and no technology,
    // loaded twice: written the same way both times, the technology as the page held it.
    QFETCH(int, row);
    QFETCH(quint8, held);
    QFETCH(QByteArray, record);
    const Row r = rowAt(row);
    auto page = offlinePage(r);
    const Config base = baseOf(row, page.get());
    load(page.get(), with(with(base, page.get(), Technology, QByteArray(1, char(held))), page.get(),
                          RadioRecord, QByteArray(1, '\0')));
    Config list = with(base, page.get(), RadioRecord, record);
    list.remove(Technology);
    load(page.get(), list);
    const Config first = writtenConfig(page.get());
    load(page.get(), list);
    const Config second = writtenConfig(page.get());
    QCOMPARE(describe(second), describe(first));
    QCOMPARE(first.value(Technology).data().toHex(), QByteArray(1, char(held)).toHex());
}

QTEST_MAIN(TestRadioTechnology)
#include "tst_radiotechnology.moc"
