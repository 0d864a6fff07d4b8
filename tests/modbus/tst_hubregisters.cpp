/*
 * Checks the table that mirrors a hub's Modbus registers: a count row on top, then one row per
 * allow-list slot with 17 register rows beneath each device. Devices come and go through the slots
 * that the list's signals are connected to. Readings arrive as byte blocks given to updateDevice,
 * and the type register in a block selects the names and units of the last nine fields. Slots
 * count from 0 while device rows start at 1, below the count row. Column widths are fitted later
 * from the event loop, so the width tests poll for them.
 */
#include <QtTest>
#include <functional>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTranslator>
#include <QTreeView>

#include "pages/modbus/WdgHubModTable.h"
#include "support/Artifacts.h"

// The hub's register table: decoding, device rows following the allow list,
// filling from register blocks, and blocks or rows that do not fit.
class TestHubRegisters : public QObject
{
    Q_OBJECT
private slots:
    void decode_data();
    void decode();
    void registerNumbers();
    void createdDeviceOnce();
    void updateConfOnlyForUserChanges();
    void columnsFitDevices();
    void columnsShowEveryCell_data();
    void columnsShowEveryCell();
    void deletedWithFitPending();
    void modelTables_data();
    void modelTables();
    void blockValues();
    void shortBlockKeepsRest();
    void updateWithoutRow();
    void deleteRenumbers();
    void deleteAll();
    void gapRows();
    void frenchTexts();

private:
    static QStandardItemModel *model(WdgHubModTable &t)
    {
        auto *view = t.findChild<QTreeView *>(QStringLiteral("treeView_ModTable"));
        return qobject_cast<QStandardItemModel *>(view->model());
    }
    // A missing item and an empty text both come back as an empty string, so a test that must tell
    // a gap from a blank cell has to ask the model itself.
    static QString cell(WdgHubModTable &t, int row, int col)
    {
        QStandardItem *it = model(t)->item(row, col);
        return it ? it->text() : QString();
    }
    // Register k of a device is child row k of the item in column 0. Column 1 is the register
    // address, 2 the name, 3 the raw value in hex and 4 the decoded text.
    static QString child(WdgHubModTable &t, int row, int k, int col)
    {
        QStandardItem *dev = model(t)->item(row, 0);
        QStandardItem *it = dev ? dev->child(k, col) : nullptr;
        return it ? it->text() : QString();
    }
    // Builds a full block of 17 registers, high byte first. Byte i holds i + 1, so a value tells
    // where it came from: register 3 reads 0x0708 and register 16 reads 0x2122. Bytes 8 and 9 are
    // register 4, the type, and are overwritten with the wanted model.
    static QByteArray block(quint16 type)
    {
        QByteArray b(34, '\0');
        for (int i = 0; i < 34; ++i)
            b[i] = char(i + 1);
        b[8] = char(type >> 8);
        b[9] = char(type & 0xFF);
        return b;
    }
    // Fills the expected names up to the nine model fields: a model with one named field adds
    // reserved(8), one with four adds reserved(5).
    static QStringList reserved(int n)
    {
        QStringList out;
        for (int i = 0; i < n; ++i)
            out << QStringLiteral("Reserved");
        return out;
    }
    // Collects the names of registers 8 to 16, the nine fields that change with the model;
    // registers 0 to 7 are the common header.
    static QStringList fieldNames(WdgHubModTable &t, int row)
    {
        QStringList names;
        for (int k = 8; k < 17; ++k)
            names << child(t, row, k, 2);
        return names;
    }
};

