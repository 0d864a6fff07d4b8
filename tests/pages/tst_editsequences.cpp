#include <QtTest>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QStyleOptionGroupBox>
#include <QSpinBox>

#include <functional>
#include <memory>

#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "pages/counter/OrqOmnix.h"
#include "PageConfigs.h"
#include "support/EmulatorPty.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"
#include "widgets/DataLoggingRecord.h"

// Several edits in a row on a page that has just read a device, made as a user makes
// them: what the page then writes holds the end state of the edits, and every value the
// edits did not end on another value is written as read (a shorter statement period
// brings down to it each fast period above it, and only those).
using namespace PageConfigs;

class TestEditSequences : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void statementPeriodInSteps_data();
    void statementPeriodInSteps();
    void shownItemIsWritten_data();
    void shownItemIsWritten();
    void technologyThereAndBack_data();
    void technologyThereAndBack();
    void editedThenTechnologyThereAndBack_data();
    void editedThenTechnologyThereAndBack();
    void secondDeviceRead_data();
    void secondDeviceRead();
    void cellularDeviceWithNormalRecord_data();
    void cellularDeviceWithNormalRecord();
    void leavingCellularWritesRecordRead_data();
    void leavingCellularWritesRecordRead();
    void pickWritesRecordOfItsForm_data();
    void pickWritesRecordOfItsForm();
    void pickAfterReadWithoutForm_data();
    void pickAfterReadWithoutForm();
    void editedAndBack_data();
    void editedAndBack();
    void readAfterRead_data();
    void readAfterRead();
    void acceptedWriteIsNewReading_data();
    void acceptedWriteIsNewReading();
    void fileWithoutRecordKeepsEdit_data();
    void fileWithoutRecordKeepsEdit();
    void listWithoutThresholdDecodesNothingOld_data();
    void listWithoutThresholdDecodesNothingOld();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

QByteArray hex(const char *h)
{
    return QByteArray::fromHex(h);
}

// One user step on a spin box: "type:N" selects the text and types N, "up"/"down"
// click the arrow keys once.
void step(QSpinBox *spin, const QString &what)
{
    QVERIFY2(spin->isEnabled(), qPrintable(spin->objectName()));
    spin->setFocus();
    if (what.startsWith(QLatin1String("type:"))) {
        QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(spin, what.mid(5));
        QTest::keyClick(spin, Qt::Key_Enter);
        QCOMPARE(spin->value(), what.mid(5).toInt());
    } else {
        QTest::keyClick(spin, what == QLatin1String("up") ? Qt::Key_Up : Qt::Key_Down);
    }
}

// Opens the list, moves to the item and takes it with the Return key, as a user does.
void pickAsUser(QComboBox *combo, int index)
{
    QVERIFY2(combo->isEnabled(), qPrintable(combo->objectName()));
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *view = combo->view();
    QVERIFY(view->isVisible());
    view->setCurrentIndex(combo->model()->index(index, combo->modelColumn()));
    QTest::keyClick(view, Qt::Key_Return);
    QVERIFY(!view->isVisible());
    QCOMPARE(combo->currentIndex(), index);
}

quint32 littleEndianValue(const QByteArray &b)
{
    quint32 v = 0;
    for (int i = b.size() - 1; i >= 0; --i)
        v = (v << 8) | quint8(b.at(i));
    return v;
}

const quint8 Technology = 5;
const quint8 RadioRecord = 4;
const quint8 RepeatRecord = 13;

QComboBox *modeCombo(const QObject *page)
{
    return page->findChild<QComboBox *>(QStringLiteral("comboBoxRadioMode"));
}

QString describe(const Config &c)
{
    QStringList out;
    for (const OrqParam &p : c)
        out << QStringLiteral("%1=%2").arg(p.param()).arg(QString::fromLatin1(p.data().toHex()));
    return out.join(QLatin1Char(' '));
}

// "id: a -> b" of each parameter that differs between two written lists.
QStringList changes(const Config &a, const Config &b)
{
    QStringList out;
    for (quint8 id : differingIds(a, b)) {
        if (id != 2)
            out << QStringLiteral("%1: %2 -> %3").arg(id).arg(hexOf(a, id), hexOf(b, id));
    }
    return out;
}

Config with(Config c, const OrqObject *page, quint8 id, const QByteArray &data)
{
    c[id] = PageKit::asRegistered(page, id, data);
    return c;
}

void load(OrqObject *page, const Config &c)
{
    QList<OrqParam> list = c.values();
    page->setValues(list);
}

// The row's defaults, every value the page writes included.
Config baseOf(int row, OrqObject *page)
{
    Config c = whole(written(page));
    for (const OrqParam &p : defaults(row, page))
        c[p.param()] = p;
    return c;
}

// The last catalogue row of each page class on a module that switches technology,
// where the page writes it; with `first`, also the first row of each (their frame
// limits differ) and the first that offers LTE-M.
QList<QPair<int, QString>> technologyRows(bool first = false)
{
    QMap<QString, int> firsts;
    QMap<QString, int> last;
    QMap<QString, int> cellular;
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        const Row r = rowAt(i);
        if (r.nebType != 13 && r.nebType != 14)
            continue;
        auto page = offlinePage(r);
        if (!page || !modeCombo(page.get()) || !whole(written(page.get())).contains(Technology))
            continue;
        const QString name = QString::fromLatin1(page->metaObject()->className());
        last[name] = i;
        if (!firsts.contains(name))
            firsts[name] = i;
        if (!cellular.contains(name) && modeCombo(page.get())->findText(QStringLiteral("LTEM / NB-IOT")) >= 0)
            cellular[name] = i;
    }
    QList<QPair<int, QString>> rows;
    for (auto it = last.constBegin(); it != last.constEnd(); ++it)
        rows.append({it.value(), it.key()});
    for (const QMap<QString, int> *more : {&firsts, &cellular}) {
        for (auto it = more->constBegin(); first && it != more->constEnd(); ++it) {
            if (!rows.contains({it.value(), it.key()}))
                rows.append({it.value(), it.key()});
        }
    }
    return rows;
}

// A list of the row in which the device holds `technology`, a radio record in mode 0
// and, where the page has one, a repeat record no panel starts with.
Config technologyList(int row, quint8 technology)
{
    auto page = offlinePage(rowAt(row));
    Config c = with(with(baseOf(row, page.get()), page.get(), Technology, QByteArray(1, char(technology))),
                    page.get(), RadioRecord, QByteArray(1, '\0'));
    if (page->paramNames().contains(RepeatRecord))
        c = with(c, page.get(), RepeatRecord, hex("0502"));
    return c;
}

