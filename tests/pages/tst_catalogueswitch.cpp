#include <QtTest>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

#include "app/MainWindow.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "pages/modbus/DlgRailModFrame.h"
#include "pages/modbus/DlgRailModFrameV2.h"
#include "pages/modbus/ModbusFrameRules.h"
#include "pages/modbus/ModbusFrameV2.h"
#include "pages/modbus/WdgRailModTreeViewModbusFrame.h"
#include "pages/modbus/WdgRailModTreeViewModbusFrameV2.h"
#include "PageConfigs.h"
#include "support/Catalogues.h"
#include "support/HidEmulatorDevice.h"
#include "support/FakeHidBus.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// A catalogue installed under an open page (the system's locale changed) changes none of
// the bytes it writes. Every catalogue row's page is built in one language, reads lists in
// which each parameter holds another value, then the catalogue changes: what the page
// writes with no edit stays as it was, and a list read in the new language is written as
// the same list read in the old one. A file saved in one language and opened and saved in
// the other, or saved after the catalogue changed, keeps every entry, the ones the page
// does not write included. The catalogues are English, French and one in which every
// text with letters reads otherwise.
using namespace PageConfigs;

class TestCatalogueSwitch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void mainWindowLocaleChange_data();
    void mainWindowLocaleChange();
    void everyRow_data();
    void everyRow();
    void filesEveryRow_data();
    void filesEveryRow();
    void repeatRecordUnderSigfox_data();
    void repeatRecordUnderSigfox();
    void frameTables_data();
    void frameTables();
    void frameDialogs_data();
    void frameDialogs();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

QStringList compare(OrqObject *page, const Config &before, const Config &after, const QString &what)
{
    QStringList out;
    for (const OrqParam &p : before) {
        if (isRuled(page->orqType() == 96 ? 32 : page->orqType(), p.param()))
            continue;
        const QByteArray now = after.contains(p.param()) ? after.value(p.param()).data() : QByteArray("<none>");
        if (now != p.data())
            out << QStringLiteral("%1 id %2 (%3): %4 -> %5")
                       .arg(what)
                       .arg(p.param())
                       .arg(page->paramName(p.param()), QString::fromLatin1(p.data().toHex()),
                            QString::fromLatin1(now.toHex()));
    }
    return out;
}

// A file's "params" by id: "data", "isBuf" and "index" of each entry.
QMap<int, QString> entriesOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject params =
        QJsonDocument::fromJson(f.readAll()).object().value(QStringLiteral("params")).toObject();
    QMap<int, QString> out;
    for (const QJsonValue &v : params) {
        const QJsonObject e = v.toObject();
        out[e.value(QStringLiteral("param")).toInt()] =
            QStringLiteral("%1 %2 %3")
                .arg(e.value(QStringLiteral("data")).toString(),
                     e.value(QStringLiteral("isBuf")).toBool() ? QStringLiteral("buffered")
                                                               : QStringLiteral("plain"))
                .arg(e.value(QStringLiteral("index")).toInt());
    }
    return out;
}

// A file of the page's model holding `entries` under the page's own names.
void writeFile(const QString &path, const OrqObject *page, const QList<OrqParam> &entries)
{
    QJsonObject params;
    for (const OrqParam &p : entries) {
        QJsonObject e;
        e.insert(QStringLiteral("data"), QString::fromLatin1(p.data().toHex()));
        e.insert(QStringLiteral("index"), int(p.index()));
        e.insert(QStringLiteral("isBuf"), p.isBuf());
        e.insert(QStringLiteral("param"), int(p.param()));
        params.insert(page->paramName(p.param()), e);
    }
    const QJsonObject orq{{"orqName", "ORQ"},
                          {"orqType", int(page->orqType())},
                          {"orqSubType", int(page->orqSubType())},
                          {"orqRev", int(page->orqRev())},
                          {"nebType", int(page->nebType())},
                          {"nebRev", 0x102}};
    const QJsonObject root{{"main", QJsonObject{{"appName", "test"}}}, {"orq", orq}, {"params", params}};
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    f.write(QJsonDocument(root).toJson());
}