void TestHubRegisters::decode_data()
{
    // The key selects the decoding. For measured values it is also the suffix, which is why the
    // unit keys begin with a space.
    QTest::addColumn<QByteArray>("reg");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("text");
    // The literal is split because C is a hexadecimal digit: in one piece it would be read as part
    // of the escape before it.
    const QString degC = QString::fromUtf8(" \xc2\xb0" "C");
    // Temperatures are signed hundredths: 0x0866 is 2150 and gives 21.5, while 0xff38 is -200 as a
    // signed 16-bit value and gives -2.
    QTest::newRow("temp") << QByteArray::fromHex("0866") << degC << QString::fromUtf8("21.5 \xc2\xb0" "C");
    QTest::newRow("temp negative") << QByteArray::fromHex("ff38") << degC << QString::fromUtf8("-2 \xc2\xb0" "C");
    QTest::newRow("temp lowest") << QByteArray::fromHex("8000") << degC << QString::fromUtf8("-327.68 \xc2\xb0" "C");
    // Humidity is in hundredths as well but unsigned, so 0xffff gives 655.35 and not -0.01.
    QTest::newRow("humidity") << QByteArray::fromHex("1388") << " %RH" << "50 %RH";
    QTest::newRow("humidity unsigned") << QByteArray::fromHex("ffff") << " %RH" << "655.35 %RH";
    // Signed but not scaled: 0xff9c is -100. The pressure row below uses 0xffff to show that its
    // unit is unsigned.
    QTest::newRow("rssi") << QByteArray::fromHex("ff9c") << " dBm" << "-100 dBm";
    QTest::newRow("millivolts") << QByteArray::fromHex("0e10") << " mV" << "3600 mV";
    QTest::newRow("pascal unsigned") << QByteArray::fromHex("ffff") << " Pa" << "65535 Pa";
    QTest::newRow("ppm") << QByteArray::fromHex("0190") << " ppm" << "400 ppm";
    QTest::newRow("mm") << QByteArray::fromHex("03e8") << " mm" << "1000 mm";
    QTest::newRow("min") << QByteArray::fromHex("000f") << " min" << "15 min";
    QTest::newRow("int") << QByteArray::fromHex("012c") << "int" << "300";
    QTest::newRow("int unsigned") << QByteArray::fromHex("8001") << "int" << "32769";
    QTest::newRow("empty key") << QByteArray::fromHex("1234") << "" << "-";
    QTest::newRow("version") << QByteArray::fromHex("0102") << "Version" << "";
    QTest::newRow("NA key") << QByteArray::fromHex("0102") << "NA" << "";
    QTest::newRow("type 16") << QByteArray::fromHex("0010") << "Type" << "NIVO";
    QTest::newRow("type 18") << QByteArray::fromHex("0012") << "Type" << "PYRAxP";
    QTest::newRow("type 19") << QByteArray::fromHex("0013") << "Type" << "NUDRA4";
    QTest::newRow("type 21") << QByteArray::fromHex("0015") << "Type" << "KRION";
    QTest::newRow("type 22") << QByteArray::fromHex("0016") << "Type" << "ZENTAAIR";
    QTest::newRow("type 24") << QByteArray::fromHex("0018") << "Type" << "HUMO";
    QTest::newRow("type 25") << QByteArray::fromHex("0019") << "Type" << "ZENTAX";
    QTest::newRow("type 26") << QByteArray::fromHex("001a") << "Type" << "BARYXP";
    // The low byte 0x10 alone would be type 16, NIVO. The type text compares the whole register,
    // so 0x0110 is Unknown.
    QTest::newRow("type whole word") << QByteArray::fromHex("0110") << "Type" << "Unknown";
    QTest::newRow("type 17") << QByteArray::fromHex("0011") << "Type" << "Unknown";
    // One byte is not a full register; the result is an empty text, without a unit.
    QTest::newRow("short register") << QByteArray::fromHex("08") << degC << "";
}

void TestHubRegisters::decode()
{
    QFETCH(QByteArray, reg);
    QFETCH(QString, key);
    QFETCH(QString, text);
    QCOMPARE(WdgHubModTable::decodeValue(reg, key), text);
}