// What the data-logging panel shows: statement period, samples and depth.
QString loggingShown(const QObject *page)
{
    const auto *panel = page->findChild<QWidget *>(QStringLiteral("widgetDataLoggingCfg"));
    if (!panel)
        return QString();
    const auto value = [panel](const char *name) {
        const auto *spin = panel->findChild<QSpinBox *>(QString::fromLatin1(name));
        return spin ? spin->value() : -1;
    };
    return QStringLiteral("%1 h %2 min, %3 samples, depth %4")
        .arg(value("spinBox_StatemenPeriodH"))
        .arg(value("spinBox_StatemenPeriodM"))
        .arg(value("spinBox_NbSamples"))
        .arg(value("spinBox_DepthHistoric"));
}

// The id under which the page writes its extended logging record, 0 when it has none.
quint8 extendedLoggingId(const OrqObject *page)
{
    const QMap<quint8, QString> &names = page->paramNames();
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it.value() == QLatin1String("Data logging extend"))
            return it.key();
    }
    return 0;
}

// For each mode the combo offers besides the one shown after `read`: on a page fresh from
// `read` on which `edit` was made (it says why it cannot be made, else nothing), the user
// picks that mode, then the mode shown after the read again. The page writes what it
// wrote before the picks, and shows the logging it showed. The last step of a test: it
// skips or fails the test.
void verifyThereAndBack(int row, const Config &read, const std::function<QString(OrqObject *)> &edit)
{
    QStringList others;
    QString shown;
    {
        auto page = offlinePage(rowAt(row));
        load(page.get(), read);
        QComboBox *combo = modeCombo(page.get());
        shown = combo->currentText();
        for (int i = 0; i < combo->count(); ++i) {
            if (i != combo->currentIndex())
                others << combo->itemText(i);
        }
    }
    if (shown.isEmpty())
        QSKIP("no mode shown for this technology");
    QStringList failures;
    for (const QString &other : qAsConst(others)) {
        auto page = offlinePage(rowAt(row));
        load(page.get(), read);
        const QString cannot = edit(page.get());
        if (!cannot.isEmpty())
            QSKIP(qPrintable(cannot));
        if (QTest::currentTestFailed())
            return;
        const Config before = whole(written(page.get()));
        const QString logged = loggingShown(page.get());
        QComboBox *combo = modeCombo(page.get());
        pickAsUser(combo, combo->findText(other));
        if (QTest::currentTestFailed())
            return;
        const int back = combo->findText(shown);
        if (back < 0)
            continue;
        pickAsUser(combo, back);
        if (QTest::currentTestFailed())
            return;
        const QStringList moved = changes(before, whole(written(page.get())));
        if (!moved.isEmpty())
            failures << QStringLiteral("%1 -> %2 -> %1: %3").arg(shown, other, moved.join(QLatin1String(", ")));
        // The panel shows again what it showed: a later edit starts from the device's values.
        if (loggingShown(page.get()) != logged)
            failures << QStringLiteral("%1 -> %2 -> %1: logging shown %3, was %4")
                            .arg(shown, other, loggingShown(page.get()), logged);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

QByteArray loggingWith(int row, OrqObject *page, int minutes)
{
    DataLoggingRecord record = DataLoggingRecord::fromBytes(defaults(row, page).value(20).data(), false);
    record.periodWord = quint32(minutes);
    return record.toBytes(false);
}

} // namespace

void TestEditSequences::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestEditSequences::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestEditSequences::init()
{
    boxes->clear();
}

// ---- The statement period set in several steps --------------------------------------

void TestEditSequences::statementPeriodInSteps_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("idA");
    QTest::addColumn<int>("idB");
    QTest::addColumn<QByteArray>("tail");   // what follows the 8 bytes of both records
    QTest::addColumn<int>("readMinutes");   // statement period read
    QTest::addColumn<QStringList>("steps"); // "H:step" or "M:step"
    QTest::addColumn<int>("endMinutes");
    QTest::addColumn<int>("fastA");          // written fast periods: A read 10 min, B 5 min
    QTest::addColumn<int>("fastB");

    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        int idA, idB;
        const char *tail;
    } pages[] = {
        {"OrqZentaX", 25, 0x300, 14, 22, 23, ""},
        {"OrqQuiro", 40, 0x100, 14, 22, 23, ""},
        {"OrqKrion", 21, 0x210, 14, 21, 22, ""},
        {"OrqBativ", 37, 0x100, 13, 21, 22, "21"},
    };
    // Only the statement period the user ends on brings fast periods down: typing
    // 15 over 20 passes by 1 min, and a period set back as read moves nothing.
    const struct
    {
        const char *name;
        int read;
        QStringList steps;
        int end, fastA, fastB;
    } sequences[] = {
        {"typed 15 over 20", 20, {"M:type:15"}, 15, 10, 5},
        {"typed 7 over 20", 20, {"M:type:7"}, 7, 7, 5},
        {"8 then back to 20", 20, {"M:type:8", "M:type:20"}, 20, 10, 5},
        {"3 then 8", 20, {"M:type:3", "M:type:8"}, 8, 8, 5},
        {"one hour down and back up", 65, {"H:down", "H:up"}, 65, 10, 5},
    };
    for (const auto &p : pages) {
        const int row = rowOf(p.orqType, p.rev, p.neb);
        QVERIFY2(row >= 0, p.name);
        for (const auto &s : sequences)
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(p.name, s.name)))
                << row << p.idA << p.idB << hex(p.tail) << s.read << s.steps << s.end << s.fastA
                << s.fastB;
    }
}

void TestEditSequences::statementPeriodInSteps()
{
    QFETCH(int, row);
    QFETCH(int, idA);
    QFETCH(int, idB);
    QFETCH(QByteArray, tail);
    QFETCH(int, readMinutes);
    QFETCH(QStringList, steps);
    QFETCH(int, endMinutes);
    QFETCH(int, fastA);
    QFETCH(int, fastB);

    std::unique_ptr<OrqObject> page = offlinePage(rowAt(row));
    QVERIFY(page);
    const QByteArray a = hex("c409e8036400010a") + tail;
    const QByteArray b = hex("7017b80bc8000105") + tail;
    const Edits seeded{{20, loggingWith(row, page.get(), readMinutes)}, {idA, a}, {idB, b}};
    page = readPage(row, seeded);
    const Config before = whole(written(page.get()));
    QCOMPARE(differences(page.get(), before, seeded), QStringList());

    auto *logPanel = PageKit::child<QWidget>(page.get(), "widgetDataLoggingCfg");
    for (const QString &s : steps) {
        const char *name = s.startsWith(QLatin1Char('H')) ? "spinBox_StatemenPeriodH"
                                                          : "spinBox_StatemenPeriodM";
        step(PageKit::child<QSpinBox>(logPanel, name), s.mid(2));
        if (QTest::currentTestFailed())
            return;
    }
    QByteArray endA = a;
    endA[7] = char(fastA);
    QByteArray endB = b;
    endB[7] = char(fastB);
    const QStringList moved =
        differences(page.get(), before,
                    {{20, loggingWith(row, page.get(), endMinutes)}, {idA, endA}, {idB, endB}});
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1String("; "))));
}