// A page of the row made under the catalogue `name`.
std::unique_ptr<OrqObject> pageIn(Catalogues &catalogues, const QString &name, const Row &r)
{
    catalogues.use(name);
    return offlinePage(r);
}

// Entries of `first` that `second` lost or holds otherwise, by id; the ids the page
// writes from its clock are its own.
QStringList lostEntries(const OrqObject *page, const QMap<int, QString> &first,
                        const QMap<int, QString> &second, const QString &what)
{
    QStringList out;
    for (auto it = first.cbegin(); it != first.cend(); ++it) {
        if (isRuled(page->orqType() == 96 ? 32 : page->orqType(), quint8(it.key())))
            continue;
        if (second.value(it.key()) != it.value())
            out << QStringLiteral("%1 id %2: %3 -> %4")
                       .arg(what)
                       .arg(it.key())
                       .arg(it.value(), second.contains(it.key()) ? second.value(it.key())
                                                                  : QStringLiteral("<lost>"));
    }
    return out;
}

} // namespace

void TestCatalogueSwitch::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestCatalogueSwitch::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestCatalogueSwitch::mainWindowLocaleChange_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<Edits>("values");
    QTest::addColumn<int>("edited");
    const QMap<QString, int> rows = everyClassRowByName();
    const auto addRow = [](const char *name, int row, const Edits &values, int edited) {
        QTest::newRow(name) << row << values << edited;
    };
    // Keep alive every 4 hours and the time stamp on.
    addRow("ZENTAX", rowOf(25, 0x230, 14), Edits{{3, QByteArray::fromHex("0b")}, {11, QByteArray::fromHex("01")}}, 3);
    // RS485 at 19200 bps, 8 bits, no parity, one stop bit.
    addRow("Modbus rail module", rows.value(QStringLiteral("OrqRailMod"), -1),
           Edits{{10, QByteArray::fromHex("4150")}}, -1);
    addRow("Modbus rail module 2", rows.value(QStringLiteral("OrqRailModV2"), -1),
           Edits{{10, QByteArray::fromHex("4150")}}, -1);
    addRow("hub", rows.value(QStringLiteral("OrqRailHub"), -1), Edits{{10, QByteArray::fromHex("4150")}}, -1);
    // Inputs disabled, pulled up, on both edges.
    addRow("four-input counter", rows.value(QStringLiteral("OrqNudra4"), -1),
           Edits{{22, QByteArray::fromHex("d0")}, {23, QByteArray::fromHex("d0")},
                 {24, QByteArray::fromHex("d0")}, {25, QByteArray::fromHex("d0")}}, 22);
    addRow("multi-input node", rows.value(QStringLiteral("OrqOmnix"), -1),
           Edits{{26, QByteArray::fromHex("d0")}, {27, QByteArray::fromHex("d0")}}, -1);
    addRow("one-input counter", rows.value(QStringLiteral("OrqNudra1"), -1), Edits{{30, QByteArray::fromHex("d2")}}, -1);
    // Calendar, and comfort as its default mode.
    addRow("pilot wire", rows.value(QStringLiteral("OrqQuiro"), -1),
           Edits{{37, QByteArray::fromHex("00")}, {38, QByteArray::fromHex("01")}}, 37);
    addRow("presence", rows.value(QStringLiteral("OrqVIZO"), -1), Edits{{39, QByteArray::fromHex("03")}}, -1);
    addRow("irrigation", rows.value(QStringLiteral("OrqAgrel"), -1), Edits{{22, QByteArray::fromHex("d301")}}, -1);
    addRow("DIN-rail I/O", rows.value(QStringLiteral("OrqRailDio16"), -1),
           Edits{{3, QByteArray::fromHex("0b")}, {10, QByteArray::fromHex("e5")}}, -1);
}