void TestHubRegisters::registerNumbers()
{
    WdgHubModTable t;
    QCOMPARE(t.size(), QSize(400, 300));
    QCOMPARE(cell(t, 0, 1), QStringLiteral("30001"));
    QCOMPARE(cell(t, 0, 2), QStringLiteral("Nb Product"));
    // The same id is accepted three times: the table does not look for duplicates, which the allow
    // list refuses before it emits anything.
    for (int i = 0; i < 3; ++i)
        t.onCreatedDevice(QStringLiteral("1234ABCD"), -1, false);
    // Register k of slot n has the address 30011 + 17 * n + k. The last one checked below is slot
    // 2, register 16: 30011 + 34 + 16 = 30061.
    QCOMPARE(child(t, 1, 0, 1), QStringLiteral("30011"));
    QCOMPARE(child(t, 1, 16, 1), QStringLiteral("30027"));
    QCOMPARE(child(t, 3, 0, 1), QStringLiteral("30045"));
    QCOMPARE(child(t, 3, 16, 1), QStringLiteral("30061"));
    // The argument is the zero-based slot, so 2 means the device in table row 3.
    QCOMPARE(WdgHubModTable::registerAddress(2), quint16(30045));
    QCOMPARE(WdgHubModTable::registerCount(), 17);
    // Fresh rows: header names, generic names, "NA" and no decoded text.
    QCOMPARE(child(t, 2, 2, 2), QStringLiteral("Battery Life "));
    QCOMPARE(child(t, 2, 8, 2), QStringLiteral("Data 1"));
    QCOMPARE(child(t, 2, 16, 3), QStringLiteral("NA"));
    QCOMPARE(child(t, 2, 16, 4), QString());
}

void TestHubRegisters::createdDeviceOnce()
{
    WdgHubModTable t;
    // A short id is padded to eight digits and keeps its letter case.
    t.onCreatedDevice(QStringLiteral("12ab"), 0, false);
    QCOMPARE(t.deviceCount(), quint8(1));
    QCOMPARE(cell(t, 1, 0), QStringLiteral("1-000012ab"));
    // Slot 0 is taken, so this device is dropped even though it is flagged as a user's add: name,
    // count and number of rows stay as they were.
    t.onCreatedDevice(QStringLiteral("FFFFFFFF"), 0, true);
    QCOMPARE(t.deviceCount(), quint8(1));
    QCOMPARE(cell(t, 1, 0), QStringLiteral("1-000012ab"));
    QCOMPARE(model(t)->rowCount(), 2);
    // Sixteen more devices make 17, a count that reads differently in the two columns of the count
    // row: 11 in hex as the raw value, 17 in decimal as the decoded one.
    for (int i = 0; i < 16; ++i)
        t.onCreatedDevice(QStringLiteral("0000000%1").arg(i % 10), -1, false);
    QCOMPARE(cell(t, 0, 3), QStringLiteral("11"));
    QCOMPARE(cell(t, 0, 4), QStringLiteral("17"));
}

// A list of devices added at once leaves every column as wide as its widest cell.
void TestHubRegisters::columnsFitDevices()
{
    WdgHubModTable t;
    auto *view = t.findChild<QTreeView *>(QStringLiteral("treeView_ModTable"));
    QVERIFY(view);
    // Refits each column, notes those whose width changes, and puts the old width back. Without
    // that reset the probe itself would repair the column, and the next poll would pass for the
    // wrong reason.
    const auto fitted = [view] {
        QStringList off;
        for (int c = 0; c < view->model()->columnCount(); ++c) {
            // Fitted: fitting it again changes nothing.
            const int was = view->columnWidth(c);
            view->resizeColumnToContents(c);
            if (view->columnWidth(c) != was)
                off << QStringLiteral("%1: %2 wide, fits %3").arg(c).arg(was).arg(view->columnWidth(c));
            view->setColumnWidth(c, was);
        }
        return off;
    };
    for (int i = 0; i < 12; ++i)
        t.onCreatedDevice(QStringLiteral("ABCDEF%1").arg(i, 2, 10, QLatin1Char('0')), i, false);
    // QTRY_COMPARE keeps the event loop running, which lets the delayed fit happen, and calls
    // fitted() again until it returns an empty list or the time runs out.
    QTRY_COMPARE(fitted(), QStringList());
    t.onCreatedDevice(QStringLiteral("12345678"), -1, false);
    QTRY_COMPARE(fitted(), QStringList());
}