// ---- A combo shows what it writes --------------------------------------------------

void TestEditSequences::shownItemIsWritten_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<quint32>("mask");     // the combo's field in the value, little-endian
    QTest::addColumn<QStringList>("items"); // "text=bits" of each item

    // An input field read with a value no item stands for: the user takes the item the
    // combo shows (its first item when it shows none); that item is then written.
    const QStringList agrelModes = {"Disable=0", "Counter 1=3", "Edge (without alarm)=1",
                                    "Edge (with alarm)=2"};
    const QStringList agrelPulls = {"Up=16", "Down=32"};
    const QStringList agrelTriggers = {"Rising/falling=192", "Rising=64", "Falling=128"};
    const QStringList agrelOutputs = {"No output=0", "Out 1=256", "Out 2=512", "Out 3=768",
                                      "Out 4=1024"};
    const QStringList dioTriggers = {"Rising=64", "Falling=128", "Rising/Falling=192"};
    const struct
    {
        const char *name;
        quint32 orqType, rev, neb;
        int id;
        const char *read;
        const char *combo;
        quint32 mask;
        QStringList items;
    } rows[] = {
        {"OrqAgrel, function 7", 41, 0x100, 14, 22, "0700", "input1_EvtMode", 0x7, agrelModes},
        {"OrqAgrel, no pull", 41, 0x100, 14, 22, "c300", "input1_Pull", 0x30, agrelPulls},
        {"OrqAgrel, pull 0x30", 41, 0x100, 14, 22, "f300", "input1_Pull", 0x30, agrelPulls},
        {"OrqAgrel, no trigger", 41, 0x100, 14, 22, "1300", "input1_TriggMode", 0xC0, agrelTriggers},
        {"OrqAgrel, output 5", 41, 0x100, 14, 22, "d305", "input1_associatedOut", 0x700, agrelOutputs},
        {"OrqRailDio16 1.5.6, no trigger", 9, 0x156, 5, 10, "02", "comboBox_triggerIn_1", 0xC0,
         dioTriggers},
        {"OrqRailDio16 1.4.0, no trigger", 9, 0x140, 3, 11, "22", "comboBox_triggerIn_2", 0xC0,
         dioTriggers},
    };
    for (const auto &r : rows) {
        const int row = rowOf(r.orqType, r.rev, r.neb);
        QVERIFY2(row >= 0, r.name);
        QTest::newRow(r.name) << row << r.id << hex(r.read) << QString::fromLatin1(r.combo) << r.mask
                              << r.items;
    }
}

void TestEditSequences::shownItemIsWritten()
{
    QFETCH(int, row);
    QFETCH(int, id);
    QFETCH(QByteArray, read);
    QFETCH(QString, combo);
    QFETCH(quint32, mask);
    QFETCH(QStringList, items);

    auto page = readPage(row, {{id, read}});
    QVERIFY(page);
    const Config before = whole(written(page.get()));
    QCOMPARE(differences(page.get(), before, {{id, read}}), QStringList());
    auto *box = PageKit::child<QComboBox>(page.get(), qPrintable(combo));
    const int index = qMax(box->currentIndex(), 0);
    const QString text = box->itemText(index);
    quint32 bits = 0xFFFFFFFF;
    for (const QString &item : items) {
        if (item.section(QLatin1Char('='), 0, -2) == text)
            bits = item.section(QLatin1Char('='), -1).toUInt();
    }
    QVERIFY2(bits != 0xFFFFFFFF, qPrintable(text));
    pickAsUser(box, index);
    if (QTest::currentTestFailed())
        return;
    const quint32 value = (littleEndianValue(read) & ~mask) | bits;
    QByteArray expected = read;
    for (int i = 0; i < expected.size(); ++i)
        expected[i] = char((value >> (8 * i)) & 0xFF);
    QVERIFY2(differences(page.get(), before, {{id, expected}}).isEmpty(),
             qPrintable(QStringLiteral("%1 shown after the read: %2")
                            .arg(text, differences(page.get(), before, {{id, expected}}).join(QLatin1String("; ")))));
    QCOMPARE(boxes->count(), 0);
}

// ---- A technology picked and picked back -------------------------------------------

void TestEditSequences::technologyThereAndBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<quint8>("held");
    QTest::addColumn<QByteArray>("normal");   // the record under id 20; empty: the row's
    QTest::addColumn<QByteArray>("extended"); // the record under the extended id; empty: the row's
    // Records the device holds: the row's own, a normal record with more samples and
    // depth than a Sigfox frame carries, an extended one that only the cellular frames
    // carry beside a normal one of other values.
    const struct
    {
        const char *name;
        const char *normal;
        const char *extended;
    } records[] = {
        {"", "", ""},
        {", 3 samples depth 2", "123c00", ""},
        {", extended 20 samples depth 5", "012d00", "0413005a00"},
    };
    for (const auto &r : technologyRows(true)) {
        for (quint8 held : {quint8(XEV_TYPE_SIGFOX), quint8(XEV_TYPE_LORAWAN), quint8(XEV_TYPE_LTEM),
                            quint8(XEV_TYPE_OFF), quint8(7)}) {
            for (const auto &k : records)
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 technology %3%4")
                                             .arg(r.second, tagOf(rowAt(r.first)))
                                             .arg(held)
                                             .arg(QLatin1String(k.name))))
                    << r.first << held << hex(k.normal) << hex(k.extended);
        }
    }
}

void TestEditSequences::technologyThereAndBack()
{
    // The user picks each other mode the panel offers, then the mode shown after the
    // read again: the page writes what it wrote right after the read, also where the
    // limits of a mode passed on the way cut the logging record it showed.
    QFETCH(int, row);
    QFETCH(quint8, held);
    QFETCH(QByteArray, normal);
    QFETCH(QByteArray, extended);
    Config read = technologyList(row, held);
    {
        auto page = offlinePage(rowAt(row));
        if (!normal.isEmpty())
            read = with(read, page.get(), 20, normal);
        if (!extended.isEmpty()) {
            const quint8 id = extendedLoggingId(page.get());
            if (id == 0)
                QSKIP("the page has no extended logging record");
            read = with(read, page.get(), id, extended);
        }
    }
    verifyThereAndBack(row, read, [](OrqObject *) { return QString(); });
}