// The user's language is French and the computer's English. A device read by the real
// main window (its page built in French), the computer's regional settings change: the
// window loads English, and an Apply with no edit leaves the device as it was; an edit
// then writes that control's code and nothing else moves.
void TestCatalogueSwitch::mainWindowLocaleChange()
{
    QFETCH(int, row);
    QFETCH(Edits, values);
    QFETCH(int, edited);
    QVERIFY(row >= 0);
    const Row r = openedRow(row);
    Config held;
    {
        auto page = offlinePage(r);
        QVERIFY(page);
        held = whole(written(page.get()));
    }
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QVERIFY2(held.contains(quint8(it.key())), qPrintable(QString::number(it.key())));
        const OrqParam &p = held.value(quint8(it.key()));
        held[quint8(it.key())] = p.isBuf() ? OrqParam(p.param(), it.value(), quint8(0)) : OrqParam(p.param(), it.value());
    }
    auto dev = deviceOf(r, held);
    if (r.orqType == 30)
        dev->emulateHub(nullptr, 0);
    QSettings().setValue(QStringLiteral("Language"), QStringLiteral("fr"));
    boxes->clear();
    {
        MainWindow::Factories factories;
        factories.updateUrl = QStringLiteral("http://127.0.0.1:1/updates.json");
        MainWindow w(nullptr, factories);
        w.show();
        HidEmulatorDevice hid(dev.get());
        w.on_orqManager();
        QPointer<OrqObject> page = w.currentPage();
        QVERIFY(page);
        QCOMPARE(QCoreApplication::translate("WdgGeneralCfg", "Disable"), QStringLiteral("Désactivé"));

        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(&w, &change);
        QCOMPARE(QCoreApplication::translate("WdgGeneralCfg", "Disable"), QStringLiteral("Disable"));

        QMap<quint8, QByteArray> before;
        for (quint8 id : dev->paramIds())
            before[id] = dev->param(id);
        // What the device holds otherwise than `then`, but for its clock and `except`.
        const auto movedSince = [&](const QMap<quint8, QByteArray> &then, int except) {
            QStringList moved;
            for (quint8 id : dev->paramIds()) {
                if (dev->param(id) != then.value(id) && !isRuled(r.orqType, id) && id != except)
                    moved << QStringLiteral("%1: %2 -> %3")
                                 .arg(id)
                                 .arg(QString::fromLatin1(then.value(id).toHex()),
                                      QString::fromLatin1(dev->param(id).toHex()));
            }
            return moved.join(QStringLiteral(", "));
        };
        dev->clearWrites();
        w.findChild<QAction *>(QStringLiteral("actionApply"))->trigger();
        QVERIFY(page);
        QVERIFY2(!dev->writes().isEmpty(), qPrintable(boxes->texts().join(QLatin1Char('|'))));
        QString moved = movedSince(before, -1);
        QVERIFY2(moved.isEmpty(), qPrintable(moved));

        if (edited >= 0) {
            // The control of that parameter: its next item, whose code is written alone.
            QComboBox *combo = nullptr;
            if (edited == 3)
                combo = page->findChild<QComboBox *>(QStringLiteral("comboBox_KeepAlive"));
            else if (edited == 22)
                combo = page->findChild<QComboBox *>(QStringLiteral("input1_EvtMode"));
            else if (edited == 37)
                combo = page->findChild<QComboBox *>(QStringLiteral("comboBox_PilotWireMode"));
            QVERIFY(combo);
            const int item = (combo->currentIndex() + 1) % combo->count();
            combo->setCurrentIndex(item);
            const int code = combo->itemData(item).toInt();
            for (quint8 id : dev->paramIds())
                before[id] = dev->param(id);
            w.findChild<QAction *>(QStringLiteral("actionApply"))->trigger();
            QVERIFY(page);
            moved = movedSince(before, edited);
            QVERIFY2(moved.isEmpty(), qPrintable(moved));
            const quint8 mask = edited == 22 ? 0x0F : 0xFF;
            QCOMPARE(int(quint8(dev->param(quint8(edited)).at(0)) & mask), code & mask);
        }
    }
    QSettings().remove(QStringLiteral("Language"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(FakeHidBus::openHandles(), 0);
}

void TestCatalogueSwitch::everyRow_data()
{
    addRowData(rowsWithForm());
}

void TestCatalogueSwitch::everyRow()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Catalogues catalogues;
    QVERIFY(catalogues.frenchLoaded());
    QStringList differences;
    for (const auto &s : Catalogues::switches()) {
        auto page = pageIn(catalogues, s.first, r);
        QVERIFY(page);
        const Config base = whole(written(page.get()));
        for (int k = 0; k < 24; ++k) {
            catalogues.use(s.first);
            const Config list = distinctValues(base, r.orqType, k);
            QList<OrqParam> l = list.values();
            page->setValues(l);
            const Config before = whole(written(page.get()));
            catalogues.use(s.second);
            const QString what = QStringLiteral("%1 -> %2, list %3").arg(s.first, s.second).arg(k);
            differences << compare(page.get(), before, whole(written(page.get())), what);
            // Read again in the new language: written as read in the old one.
            QList<OrqParam> again = list.values();
            page->setValues(again);
            differences << compare(page.get(), before, whole(written(page.get())),
                                   what + QStringLiteral(" read again"));
        }
    }
    catalogues.use(QString());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 16).join(QLatin1Char('\n'))
                                                + QStringLiteral("\n(%1 differences)").arg(differences.size())));
}