// Columns at least as wide as the widest cell they hold, whatever the list holds.
void TestHubRegisters::columnsShowEveryCell_data()
{
    QTest::addColumn<QStringList>("ids");    // devices added at once, in order
    QTest::addColumn<QByteArray>("removed"); // then removed at once
    QTest::addColumn<bool>("shown");         // the table on screen
    // Longer than a real id and not hexadecimal: the table shows the text it is given, and
    // checking it is left to the allow list.
    const QString longId = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
    QStringList full;
    // deviceCount returns a quint8, so 255 is the most it can report. The 256th device must be
    // refused, or the count would wrap to 0.
    for (int i = 0; i < 256; ++i) // one more than the hub holds
        full << QStringLiteral("%1").arg(i, 8, 16, QLatin1Char('0'));
    const QStringList two{longId, QStringLiteral("2")};
    for (bool shown : {false, true}) {
        const QString s = shown ? QStringLiteral(" shown") : QString();
        QTest::newRow(qPrintable(QStringLiteral("one") + s)) << QStringList{QStringLiteral("1")} << QByteArray() << shown;
        QTest::newRow(qPrintable(QStringLiteral("long id") + s)) << QStringList{longId} << QByteArray() << shown;
        QTest::newRow(qPrintable(QStringLiteral("full") + s)) << full << QByteArray() << shown;
        QTest::newRow(qPrintable(QStringLiteral("long removed") + s)) << two << QByteArray(1, '\0') << shown;
        // The length is passed because the zero byte would otherwise end the string. The bytes
        // name slots 1 and 0, the higher one first.
        QTest::newRow(qPrintable(QStringLiteral("all removed") + s)) << two << QByteArray("\x01\x00", 2) << shown;
    }
}

void TestHubRegisters::columnsShowEveryCell()
{
    QFETCH(QStringList, ids);
    QFETCH(QByteArray, removed);
    QFETCH(bool, shown);
    // On screen inside a window of a set size, as on its page.
    QWidget window;
    // Declared after the window so that it is destroyed first and detaches from its parent. In the
    // other order the window would delete a child that lives on the stack.
    WdgHubModTable t(shown ? &window : nullptr);
    auto *view = t.findChild<QTreeView *>(QStringLiteral("treeView_ModTable"));
    QVERIFY(view);
    if (shown) {
        window.resize(700, 500);
        // The window has no layout, so the table has to be sized by hand.
        t.resize(window.size());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
    for (const QString &id : ids)
        t.onCreatedDevice(id, -1, false);
    QCOMPARE(int(t.deviceCount()), qMin(ids.size(), 255));
    if (!removed.isEmpty())
        t.onDeletedDevice(removed);
    // Lists the columns narrower than their widest text. It measures the bare text, without
    // margins or indentation, so this is a lower limit and not the exact fitted width.
    const auto cut = [view] {
        QStringList out;
        QStyleOptionViewItem option;
        option.initFrom(view);
        const QFontMetrics fm(view->font());
        QVector<int> widest(view->model()->columnCount(), 0);
        // A std::function, because the lambda has to call itself by name. It walks the model and
        // not the view, so register rows under a collapsed device count too.
        std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
            for (int r = 0; r < view->model()->rowCount(parent); ++r) {
                for (int c = 0; c < widest.size(); ++c) {
                    const QModelIndex i = view->model()->index(r, c, parent);
                    widest[c] = qMax(widest[c], fm.horizontalAdvance(i.data().toString()));
                }
                // Register rows hang under the item in column 0, so the walk descends from that
                // column only.
                walk(view->model()->index(r, 0, parent));
            }
        };
        walk(QModelIndex());
        for (int c = 0; c < widest.size(); ++c) {
            if (view->columnWidth(c) < widest[c])
                out << QStringLiteral("%1: %2 wide, text %3").arg(c).arg(view->columnWidth(c)).arg(widest[c]);
        }
        return out;
    };
    QTRY_COMPARE(cut(), QStringList());
}