void TestEditSequences::editedThenTechnologyThereAndBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<quint8>("held");
    QTest::addColumn<QString>("spin"); // the logging value the user steps up
    for (const auto &r : technologyRows(true)) {
        for (quint8 held : {quint8(XEV_TYPE_SIGFOX), quint8(XEV_TYPE_LORAWAN), quint8(XEV_TYPE_LTEM)}) {
            for (const char *spin : {"spinBox_NbSamples", "spinBox_DepthHistoric"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 technology %3 %4")
                                             .arg(r.second, tagOf(rowAt(r.first)))
                                             .arg(held)
                                             .arg(QLatin1String(spin))))
                    << r.first << held << QString::fromLatin1(spin);
        }
    }
}

void TestEditSequences::editedThenTechnologyThereAndBack()
{
    // The user steps a logging value up, then picks each other mode and the mode shown
    // again: the page writes what it wrote right after the edit, whatever the limits of
    // the mode passed on the way cut.
    QFETCH(int, row);
    QFETCH(quint8, held);
    QFETCH(QString, spin);
    Config read = technologyList(row, held);
    {
        auto page = offlinePage(rowAt(row));
        read = with(read, page.get(), 20, hex("123c00"));
        const quint8 id = extendedLoggingId(page.get());
        if (id != 0)
            read = with(read, page.get(), id, hex("0403005a00"));
    }
    verifyThereAndBack(row, read, [&spin](OrqObject *page) {
        auto *box = page->findChild<QSpinBox *>(spin);
        if (!box || !box->isEnabled() || box->value() >= box->maximum())
            return QStringLiteral("the value cannot be stepped up");
        step(box, QStringLiteral("up"));
        return QString();
    });
}

// ---- A second device read on the same page ------------------------------------------

void TestEditSequences::secondDeviceRead_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<quint8>("first");
    QTest::addColumn<quint8>("second");
    for (const auto &r : technologyRows()) {
        for (quint8 first : {XEV_TYPE_SIGFOX, XEV_TYPE_LORAWAN, XEV_TYPE_LTEM}) {
            for (quint8 second : {XEV_TYPE_SIGFOX, XEV_TYPE_LORAWAN, XEV_TYPE_LTEM})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3 then %4")
                                             .arg(r.second, tagOf(rowAt(r.first)))
                                             .arg(first)
                                             .arg(second)))
                    << r.first << first << second;
        }
    }
}

void TestEditSequences::secondDeviceRead()
{
    // A page reads a device, the user picks each mode in turn, then the page reads
    // another device: it writes what a fresh page reading that device writes.
    QFETCH(int, row);
    QFETCH(quint8, first);
    QFETCH(quint8, second);
    const Config one = technologyList(row, first);
    Config two = technologyList(row, second);
    // The second device holds other values wherever the seeded variation gives them.
    {
        auto page = offlinePage(rowAt(row));
        two = allVaried(two, rowAt(row).orqType, formLimits(page.get()), 51);
        two = with(with(two, page.get(), Technology, QByteArray(1, char(second))), page.get(),
                   RadioRecord, QByteArray(1, '\0'));
    }
    // Every value the page writes comes in the list: none is left from the first device.
    {
        auto page = offlinePage(rowAt(row));
        load(page.get(), two);
        Config all = whole(written(page.get()));
        for (const OrqParam &p : qAsConst(two))
            all[p.param()] = p;
        two = all;
    }
    auto fresh = offlinePage(rowAt(row));
    load(fresh.get(), two);
    const Config expected = whole(written(fresh.get()));

    auto page = offlinePage(rowAt(row));
    load(page.get(), one);
    QComboBox *combo = modeCombo(page.get());
    for (int i = 0; i < combo->count(); ++i) {
        pickAsUser(combo, i);
        if (QTest::currentTestFailed())
            return;
    }
    load(page.get(), two);
    const QStringList moved = changes(expected, whole(written(page.get())));
    QVERIFY2(moved.isEmpty(), qPrintable(QStringLiteral("second list %1\n").arg(describe(two))
                                         + moved.join(QLatin1Char('\n'))));
}

// ---- A cellular device that answers with the normal logging record ----------------------

void TestEditSequences::cellularDeviceWithNormalRecord_data()
{
    QTest::addColumn<int>("row");
    for (const auto &r : technologyRows())
        QTest::newRow(qPrintable(r.second + QLatin1Char(' ') + tagOf(rowAt(r.first)))) << r.first;
}

void TestEditSequences::cellularDeviceWithNormalRecord()
{
    // A device on the cellular technology answers with its logging record under id 20
    // alone: the page writes it under the extended id with the values read, and after
    // the user changed the statement period a new read of the device ends the edit.
    QFETCH(int, row);
    auto page = offlinePage(rowAt(row));
    const QByteArray normal = DataLoggingRecord(45, 2, 1).toBytes(false);
    Config read = with(technologyList(row, XEV_TYPE_LTEM), page.get(), 20, normal);
    load(page.get(), read);
    const Config first = whole(written(page.get()));
    if (first.contains(20))
        QSKIP("the page writes the logging record under id 20 on the cellular technology");
    // The record's id on the cellular technology: the one written then alone.
    Config loRaWan;
    {
        auto other = offlinePage(rowAt(row));
        load(other.get(), with(read, other.get(), Technology, QByteArray(1, char(XEV_TYPE_LORAWAN))));
        loRaWan = whole(written(other.get()));
    }
    quint8 extendedId = 0;
    for (const OrqParam &p : first) {
        if (p.param() != 20 && p.size() == DataLoggingRecord::ExtendedSize
            && !loRaWan.contains(p.param()))
            extendedId = p.param();
    }
    QVERIFY2(extendedId != 0, qPrintable(describe(first)));
    // A record the device holds under the extended id is no part of this read.
    read.remove(extendedId);
    page = offlinePage(rowAt(row));
    load(page.get(), read);
    const Config asRead = whole(written(page.get()));
    QCOMPARE(DataLoggingRecord::fromBytes(asRead.value(extendedId).data(), true).periodWord,
             quint16(45));
    QCOMPARE(asRead.value(extendedId).data().toHex(),
             DataLoggingRecord(45, 2, 1).toBytes(true).toHex());

    auto *hours = page->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodH"));
    QVERIFY(hours);
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    step(hours, QStringLiteral("up"));
    if (QTest::currentTestFailed())
        return;
    QVERIFY(whole(written(page.get())).value(extendedId).data() != asRead.value(extendedId).data());
    load(page.get(), read);
    const QStringList moved = changes(asRead, whole(written(page.get())));
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));

    // Values a LoRaWAN frame cannot carry, shown on the cellular technology: once the
    // user picks LoRaWAN the record goes back under id 20 as the device holds it.
    const QByteArray large = DataLoggingRecord(127, 8, 4).toBytes(false);
    read = with(read, page.get(), 20, large);
    page = offlinePage(rowAt(row));
    load(page.get(), read);
    QComboBox *combo = modeCombo(page.get());
    const int loRaWanItem = combo->findText(QStringLiteral("LoRaWAN"));
    if (loRaWanItem < 0)
        QSKIP("LoRaWAN is not offered once a cellular device is read");
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    pickAsUser(combo, loRaWanItem);
    if (QTest::currentTestFailed())
        return;
    const Config out = whole(written(page.get()));
    QVERIFY2(!out.contains(extendedId), qPrintable(describe(out)));
    QCOMPARE(out.value(20).data().toHex(), large.toHex());
}