void TestCatalogueSwitch::filesEveryRow_data()
{
    addRowData(rowsWithForm());
}

// A file holding every parameter the page knows, those it does not write too, opened and
// saved in one language; that file opened and saved by a page of the other language, and
// by the page that saved it once the catalogue changed: every entry is kept.
void TestCatalogueSwitch::filesEveryRow()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Catalogues catalogues;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList lost;
    for (const auto &s : Catalogues::switches()) {
        auto page = pageIn(catalogues, s.first, r);
        QVERIFY(page);
        // The values first, then what the page does not write with them.
        const Config values = distinctValues(whole(written(page.get())), r.orqType, 21);
        QList<OrqParam> entries = values.values();
        QList<OrqParam> shown = entries;
        page->setValues(shown);
        const Config writes = whole(written(page.get()));
        for (auto it = page->paramNames().cbegin(); it != page->paramNames().cend(); ++it) {
            const quint8 id = it.key();
            if (id == 1 || writes.contains(id) || values.contains(id))
                continue;
            const QByteArray data = QByteArray::fromHex("5aa5") + QByteArray(1, char(id));
            entries << (page->isParamBuffered(id) ? OrqParam(id, data, quint8(0)) : OrqParam(id, data));
        }
        const QString what = QStringLiteral("%1 -> %2").arg(s.first, s.second);
        const QString given = dir.filePath(QStringLiteral("given.oqf"));
        writeFile(given, page.get(), entries);
        QFile in(given);
        boxes->clear();
        QVERIFY2(page->loadFromFile(&in, false) > 0,
                 qPrintable(what + QLatin1Char(' ') + boxes->texts().join(QLatin1Char('|'))));
        const QString saved = dir.filePath(QStringLiteral("saved.oqf"));
        QFile out(saved);
        QCOMPARE(page->saveToFile(&out), 0);
        const QMap<int, QString> first = entriesOf(saved);

        catalogues.use(s.second);
        const QString again = dir.filePath(QStringLiteral("again.oqf"));
        QFile outAgain(again);
        QCOMPARE(page->saveToFile(&outAgain), 0);
        lost << lostEntries(page.get(), first, entriesOf(again), what + QStringLiteral(" under the open page"));

        auto other = offlinePage(r);
        QVERIFY(other);
        QFile reopened(saved);
        QVERIFY2(other->loadFromFile(&reopened, false) > 0, qPrintable(what));
        const QString resaved = dir.filePath(QStringLiteral("resaved.oqf"));
        QFile outOther(resaved);
        QCOMPARE(other->saveToFile(&outOther), 0);
        lost << lostEntries(other.get(), first, entriesOf(resaved), what + QStringLiteral(" by a page of the other language"));
    }
    catalogues.use(QString());
    QVERIFY2(lost.isEmpty(), qPrintable(lost.mid(0, 16).join(QLatin1Char('\n'))
                                          + QStringLiteral("\n(%1 lost)").arg(lost.size())));
}

void TestCatalogueSwitch::repeatRecordUnderSigfox_data()
{
    QTest::addColumn<QString>("writtenIn");
    QTest::addColumn<QString>("openedIn");
    QTest::newRow("English, then French") << "en" << "fr";
    QTest::newRow("French, then English") << "fr" << "en";
    QTest::newRow("English both times") << "en" << "en";
}