// A table taken away before its columns are fitted is simply gone.
void TestHubRegisters::deletedWithFitPending()
{
    // On the heap, so that it can be deleted while the column fit requested by onCreatedDevice is
    // still waiting for the event loop.
    auto *t = new WdgHubModTable;
    t->onCreatedDevice(QStringLiteral("1"), -1, false);
    delete t;
    // Gives the event loop a chance to run whatever is still queued. There is nothing to compare:
    // the test passes if no late call reaches the deleted table.
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

void TestHubRegisters::updateConfOnlyForUserChanges()
{
    WdgHubModTable t;
    QSignalSpy spy(&t, &WdgHubModTable::updateConf);
    // With false, as for devices read from the hub or found by its poll, the row is added without
    // asking for the configuration to be applied.
    t.onCreatedDevice(QStringLiteral("00000001"), -1, false);
    QCOMPARE(spy.count(), 0);
    t.onCreatedDevice(QStringLiteral("00000002"), -1, true);
    QCOMPARE(spy.count(), 1);
    // The removal slots take no such flag: each of these two calls emits updateConf once.
    t.onDeletedDevice(QByteArray(1, '\0'));
    QCOMPARE(spy.count(), 2);
    t.onDeletedAll();
    QCOMPARE(spy.count(), 3);
}

void TestHubRegisters::modelTables_data()
{
    QTest::addColumn<quint16>("type");
    QTest::addColumn<QString>("typeText");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("lastDecoded");
    const QStringList reserved5 = reserved(5);
    QTest::newRow("16") << quint16(0x0010) << "NIVO"
                        << (QStringList{"Distance"} + reserved(8)) << "-";
    QTest::newRow("18") << quint16(0x0012) << "PYRAxP"
                        << (QStringList{"Temperature 1", "Temperature 2", "Counter (MSB)",
                                        "Counter (LSB)", "Input state"}
                            + reserved(4))
                        << "";
    // This model names all nine fields, and its last one decodes as a plain integer: register 16
    // of the test block is 0x2122, shown as 8482.
    QTest::newRow("19") << quint16(0x0013) << "NUDRA4"
                        << QStringList{"Counter 1 (MSB)", "Counter 1 (LSB)", "Counter 2 (MSB)",
                                       "Counter 2 (LSB)", "Counter 3 (MSB)", "Counter 3 (LSB)",
                                       "Counter 4 (MSB)", "Counter 4 (LSB)", "Input state"}
                        << QString::number(0x2122);
    QTest::newRow("21") << quint16(0x0015) << "KRION"
                        << (QStringList{"Physical temperature", "Physical humidity",
                                        "Inertal temperature", "Inertial humidity"}
                            + reserved5)
                        << "-";
    QTest::newRow("22") << quint16(0x0016) << "ZENTAAIR"
                        << (QStringList{"Temperature", "Humidity", "CO2", "COV"} + reserved5) << "-";
    QTest::newRow("24") << quint16(0x0018) << "HUMO"
                        << (QStringList{"Cable voltage", "Leak  detection flag"}
                            + reserved(7))
                        << "-";
    QTest::newRow("25") << quint16(0x0019) << "ZENTAX"
                        << (QStringList{"Temperature", "Humidity"} + reserved(7))
                        << "-";
    QTest::newRow("26") << quint16(0x001A) << "BARYXP"
                        << (QStringList{"Temperature 1", "Temperature 2", "Counter (MSB)",
                                        "Counter (LSB)", "Input state", "Pressure"}
                            + reserved(3))
                        << "-";
    QStringList generic;
    for (int i = 1; i <= 9; ++i)
        generic << QStringLiteral("Data %1").arg(i);
    QTest::newRow("17 unknown") << quint16(0x0011) << "Unknown" << generic << "-";
    // The type text and the field names are chosen differently: the text needs the whole register
    // to match and gives Unknown, while the names follow the low byte 0x10 and are those of type
    // 16.
    QTest::newRow("0x0110 low byte") << quint16(0x0110) << "Unknown"
                                     << (QStringList{"Distance"} + reserved(8)) << "-";
}

void TestHubRegisters::modelTables()
{
    QFETCH(quint16, type);
    QFETCH(QString, typeText);
    QFETCH(QStringList, names);
    QFETCH(QString, lastDecoded);
    WdgHubModTable t;
    t.onCreatedDevice(QStringLiteral("00000001"), -1, false);
    t.updateDevice(0, block(type));
    QCOMPARE(child(t, 1, 4, 4), typeText);
    QCOMPARE(fieldNames(t, 1), names);
    QCOMPARE(child(t, 1, 16, 4), lastDecoded);
    // A later reading of another model renames the fields again.
    t.updateDevice(0, block(0x0099));
    QCOMPARE(child(t, 1, 8, 2), QStringLiteral("Data 1"));
}

void TestHubRegisters::blockValues()
{
    WdgHubModTable t;
    t.onCreatedDevice(QStringLiteral("00000001"), -1, false);
    t.onCreatedDevice(QStringLiteral("00000002"), -1, false);
    // Registers 0 and 1 hold the two halves of the id 1234abcd. Then come 0x0e10 = 3600 mV,
    // version 0102, type 0x0019 = 25, 15 min, -100 dBm and a reserved register. The second line
    // starts at register 8, the first model field.
    const QByteArray b = QByteArray::fromHex("1234abcd" "0e10" "0102" "0019" "000f" "ff9c" "0000"
                                             "0866" "1388" "0000" "0000" "0000" "0000" "0000"
                                             "0000" "0000");
    // Index 1 is the second slot, shown in table row 2.
    t.updateDevice(1, b);
    QCOMPARE(child(t, 2, 0, 3), QStringLiteral("1234"));
    QCOMPARE(child(t, 2, 1, 3), QStringLiteral("abcd"));
    QCOMPARE(child(t, 2, 0, 4), QStringLiteral("-"));
    QCOMPARE(child(t, 2, 2, 4), QStringLiteral("3600 mV"));
    QCOMPARE(child(t, 2, 3, 4), QString());
    QCOMPARE(child(t, 2, 4, 4), QStringLiteral("ZENTAX"));
    QCOMPARE(child(t, 2, 5, 4), QStringLiteral("15 min"));
    QCOMPARE(child(t, 2, 6, 4), QStringLiteral("-100 dBm"));
    // The unit follows from the type in the same block: for type 25 register 8 is a temperature,
    // so 0x0866 becomes 2150 / 100 = 21.5.
    QCOMPARE(child(t, 2, 8, 4), QString::fromUtf8("21.5 \xc2\xb0" "C"));
    QCOMPARE(child(t, 2, 9, 4), QStringLiteral("50 %RH"));
    // The other device stays unread.
    QCOMPARE(child(t, 1, 0, 3), QStringLiteral("NA"));
}

void TestHubRegisters::shortBlockKeepsRest()
{
    WdgHubModTable t;
    t.onCreatedDevice(QStringLiteral("00000001"), -1, false);
    t.updateDevice(0, block(0x0016));
    const QString before = child(t, 1, 16, 3);
    // 7 bytes: registers 0..2 only, the odd byte is not a register.
    t.updateDevice(0, QByteArray::fromHex("ffffffffffffff"));
    QCOMPARE(child(t, 1, 2, 3), QStringLiteral("ffff"));
    // Still the value of the first block, although the seventh byte would have been the high half
    // of this register.
    QCOMPARE(child(t, 1, 3, 3), QStringLiteral("0708"));
    QCOMPARE(child(t, 1, 16, 3), before);
    // The type register lies beyond the short block, so the model and its field names stay as they
    // were.
    QCOMPARE(child(t, 1, 8, 2), QStringLiteral("Temperature"));
    t.updateDevice(0, QByteArray());
    QCOMPARE(child(t, 1, 0, 3), QStringLiteral("ffff"));
}

void TestHubRegisters::updateWithoutRow()
{
    WdgHubModTable t;
    // With no device in the table, neither the first index nor the largest one may create a row;
    // only the count row remains.
    t.updateDevice(0, block(0x0016));
    t.updateDevice(255, block(0x0016));
    QCOMPARE(model(t)->rowCount(), 1);
    t.onCreatedDevice(QStringLiteral("00000001"), -1, false);
    t.onDeletedDevice(QByteArray(1, '\0'));
    // A reading that comes in after its device was removed is ignored in the same way.
    t.updateDevice(0, block(0x0016));
    QCOMPARE(model(t)->rowCount(), 1);
    QCOMPARE(t.deviceCount(), quint8(0));
}

void TestHubRegisters::deleteRenumbers()
{
    WdgHubModTable t;
    for (int i = 1; i <= 5; ++i)
        t.onCreatedDevice(QStringLiteral("0000000%1").arg(i), -1, false);
    // The bytes are zero-based slots 3 and 1, so ids 4 and 2 go while 1, 3 and 5 close up. The
    // addresses follow the new position: id 5 moves from 30079 to 30045.
    t.onDeletedDevice(QByteArray::fromHex("0301"));
    QCOMPARE(t.deviceCount(), quint8(3));
    QCOMPARE(cell(t, 0, 3), QStringLiteral("3"));
    QCOMPARE(cell(t, 0, 4), QStringLiteral("3"));
    QCOMPARE(model(t)->rowCount(), 4);
    QCOMPARE(cell(t, 1, 0), QStringLiteral("1-00000001"));
    QCOMPARE(cell(t, 2, 0), QStringLiteral("2-00000003"));
    QCOMPARE(cell(t, 3, 0), QStringLiteral("3-00000005"));
    QCOMPARE(child(t, 1, 0, 1), QStringLiteral("30011"));
    QCOMPARE(child(t, 2, 0, 1), QStringLiteral("30028"));
    QCOMPARE(child(t, 3, 0, 1), QStringLiteral("30045"));
    // The last register is checked as well, because all 17 children need new addresses, not just
    // the first: 30045 + 16 = 30061.
    QCOMPARE(child(t, 3, 16, 1), QStringLiteral("30061"));
    // A byte past the rows is ignored.
    t.onDeletedDevice(QByteArray::fromHex("09"));
    QCOMPARE(t.deviceCount(), quint8(3));
}

void TestHubRegisters::deleteAll()
{
    WdgHubModTable t;
    for (int i = 1; i <= 3; ++i)
        t.onCreatedDevice(QStringLiteral("0000000%1").arg(i), -1, false);
    t.onDeletedAll();
    QCOMPARE(model(t)->rowCount(), 1);
    QCOMPARE(t.deviceCount(), quint8(0));
    QCOMPARE(cell(t, 0, 3), QStringLiteral("0"));
    QCOMPARE(cell(t, 0, 4), QStringLiteral("3"));
    // After clearing, the next device starts at slot 0 again, so its label begins with 1.
    t.onCreatedDevice(QStringLiteral("0000000A"), -1, false);
    QCOMPARE(cell(t, 1, 0), QStringLiteral("1-0000000A"));
}

void TestHubRegisters::gapRows()
{
    // Allow-list slots 0 and 3 set, 1 and 2 empty.
    WdgHubModTable t;
    t.onCreatedDevice(QStringLiteral("a1"), 0, false);
    t.onCreatedDevice(QStringLiteral("b2"), 3, false);
    // The count row plus slots 0 to 3. Slots 1 and 2 are rows without items, which deviceCount
    // leaves out.
    QCOMPARE(model(t)->rowCount(), 5);
    QCOMPARE(t.deviceCount(), quint8(2));
    QCOMPARE(cell(t, 4, 0), QStringLiteral("4-000000b2"));
    // The address counts the gaps too: slot 3 starts at 30011 + 17 * 3 = 30062.
    QCOMPARE(child(t, 4, 0, 1), QStringLiteral("30062"));
    t.updateDevice(1, block(0x0016)); // gap row: nothing to fill
    t.updateDevice(3, block(0x0016));
    QCOMPARE(child(t, 4, 4, 4), QStringLiteral("ZENTAAIR"));

    // A gap row gets its device when its slot is set later.
    t.onCreatedDevice(QStringLiteral("c3"), 1, false);
    QCOMPARE(cell(t, 2, 0), QStringLiteral("2-000000c3"));
    QCOMPARE(t.deviceCount(), quint8(3));

    // Removing the first row renumbers past the remaining gap.
    t.onDeletedDevice(QByteArray(1, '\0'));
    QCOMPARE(t.deviceCount(), quint8(2));
    QCOMPARE(cell(t, 1, 0), QStringLiteral("1-000000c3"));
    // Asked from the model directly, because cell() could not tell a missing item from an empty
    // text.
    QCOMPARE(model(t)->item(2, 0), nullptr);
    QCOMPARE(cell(t, 3, 0), QStringLiteral("3-000000b2"));
    // The device b2 went from slot 3 to slot 2, so its first register drops by 17, from 30062 to
    // 30045.
    QCOMPARE(child(t, 3, 0, 1), QStringLiteral("30045"));

    // Removing everything leaves no row behind, gaps included.
    t.onDeletedAll();
    QCOMPARE(model(t)->rowCount(), 1);
}

void TestHubRegisters::frenchTexts()
{
    // Installed for the whole test; its destructor takes it out after a failure too.
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QCoreApplication::installTranslator(&french);
    // Built after the translator is installed, so a text that went through translation would
    // already come out in French here.
    WdgHubModTable t;
    // The table reads as the hub's register map: the count row, column titles, field
    // names and values not yet read stay as they are in French too.
    const QStringList countRow{"NA", "30001", "Nb Product", "NA", "NA"};
    for (int c = 0; c < countRow.size(); ++c)
        QCOMPARE(cell(t, 0, c), countRow.at(c));
    const QStringList titles{"Index - Device", "Register Addr", "Parameter", "Value",
                             "Decoded Value"};
    for (int c = 0; c < titles.size(); ++c)
        QCOMPARE(model(t)->headerData(c, Qt::Horizontal).toString(), titles.at(c));
    t.onCreatedDevice(QStringLiteral("00000001"), -1, false);
    const QStringList header{"Device (MSB)", "Device (LSB)", "Battery Life ", "Version",
                             "Type", "Timer", "RSSI", "Reserved"};
    // The header names cover k = 0 to 7. From k = 8 the generic names begin with Data 1, hence k -
    // 7.
    for (int k = 0; k < 17; ++k) {
        QCOMPARE(child(t, 1, k, 2),
                 k < header.size() ? header.at(k) : QStringLiteral("Data %1").arg(k - 7));
        QCOMPARE(child(t, 1, k, 3), QStringLiteral("NA"));
    }
    // Decimal 22 is the type written as 0x0016 in the other tests. The names set by a reading must
    // stay English as well, not only those of a fresh row.
    t.updateDevice(0, block(22));
    QCOMPARE(child(t, 1, 8, 2), QStringLiteral("Temperature"));
    QCOMPARE(child(t, 1, 4, 4), QStringLiteral("ZENTAAIR"));
    t.resize(700, 500);
    Artifacts::grab(&t, QStringLiteral("hub_registers_fr"));
    QCoreApplication::removeTranslator(&french);
}

// Creates the QApplication that the widgets need and then runs the private slots as tests.
QTEST_MAIN(TestHubRegisters)
#include "tst_hubregisters.moc"