void TestEditSequences::leavingCellularWritesRecordRead_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("item");
    for (const auto &r : technologyRows(true)) {
        for (const char *item : {"Sigfox", "LoRaWAN"})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3").arg(r.second, tagOf(rowAt(r.first)),
                                                                    QLatin1String(item))))
                << r.first << QString::fromLatin1(item);
    }
}

void TestEditSequences::leavingCellularWritesRecordRead()
{
    // A cellular device answered with its logging record under id 20 alone, with values
    // no Sigfox or LoRaWAN frame carries: the user picks another technology and touches
    // nothing else, and the record goes back under id 20 as the device holds it, not as
    // the new frame limits cut it.
    QFETCH(int, row);
    QFETCH(QString, item);
    auto page = offlinePage(rowAt(row));
    const QByteArray large = DataLoggingRecord(127, 8, 4).toBytes(false);
    const Config read = with(technologyList(row, XEV_TYPE_LTEM), page.get(), 20, large);
    load(page.get(), read);
    if (whole(written(page.get())).contains(20))
        QSKIP("the page writes the logging record under id 20 on the cellular technology");
    QComboBox *combo = modeCombo(page.get());
    const int index = combo->findText(item);
    if (index < 0)
        QSKIP("the technology is not offered once a cellular device is read");
    page->show();
    QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    pickAsUser(combo, index);
    if (QTest::currentTestFailed())
        return;
    const Config out = whole(written(page.get()));
    QVERIFY2(out.contains(20), qPrintable(describe(out)));
    QCOMPARE(out.value(20).data().toHex(), large.toHex());
}

void TestEditSequences::pickWritesRecordOfItsForm_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<quint8>("held");
    for (const auto &r : technologyRows(true)) {
        for (quint8 held : {quint8(XEV_TYPE_SIGFOX), quint8(XEV_TYPE_LORAWAN), quint8(XEV_TYPE_LTEM),
                            quint8(XEV_TYPE_OFF)})
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 technology %3")
                                         .arg(r.second, tagOf(rowAt(r.first)))
                                         .arg(held)))
                << r.first << held;
    }
}

void TestEditSequences::pickWritesRecordOfItsForm()
{
    // A device that answered both logging records, each with values of its own: the user
    // picks a mode of the other form (into or out of LTE-M) and touches nothing else. The
    // record of that form goes out as the device holds it, as when a file makes the same
    // switch, not with the values the other form showed.
    QFETCH(int, row);
    QFETCH(quint8, held);
    const QByteArray normal = hex("012d00");
    const QByteArray extended = hex("0413005a00");
    Config read = technologyList(row, held);
    quint8 extendedId = 0;
    {
        auto page = offlinePage(rowAt(row));
        extendedId = extendedLoggingId(page.get());
        if (extendedId == 0)
            QSKIP("the page has no extended logging record");
        read = with(with(read, page.get(), 20, normal), page.get(), extendedId, extended);
    }
    QStringList items;
    {
        auto page = offlinePage(rowAt(row));
        load(page.get(), read);
        QComboBox *combo = modeCombo(page.get());
        for (int i = 0; i < combo->count(); ++i) {
            if (i != combo->currentIndex())
                items << combo->itemText(i);
        }
    }
    QStringList failures;
    for (const QString &item : qAsConst(items)) {
        auto page = offlinePage(rowAt(row));
        load(page.get(), read);
        QComboBox *combo = modeCombo(page.get());
        pickAsUser(combo, combo->findText(item));
        if (QTest::currentTestFailed())
            return;
        const Config out = whole(written(page.get()));
        const bool cellular = out.contains(extendedId) && !out.contains(20);
        const QByteArray expected = cellular ? extended : normal;
        const QByteArray record = out.value(cellular ? extendedId : 20).data();
        if (record != expected)
            failures << QStringLiteral("%1: %2 %3 instead of %4")
                            .arg(item)
                            .arg(cellular ? extendedId : 20)
                            .arg(QString::fromLatin1(record.toHex()),
                                 QString::fromLatin1(expected.toHex()));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

void TestEditSequences::pickAfterReadWithoutForm_data()
{
    QTest::addColumn<int>("row");
    for (const auto &r : technologyRows(true)) {
        auto page = offlinePage(rowAt(r.first));
        if (extendedLoggingId(page.get()) != 0)
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(r.second, tagOf(rowAt(r.first))))) << r.first;
    }
}