// A ZENTAX file for Sigfox holds the LoRaWAN repeat record, which the page does not write
// under Sigfox: opened and saved in another language, the record is still in it.
void TestCatalogueSwitch::repeatRecordUnderSigfox()
{
    QFETCH(QString, writtenIn);
    QFETCH(QString, openedIn);
    const int row = rowOf(25, 0x230, 14);
    QVERIFY(row >= 0);
    Catalogues catalogues;
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    auto writer = pageIn(catalogues, writtenIn, rowAt(row));
    QVERIFY(writer);
    QList<OrqParam> entries;
    for (const OrqParam &p : whole(written(writer.get())))
        entries << (p.param() == 5 ? OrqParam(5, QByteArray(1, '\0')) : p);
    entries << OrqParam(13, QByteArray::fromHex("030a"), quint8(0));
    const QString given = dir.filePath(QStringLiteral("sigfox.oqf"));
    writeFile(given, writer.get(), entries);
    QFile in(given);
    QVERIFY(writer->loadFromFile(&in, false) > 0);
    QVERIFY(!whole(written(writer.get())).contains(13));
    QFile first(dir.filePath(QStringLiteral("first.oqf")));
    QCOMPARE(writer->saveToFile(&first), 0);
    QCOMPARE(entriesOf(first.fileName()).value(13), QStringLiteral("030a buffered 0"));

    auto reader = pageIn(catalogues, openedIn, rowAt(row));
    QVERIFY(reader);
    QFile reopened(first.fileName());
    QVERIFY(reader->loadFromFile(&reopened, false) > 0);
    QFile second(dir.filePath(QStringLiteral("second.oqf")));
    QCOMPARE(reader->saveToFile(&second), 0);
    catalogues.use(QString());
    QCOMPARE(entriesOf(second.fileName()).value(13), QStringLiteral("030a buffered 0"));
}

void TestCatalogueSwitch::frameTables_data()
{
    QTest::addColumn<QString>("builtIn");
    QTest::addColumn<QString>("editedIn");
    for (const auto &s : Catalogues::switches())
        QTest::addRow("%s -> %s", qPrintable(s.first), qPrintable(s.second)) << s.first << s.second;
}

// The Modbus gateways' frame tables read in one language, then the catalogue changes and
// the user deletes the last frame: every other frame is written as it was read, its
// function and its radio frame's send condition with it.
void TestCatalogueSwitch::frameTables()
{
    QFETCH(QString, builtIn);
    QFETCH(QString, editedIn);
    Catalogues catalogues;
    catalogues.use(builtIn);

    // First generation: one radio frame a function, and a last one to delete.
    WdgRailModTreeViewModbusFrame first;
    first.setMaxFrames(49);
    first.setMaxRadioPayload(51);
    first.setMaxRadioFrames(60);
    QList<OrqParam> firstRead;
    for (int f = 0; f < 4; ++f)
        firstRead << OrqParam(quint8(15 + f), WdgRailModTreeViewModbusFrame::record(f, false, 7, 100 + f, 20 + f, 2),
                              quint8(0));
    firstRead << OrqParam(19, WdgRailModTreeViewModbusFrame::record(2, false, 9, 9, 9, 1), quint8(0));
    first.fromParams(firstRead);

    // Second generation: a radio frame of each send condition, each function watched.
    WdgRailModTreeViewModbusFrameV2 second;
    second.setMaxFrames(49);
    second.setMaxRadioPayload(51);
    second.setMinPeriod(1);
    QList<OrqParam> secondRead;
    for (int k = 0; k < 8; ++k) {
        ModbusFrameV2 f;
        f.functionIndex = k % 4;
        f.slave = 3;
        f.address = 40 + k;
        f.quantity = 1;
        f.header = 30 + k;
        f.condition.mode = k % 3;
        f.condition.hours = 2;
        f.condition.minutes = 5;
        f.condition.function = (k + 1) % 4;
        f.condition.device = 4;
        f.condition.address = 6;
        f.condition.bit = ModbusFrameRules::isBitFunction(f.condition.function) ? 0 : 3;
        f.condition.edge = k % 3;
        f.condition.frequency = k % 2;
        f.condition.time = QTime(k % 2 ? 0 : 7, 8, 9);
        secondRead << OrqParam(quint8(15 + k), f.toBytes(), quint8(0));
    }
    ModbusFrameV2 last;
    last.quantity = 1;
    last.header = 60;
    secondRead << OrqParam(23, last.toBytes(), quint8(0));
    second.fromParams(secondRead);

    catalogues.use(editedIn);
    QStringList moved;
    for (ModbusFrameTreeView *tree : {static_cast<ModbusFrameTreeView *>(&first),
                                      static_cast<ModbusFrameTreeView *>(&second)}) {
        const QList<OrqParam> &read = tree == &first ? firstRead : secondRead;
        const QAbstractItemModel *m = tree->model();
        const QModelIndex lastRadio = m->index(m->rowCount() - 1, 0);
        tree->setCurrentIndex(m->index(0, 1, lastRadio));
        tree->onDelete();
        const QList<OrqParam> written = tree->toParams(0, quint8(read.size() - 1));
        for (int i = 0; i + 1 < read.size(); ++i) {
            if (written.value(i).data() != read.at(i).data())
                moved << QStringLiteral("%1 frame %2: %3 -> %4")
                             .arg(tree == &first ? QStringLiteral("first generation")
                                                 : QStringLiteral("second generation"))
                             .arg(i + 1)
                             .arg(QString::fromLatin1(read.at(i).data().toHex()),
                                  QString::fromLatin1(written.value(i).data().toHex()));
        }
    }
    catalogues.use(QString());
    QVERIFY2(moved.isEmpty(), qPrintable(moved.join(QLatin1Char('\n'))));
}