void TestEditSequences::pickAfterReadWithoutForm()
{
    // A device on LTE-M gave both logging records; then another device on LoRaWAN gives
    // the normal one alone, and the user picks LTE-M: the page shows and writes what a
    // page that read only the second device does, nothing of the first device's record.
    QFETCH(int, row);
    Config one = technologyList(row, XEV_TYPE_LTEM);
    Config two = technologyList(row, XEV_TYPE_LORAWAN);
    quint8 extendedId = 0;
    {
        auto page = offlinePage(rowAt(row));
        extendedId = extendedLoggingId(page.get());
        one = with(with(one, page.get(), 20, hex("012d00")), page.get(), extendedId, hex("0413005a00"));
        two = with(two, page.get(), 20, hex("033c00"));
        two.remove(extendedId);
    }
    const auto readAsDevice = [](OrqObject *page, const Config &list) {
        emit page->cfgLoadFromDevice();
        load(page, list);
    };
    const auto pickCellular = [](OrqObject *page) {
        QComboBox *combo = modeCombo(page);
        const int index = combo->findText(QStringLiteral("LTEM / NB-IOT"));
        if (index < 0 || combo->currentIndex() == index)
            return false;
        pickAsUser(combo, index);
        return true;
    };
    auto fresh = offlinePage(rowAt(row));
    readAsDevice(fresh.get(), two);
    if (!pickCellular(fresh.get()))
        QSKIP("LTE-M is not offered after the second device's read");
    const Config expected = whole(written(fresh.get()));

    auto page = offlinePage(rowAt(row));
    readAsDevice(page.get(), one);
    readAsDevice(page.get(), two);
    QVERIFY(pickCellular(page.get()));
    QCOMPARE(loggingShown(page.get()), loggingShown(fresh.get()));
    const Config out = whole(written(page.get()));
    QCOMPARE(out.value(extendedId).data().toHex(), expected.value(extendedId).data().toHex());
    QCOMPARE(out.value(20).data().toHex(), expected.value(20).data().toHex());
}

// ---- An edit undone by the user ------------------------------------------------------

namespace {

// Takes the item as a user does when the list offers it; false when it cannot be taken.
bool pickIfOffered(QComboBox *combo, int index)
{
    const QModelIndex item = combo->model()->index(index, combo->modelColumn());
    if (!(combo->model()->flags(item) & Qt::ItemIsEnabled))
        return false;
    QTest::keyClick(combo, Qt::Key_F4);
    QAbstractItemView *view = combo->view();
    if (!view->isVisible())
        return false;
    view->setCurrentIndex(item);
    QTest::keyClick(view, Qt::Key_Return);
    return combo->currentIndex() == index;
}

// Rules by which an edit moves another value, which a step back does not undo.
const struct
{
    const char *control;
    int id;
} declaredMoves[] = {
    // Parity and data bits fix the stop bits.
    {"comboBox_RsParity", 10},
    {"comboBox_RsDatabit", 10},
    // A counter the input leaves has its threshold turned off.
    {"input1_EvtMode", 21},
};

// One key step and one back, as a user does: what it did, or nothing if the box
// could not be stepped and back.
template<typename Spin>
QString stepAndBack(Spin *spin, const QWidget *page)
{
    if (!spin || !spin->isVisibleTo(page) || !spin->isEnabled())
        return QString();
    const auto shown = spin->value();
    const bool upFirst = shown < spin->maximum();
    spin->setFocus();
    QTest::keyClick(spin, upFirst ? Qt::Key_Up : Qt::Key_Down);
    if (spin->value() == shown || !spin->isEnabled())
        return QString();
    QTest::keyClick(spin, upFirst ? Qt::Key_Down : Qt::Key_Up);
    if (spin->value() != shown)
        return QString();
    return QStringLiteral("%1 stepped %2 and back").arg(shown).arg(upFirst ? "up" : "down");
}

} // namespace

void TestEditSequences::editedAndBack_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("varied");
    const QMap<QString, int> last = everyClassRowByName();
    for (auto it = last.constBegin(); it != last.constEnd(); ++it) {
        for (bool varied : {false, true})
            QTest::newRow(qPrintable(it.key() + QLatin1Char(' ') + tagOf(rowAt(it.value()))
                                     + (varied ? QLatin1String(" varied") : QLatin1String(" defaults"))))
                << it.value() << varied;
    }
}

void TestEditSequences::editedAndBack()
{
    // On a page that read a list, each check box clicked twice, each spin box stepped one
    // way and back and each combo item picked then the item shown: the page writes what
    // it wrote right after the read. Threshold limits a varied list holds may not be
    // shown; they stand or fall together, so they are stepped on the defaults only.
    QFETCH(int, row);
    QFETCH(bool, varied);
    Config read;
    QStringList names;
    {
        auto page = offlinePage(rowAt(row));
        read = defaults(row, page.get());
        if (varied)
            read = allVaried(read, rowAt(row).orqType, formLimits(page.get()), 51);
        load(page.get(), read);
        for (QCheckBox *box : page->findChildren<QCheckBox *>()) {
            if (box->isVisibleTo(page.get()) && box->isEnabled() && !box->objectName().isEmpty())
                names << QStringLiteral("c:") + box->objectName();
        }
        for (QGroupBox *group : page->findChildren<QGroupBox *>()) {
            if (group->isCheckable() && group->isVisibleTo(page.get()) && group->isEnabled()
                && !group->objectName().isEmpty())
                names << QStringLiteral("g:") + group->objectName();
        }
        for (QDoubleSpinBox *spin : page->findChildren<QDoubleSpinBox *>()) {
            if (!varied && spin->isVisibleTo(page.get()) && spin->isEnabled() && !spin->objectName().isEmpty())
                names << QStringLiteral("d:") + spin->objectName();
        }
        // The logging panel's periods have their own sequences above.
        auto *logPanel = page->findChild<QWidget *>(QStringLiteral("widgetDataLoggingCfg"));
        for (QSpinBox *spin : page->findChildren<QSpinBox *>()) {
            if (logPanel && logPanel->isAncestorOf(spin))
                continue;
            if (spin->isVisibleTo(page.get()) && spin->isEnabled() && !spin->objectName().isEmpty())
                names << QStringLiteral("s:") + spin->objectName();
        }
        for (QComboBox *combo : page->findChildren<QComboBox *>()) {
            if (combo->isVisibleTo(page.get()) && combo->isEnabled() && combo->currentIndex() >= 0
                && !combo->objectName().isEmpty()) {
                for (int i = 0; i < combo->count(); ++i) {
                    if (i != combo->currentIndex())
                        names << QStringLiteral("k:%1:").arg(i) + combo->objectName();
                }
            }
        }
    }
    QStringList failures;
    for (const QString &name : qAsConst(names)) {
        auto page = offlinePage(rowAt(row));
        load(page.get(), read);
        const Config before = whole(written(page.get()));
        QString how;
        if (name.startsWith(QLatin1String("c:"))) {
            auto *box = page->findChild<QCheckBox *>(name.mid(2));
            if (!box || !box->isVisibleTo(page.get()) || !box->isEnabled())
                continue;
            box->click();
            if (!box->isEnabled())
                continue;
            box->click();
            how = QStringLiteral("clicked twice");
        } else if (name.startsWith(QLatin1String("g:"))) {
            auto *group = page->findChild<QGroupBox *>(name.mid(2));
            if (!group || !group->isVisibleTo(page.get()) || !group->isEnabled())
                continue;
            page->show();
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.subControls = QStyle::SC_GroupBoxCheckBox;
            option.text = group->title();
            option.features = QStyleOptionFrame::None;
            const QPoint at = group->style()
                                  ->subControlRect(QStyle::CC_GroupBox, &option,
                                                   QStyle::SC_GroupBoxCheckBox, group)
                                  .center();
            const bool was = group->isChecked();
            QTest::mouseClick(group, Qt::LeftButton, {}, at);
            if (group->isChecked() == was || !group->isEnabled())
                continue;
            QTest::mouseClick(group, Qt::LeftButton, {}, at);
            if (group->isChecked() != was)
                continue;
            how = QStringLiteral("clicked twice");
        } else if (name.startsWith(QLatin1String("d:"))) {
            how = stepAndBack(page->findChild<QDoubleSpinBox *>(name.mid(2)), page.get());
            if (how.isEmpty())
                continue;
        } else if (name.startsWith(QLatin1String("k:"))) {
            const int other = name.section(QLatin1Char(':'), 1, 1).toInt();
            auto *combo = page->findChild<QComboBox *>(name.section(QLatin1Char(':'), 2));
            if (!combo || !combo->isVisibleTo(page.get()) || !combo->isEnabled()
                || other >= combo->count())
                continue;
            const QString shown = combo->currentText();
            const QString otherText = combo->itemText(other);
            if (!pickIfOffered(combo, other))
                continue;
            const int back = combo->findText(shown);
            if (back < 0 || !combo->isEnabled() || !pickIfOffered(combo, back))
                continue;
            how = QStringLiteral("%1 -> %2 -> %1").arg(shown, otherText);
        } else {
            how = stepAndBack(page->findChild<QSpinBox *>(name.mid(2)), page.get());
            if (how.isEmpty())
                continue;
        }
        QStringList moved = changes(before, whole(written(page.get())));
        for (const auto &m : declaredMoves) {
            if (name.endsWith(QLatin1String(m.control)))
                moved = moved.filter(QRegularExpression(QStringLiteral("^(?!%1:)").arg(m.id)));
        }
        if (!moved.isEmpty())
            failures << QStringLiteral("%1 %2: %3").arg(name.section(QLatin1Char(':'), -1), how, moved.join(QLatin1String(", ")));
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(QLatin1Char('\n'))));
}

// ---- Two devices read one after the other on every page ------------------------------------

void TestEditSequences::readAfterRead_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<quint32>("firstSeed"); // 0: the row's defaults
    QTest::addColumn<quint32>("secondSeed");
    QTest::addColumn<bool>("edit"); // the user edits between the reads
    const QMap<QString, int> last = everyClassRowByName();
    const quint32 pairs[][2] = {{51, 0}, {0, 51}, {51, 52}};
    for (auto it = last.constBegin(); it != last.constEnd(); ++it) {
        for (const auto &p : pairs) {
            for (bool edit : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3 then %4%5")
                                             .arg(it.key(), tagOf(rowAt(it.value())))
                                             .arg(p[0])
                                             .arg(p[1])
                                             .arg(edit ? QStringLiteral(", edits between") : QString())))
                    << it.value() << p[0] << p[1] << edit;
        }
    }
}

void TestEditSequences::readAfterRead()
{
    // A page that read one device then another writes what a fresh page reading the
    // second device writes: nothing is left from the first.
    QFETCH(int, row);
    QFETCH(quint32, firstSeed);
    QFETCH(quint32, secondSeed);
    QFETCH(bool, edit);
    auto listOf = [row](quint32 seed) {
        auto page = offlinePage(rowAt(row));
        Config c = defaults(row, page.get());
        if (seed != 0)
            c = allVaried(c, rowAt(row).orqType, formLimits(page.get()), seed);
        // Every value the page writes comes in the list.
        load(page.get(), c);
        Config all = whole(written(page.get()));
        for (const OrqParam &p : qAsConst(c))
            all[p.param()] = p;
        return all;
    };
    const Config one = listOf(firstSeed);
    const Config two = listOf(secondSeed);
    auto fresh = offlinePage(rowAt(row));
    load(fresh.get(), two);
    const Config expected = whole(written(fresh.get()));

    auto page = offlinePage(rowAt(row));
    load(page.get(), one);
    if (edit) {
        // One step on every control the user reaches.
        for (QCheckBox *box : page->findChildren<QCheckBox *>()) {
            if (box->isVisibleTo(page.get()) && box->isEnabled())
                box->click();
        }
        for (QAbstractSpinBox *spin : page->findChildren<QAbstractSpinBox *>()) {
            if (spin->isVisibleTo(page.get()) && spin->isEnabled()) {
                spin->setFocus();
                QTest::keyClick(spin, Qt::Key_Down);
            }
        }
        for (QComboBox *combo : page->findChildren<QComboBox *>()) {
            if (combo->isVisibleTo(page.get()) && combo->isEnabled() && combo->count() > 1)
                pickIfOffered(combo, (combo->currentIndex() + 1) % combo->count());
        }
        QVERIFY(changes(whole(written(page.get())), expected).size() > 0);
    }
    load(page.get(), two);
    const QStringList moved = changes(expected, whole(written(page.get())));
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
}

// ---- An accepted write, a file, a list without some ids ---------------------------------

void TestEditSequences::acceptedWriteIsNewReading_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QByteArray>("record");
    QTest::addColumn<QByteArray>("raised");
    QTest::addColumn<QString>("sensor");
    QTest::addColumn<Edits>("device");
    // The timestamp takes room in a Sigfox frame: the logged channels need two frames,
    // and the least period rises from 10 to 20 minutes; without the probe they fit in one.
    QTest::newRow("PYRAxP 1.0.3 Sigfox, probe 1 and a counter logged")
        << rowOf(18, 0x103, 4) << hex("000a00") << hex("001400") << QStringLiteral("sensor1Enabled")
        << Edits{{23, hex("01")}, {27, hex("02")}};
}