void TestCatalogueSwitch::frameDialogs_data()
{
    frameTables_data();
}

// A frame dialog open while the catalogue changes gives the frame it shows, which the
// tables read back in the new language.
void TestCatalogueSwitch::frameDialogs()
{
    QFETCH(QString, builtIn);
    QFETCH(QString, editedIn);
    Catalogues catalogues;
    QStringList wrong;
    for (int k = 0; k < 8; ++k) {
        catalogues.use(builtIn);
        DlgRailModFrame first;
        first.setMaxBytes(49);
        first.setFrame(5, k % 4, 1, 2, 1, true);
        FrameSendCondition c;
        c.mode = k % 3;
        c.function = (k + 1) % 4;
        c.device = 4;
        c.address = 6;
        c.bit = ModbusFrameRules::isBitFunction(c.function) ? 0 : 3;
        c.edge = k % 3;
        c.frequency = k % 2;
        c.time = QTime(k % 2 ? 0 : 7, 8, 9);
        DlgRailModFrameV2 second;
        second.setMaxBytes(49);
        second.setAvailableLoad(100, false);
        second.setMinPeriodMinutes(1, &c);
        second.setFrame(5, k % 4, 1, 2, 1, c, FrameThresholds(), true);

        catalogues.use(editedIn);
        if (DlgRailModFrame::functionCodeIndex(first.functionText()) != k % 4)
            wrong << QStringLiteral("first generation, function %1: %2").arg(k % 4).arg(first.functionText());
        if (DlgRailModFrameV2::functionCodeIndex(second.functionText()) != k % 4)
            wrong << QStringLiteral("second generation, function %1: %2").arg(k % 4).arg(second.functionText());
        const FrameSendCondition back =
            WdgRailModTreeViewModbusFrameV2::parseRadioFrameText(QStringLiteral("5") + second.radioFrameText());
        const FrameSendCondition expected = WdgRailModTreeViewModbusFrameV2::parseRadioFrameText(
            QStringLiteral("5") + WdgRailModTreeViewModbusFrameV2::radioFrameRow(c));
        if (back != expected || back.mode != c.mode)
            wrong << QStringLiteral("second generation, condition %1: %2").arg(k).arg(second.radioFrameText());
    }
    catalogues.use(QString());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1Char('\n'))));
}

int main(int argc, char *argv[])
{
    // The computer's regional settings: English.
    qputenv("LC_ALL", "en_US.UTF-8");
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestCatalogueSwitch test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_catalogueswitch.moc"