void TestEditSequences::acceptedWriteIsNewReading()
{
    // The period the frame limits raised and the device took stays when a later edit
    // lowers the limits again: the write, not the first read, is what the page holds.
    QFETCH(int, row);
    QFETCH(QByteArray, record);
    QFETCH(QByteArray, raised);
    QFETCH(QString, sensor);
    QFETCH(Edits, device);
    QVERIFY(row >= 0);
    auto reader = offlinePage(rowAt(row));
    Config held = with(with(baseOf(row, reader.get()), reader.get(), 20, record), reader.get(), 11,
                       QByteArray(1, '\0'));
    for (auto it = device.cbegin(); it != device.cend(); ++it)
        held = with(held, reader.get(), quint8(it.key()), it.value());
    SerialDevice serial(rowAt(row), held);
    OrqObject *page = serial.page.get();
    QVERIFY(page);
    QCOMPARE(whole(written(page)).value(20).data(), record);

    auto *timestamp = PageKit::child<QComboBox>(page, "comboBox_Timestamp");
    pickAsUser(timestamp, 1);
    QCOMPARE(whole(written(page)).value(20).data(), raised);
    QCOMPARE(page->apply(), 0);
    QCOMPARE(serial.dev.param(20), raised);

    auto *box = PageKit::child<QCheckBox>(page, qPrintable(sensor));
    QVERIFY(box->isChecked() && box->isEnabled());
    box->click();
    QCOMPARE(whole(written(page)).value(20).data(), raised);
    QVERIFY2(boxes->texts().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('|'))));
}

void TestEditSequences::fileWithoutRecordKeepsEdit_data()
{
    QTest::addColumn<int>("row");
    QTest::newRow("ZENTA-X 3.0.0 LTE-M/LoRaWAN/Sigfox") << rowOf(25, 0x300, 14);
    QTest::newRow("KRION 2.1.0 LTE-M/LoRaWAN/Sigfox") << rowOf(21, 0x210, 14);
    QTest::newRow("PYRAxP 1.0.3 LoRaWAN") << rowOf(18, 0x103, 5);
}

void TestEditSequences::fileWithoutRecordKeepsEdit()
{
    // A file of other settings leaves the statement period the user typed.
    QFETCH(int, row);
    QVERIFY(row >= 0);
    auto page = offlinePage(rowAt(row));
    QVERIFY(page);
    load(page.get(), with(baseOf(row, page.get()), page.get(), 20, hex("001e00")));
    QCOMPARE(whole(written(page.get())).value(20).data(), hex("001e00"));
    step(PageKit::child<QSpinBox>(page.get(), "spinBox_StatemenPeriodM"), QStringLiteral("type:45"));
    QCOMPARE(whole(written(page.get())).value(20).data(), hex("002d00"));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("keepalive.oqf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QJsonObject orq{{QStringLiteral("orqType"), int(page->orqType())},
                          {QStringLiteral("orqSubType"), int(page->orqSubType())},
                          {QStringLiteral("orqRev"), page->orqRev()},
                          {QStringLiteral("nebType"), page->nebType()},
                          {QStringLiteral("nebRev"), -1}};
    const QJsonObject keepAlive{{QStringLiteral("data"), QStringLiteral("0b")},
                                {QStringLiteral("index"), 0},
                                {QStringLiteral("isBuf"), false},
                                {QStringLiteral("param"), 3}};
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("main"), QJsonObject{}},
                                         {QStringLiteral("orq"), orq},
                                         {QStringLiteral("params"),
                                          QJsonObject{{QStringLiteral("Keep alive"), keepAlive}}}})
                   .toJson());
    file.close();
    QCOMPARE(page->loadFromFile(&file, false), 1);
    const Config out = whole(written(page.get()));
    QCOMPARE(out.value(3).data(), hex("0b"));
    QCOMPARE(out.value(20).data(), hex("002d00"));
}

void TestEditSequences::listWithoutThresholdDecodesNothingOld_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<quint32>("subType");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("input");
    QTest::addColumn<int>("threshold");
    // Input 1 (26) with its analog threshold (21); input 3 (33) with the second one (36),
    // where the product has it; each beside a humidity threshold (38).
    QTest::newRow("sub-type 4 1.0.3, input 1") << 32u << 4u << 0x103 << 26 << 21;
    QTest::newRow("sub-type 4 2.0.0, input 1") << 32u << 4u << 0x200 << 26 << 21;
    QTest::newRow("sub-type 3 1.1.0, input 1") << 32u << 3u << 0x110 << 26 << 21;
    QTest::newRow("sub-type 3 1.1.0, input 3") << 32u << 3u << 0x110 << 33 << 36;
    QTest::newRow("96 sub-type 3 1.4.1, input 3") << 96u << 3u << 0x141 << 33 << 36;
}

void TestEditSequences::listWithoutThresholdDecodesNothingOld()
{
    // Multi-input node: a list holding an input without its analog threshold shows nothing
    // of the threshold an earlier list held, and what it shows of it is no edit of the
    // fast period the thresholds share.
    QFETCH(quint32, type);
    QFETCH(quint32, subType);
    QFETCH(int, rev);
    QFETCH(int, input);
    QFETCH(int, threshold);
    const auto make = [=]() { return PageKit::made<OrqOmnix>(type, subType, quint32(rev), 14u); };
    auto page = make();
    Config base = whole(written(page.get()));
    QVERIFY(base.contains(quint8(input)) && base.contains(quint8(threshold)) && base.contains(38));
    {
        // The input in an analog mode, as the page itself writes it.
        auto shaper = make();
        auto *mode = PageKit::child<QComboBox>(
            shaper.get(), input == 26 ? "input1_EvtMode" : "input3_EvtMode");
        const int analog = mode ? mode->findText(QStringLiteral("Analog"), Qt::MatchStartsWith) : -1;
        QVERIFY(analog >= 0);
        pickAsUser(mode, analog);
        base[quint8(input)] = whole(written(shaper.get())).value(quint8(input));
    }
    base = with(base, page.get(), 20, hex("001400"));
    // Records as long as the product's, zeros after the bytes.
    const auto record = [&base](quint8 id, const char *bytes) {
        return hex(bytes).leftJustified(base.value(id).size(), '\0');
    };
    const Config a = with(base, page.get(), quint8(threshold),
                          record(quint8(threshold), "150101c4800101db"));
    Config b = with(base, page.get(), 38, record(38, "15013d010a010121"));
    b.remove(quint8(threshold));
    auto fresh = make();
    load(fresh.get(), b);
    const Config expected = whole(written(fresh.get()));
    QCOMPARE(expected.value(38).data(), record(38, "15013d010a010121"));
    load(page.get(), a);
    load(page.get(), b);
    const Config out = whole(written(page.get()));
    for (const OrqParam &p : qAsConst(b))
        QCOMPARE(QString::fromLatin1(out.value(p.param()).data().toHex()),
                 QString::fromLatin1(expected.value(p.param()).data().toHex()));
}

QTEST_MAIN(TestEditSequences)
#include "tst_editsequences.moc"
