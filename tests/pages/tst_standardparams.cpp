/*
 * Builds configuration pages offline and checks the bytes they write against tables, one row for a
 * page, revision, radio module and case. A row names its page by text; the name is looked up in a
 * table of factories, the page is built fresh, a record is loaded or a control moved, and what the
 * page then writes is compared. Three groups of rows cover single records, spin boxes in both
 * directions, and the default file the catalogue names. The settings sandbox lives for the whole
 * run, while the message box helper is renewed for each row, so a count of boxes belongs to one
 * row. The data slots must declare the page columns first, since the row helper fills those before
 * the case's own values.
 */
#include <QtTest>
#include <QFile>
#include <QLabel>

#include <memory>

#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "pages/climate/OrqGREX.h"
#include "pages/climate/OrqTherv.h"
#include "pages/climate/OrqZENTAB.h"
#include "pages/climate/OrqZenta.h"
#include "pages/climate/OrqZentaAir.h"
#include "pages/climate/OrqZentaX.h"
#include "pages/counter/OrqNudra4.h"
#include "pages/probe/OrqBativ.h"
#include "pages/probe/OrqKrion.h"
#include "pages/probe/OrqMano.h"
#include "pages/probe/OrqNivo.h"
#include "pages/probe/OrqPyraxD.h"
#include "pages/common/OrqPage.h"
#include "pages/probe/OrqPyraxP.h"
#include "pages/rail/OrqHUMO.h"
#include "support/ModalHelper.h"
#include "support/PageKit.h"
#include "support/SettingsSandbox.h"

using namespace PageKit;

// The parameters every sensor page shares (keep alive, timestamp, LED, repeat, data
// logging, vibration, the standard threshold record) and the default files, checked
// page by page from one table each.
class TestStandardParams : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before the first test and cleanupTestCase() once after the last, so
    // the rows share one sandbox.
    void initTestCase();
    void cleanupTestCase();
    // Qt Test calls init() and cleanup() around each data row, not just around each test function.
    void init();
    void cleanup();

    // Qt Test pairs the slots by name: the one ending in _data fills the table, then its partner
    // runs once a row. Renaming one without the other breaks the pair.
    void keptAsRead_data();
    void keptAsRead();
    void repeatOnlyWithLoRaWan_data();
    void repeatOnlyWithLoRaWan();
    void spinBoxWritten_data();
    void spinBoxWritten();
    void spinBoxShown_data();
    void spinBoxShown();
    void defaultFiles_data();
    void defaultFiles();

private:
    // Held by pointer so that it is created and destroyed at set times inside the run, not with
    // the test object.
    std::unique_ptr<SettingsSandbox> settings;
    // Counts the message boxes of the current row; defaultFiles() expects none.
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

using MakePage = std::unique_ptr<OrqObject> (*)(quint32 rev, quint32 neb);

// Turns a page class and its model number into a plain function, so that pages of different
// classes fit in one table under the MakePage signature.
template<typename Page, quint32 Type>
std::unique_ptr<OrqObject> make(quint32 rev, quint32 neb)
{
    // The model is fixed by the template argument; the revision and radio module come from the row
    // and are passed on as int.
    return offline<Page>(Type, int(rev), int(neb));
}

// The pages by the name the rows give them, with their model.
struct PageKind
{
    // Matched exactly, case included, by kind().
    const char *name;
    // Used for the catalogue lookup in defaultFiles(). The page itself is built from the number
    // given to make<>, so the two numbers of an entry must agree; nothing compares them.
    quint32 orqType;
    // Returns a new page that the caller owns.
    MakePage make;
};

// A page must have an entry here before a row can name it. Each entry gives the model twice, as in
// 8 and make<OrqZenta, 8>.
const PageKind pageKinds[] = {
    {"ZENTA", 8, make<OrqZenta, 8>},         {"PYRAxD", 3, make<OrqPyraxD, 3>},
    {"NIVO", 16, make<OrqNivo, 16>},         {"PYRAxP", 18, make<OrqPyraxP, 18>},
    {"NUDRA", 19, make<OrqNudra4, 19>},      {"KRION", 21, make<OrqKrion, 21>},
    {"ZENTA-AIR", 22, make<OrqZentaAir, 22>}, {"HUMO", 24, make<OrqHUMO, 24>},
    {"ZENTAX", 25, make<OrqZentaX, 25>},     {"GREX", 28, make<OrqGREX, 28>},
    {"MANO", 29, make<OrqMano, 29>},         {"THERV", 34, make<OrqTherv, 34>},
    {"ZENTAB", 35, make<OrqZENTAB, 35>},     {"BATIV", 37, make<OrqBativ, 37>},
};

// The reference points into the static table, so it stays valid for the whole run.
const PageKind &kind(const QString &name)
{
    // A plain search in table order: the first entry of that name wins.
    for (const PageKind &k : pageKinds) {
        // The table holds Latin-1 text and the rows a QString; the wrapper compares them without
        // building another QString.
        if (name == QLatin1String(k.name))
            return k;
    }
    // An unknown name is a mistake in a table, not a failed check, so the whole test program stops
    // here.
    qFatal("no page %s", qPrintable(name));
    // Not reached, as qFatal() ends the program; it gives the function a value on its last path.
    return pageKinds[0];
}

// Writes a packed revision as text for the row's name.
QString revText(int rev)
{
    // The last two digits take four bits each and are printed in hexadecimal, the part above them
    // in decimal: 0x108 gives "1.0.8", 0x110 gives "1.1.0". A digit above 9 comes out as a capital
    // letter.
    return QStringLiteral("%1.%2.%3").arg(rev >> 8).arg((rev >> 4) & 0xF, 0, 16).arg(rev & 0xF, 0, 16).toUpper();
}

// The page a row names, with its revision and radio module.
void pageColumns()
{
    // These three come first because pageRow() streams its values in this order; a slot adds its
    // own columns after the call.
    QTest::addColumn<QString>("page");
    QTest::addColumn<int>("rev");
    QTest::addColumn<int>("neb");
}

// A row named after its page, revision, radio module and case, with the page columns filled.
QTestData &pageRow(const char *page, int rev, int neb, const char *what = nullptr)
{
    // For ZENTAX at 0x108 with module 5 this gives "ZENTAX 1.0.8 neb5", which can be passed on the
    // command line to run that row alone.
    QString name = QStringLiteral("%1 %2 neb%3").arg(QLatin1String(page), revText(rev)).arg(neb);
    // Without a case text, the page, revision and module alone must tell the rows of a table
    // apart.
    if (what)
        name += QStringLiteral(": ") + QLatin1String(what);
    // The reference returned lets the caller stream the remaining columns. Their number, order and
    // types must match the columns declared, as Qt Test checks the types only at run time.
    return QTest::newRow(qPrintable(name)) << QString::fromLatin1(page) << rev << neb;
}

// Each call builds another page, so a value loaded or a range widened in one row is not seen by
// the next.
std::unique_ptr<OrqObject> pageOf(const QString &name, int rev, int neb)
{
    return kind(name).make(quint32(rev), quint32(neb));
}

// "id (file hex)" of every value the page writes otherwise than the file holds it.
QStringList fileDifferences(OrqObject *page, const QString &path)
{
    // The value the page writes is dropped from each text, so an expected list states which
    // parameter differs and what the file holds, but not what the page wrote instead.
    QStringList out;
    for (const QString &d : differsFromFile(page, path)) {
        // The first colon ends the parameter's number.
        const int colon = d.indexOf(QLatin1Char(':'));
        const int file = d.indexOf(QLatin1String(" (file "));
        // "31: 0100 (file 0000)" becomes "31 (file 0000)". A text without both marks in that order
        // is kept whole, so an unexpected message still shows up as a difference.
        out << (colon > 0 && file > colon ? d.left(colon) + d.mid(file) : d);
    }
    return out;
}

} // namespace

void TestStandardParams::initTestCase()
{
    // Made before any page is built, since the pages of all rows are created later, inside the
    // test functions.
    settings = std::make_unique<SettingsSandbox>();
}

void TestStandardParams::cleanupTestCase()
{
    settings.reset();
}

void TestStandardParams::init()
{
    // A new helper starts the count again; with one shared by all rows, a box raised in one row
    // would make a later one fail.
    boxes = std::make_unique<ModalHelper>();
}

void TestStandardParams::cleanup()
{
    // Let go after the row's page, which is local to the test function and already gone.
    boxes.reset();
}

// ---- Values no control shows ----------------------------------------------------------

void TestStandardParams::keptAsRead_data()
{
    // Must precede the two columns below, so that id and bytes follow what pageRow() streams.
    pageColumns();
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    // One case: the page to build, the parameter to load and the bytes expected back unchanged.
    struct Row
    {
        const char *page;
        // Packed as revText() reads it: 0x210 is 2.1.0.
        int rev;
        int neb;
        // The parameter's number, in decimal.
        int id;
        // Hexadecimal text in the order the bytes travel; numbers of several bytes have their low
        // byte first, so the bounce time "f401" is 0x01f4, or 500.
        const char *bytes;
        const char *what;
    };
    // In the threshold records the seventh byte switches the threshold and the eighth holds the
    // fast period. "b80bf4013200000f" is therefore off with a fast period of 15, which must
    // survive although the threshold is not in use. Signed limits appear too: "f0d8" is 0xd8f0, or
    // -10000.
    const Row rows[] = {
        // Keep alive: codes the combo has no item for.
        {"ZENTAX", 0x108, 5, 3, "04", "keep alive every 10 minutes"},
        {"ZENTAX", 0x108, 5, 3, "09", "keep alive unknown code"},
        {"ZENTAX", 0x108, 5, 3, "07", "keep alive every week"},
        {"ZENTA-AIR", 0x200, 14, 3, "04", "keep alive every 10 minutes"},
        {"ZENTA-AIR", 0x200, 14, 3, "07", "keep alive every week"},
        {"MANO", 0x200, 14, 3, "04", "keep alive every 10 minutes"},
        {"MANO", 0x200, 14, 3, "09", "keep alive unknown code"},
        {"MANO", 0x200, 14, 3, "0d", "keep alive every 2 days"},
        {"THERV", 0x100, 14, 3, "04", "keep alive every 10 minutes"},
        {"ZENTAB", 0x100, 14, 3, "04", "keep alive every 10 minutes"},
        {"KRION", 0x210, 14, 3, "04", "keep alive every 10 minutes"},
        {"BATIV", 0x100, 13, 3, "04", "keep alive every 10 minutes"},
        {"BATIV", 0x100, 13, 3, "09", "keep alive unknown code"},
        {"PYRAxP", 0x110, 14, 3, "04", "keep alive every 10 minutes"},
        {"PYRAxD", 0x700, 5, 3, "09", "keep alive unknown code"},
        {"HUMO", 0x108, 5, 3, "04", "keep alive every 10 minutes"},
        {"HUMO", 0x108, 5, 3, "09", "keep alive unknown code"},
        // Timestamp.
        {"ZENTAX", 0x108, 5, 11, "02", "timestamp unknown value"},
        {"ZENTAX", 0x108, 5, 11, "01", "timestamp enabled"},
        {"ZENTA-AIR", 0x200, 14, 11, "01", "timestamp enabled"},
        {"ZENTA-AIR", 0x200, 14, 11, "02", "timestamp unknown value"},
        {"MANO", 0x200, 14, 11, "02", "timestamp unknown value"},
        {"MANO", 0x200, 14, 11, "01", "timestamp enabled"},
        {"KRION", 0x210, 14, 11, "02", "timestamp unknown value"},
        {"BATIV", 0x100, 13, 11, "02", "timestamp unknown value"},
        {"HUMO", 0x108, 5, 11, "02", "timestamp unknown value"},
        {"GREX", 0x100, 14, 11, "01", "timestamp enabled"},
        {"GREX", 0x100, 14, 11, "02", "timestamp unknown value"},
        // LED.
        {"ZENTAX", 0x108, 5, 14, "07", "led unknown value"},
        {"ZENTA-AIR", 0x200, 14, 14, "05", "led unknown value"},
        {"MANO", 0x200, 14, 14, "07", "led unknown value"},
        {"PYRAxP", 0x110, 14, 14, "07", "led unknown value"},
        {"HUMO", 0x110, 5, 14, "07", "led unknown value"},
        // Repeat of unacknowledged alarms.
        {"ZENTA-AIR", 0x200, 14, 13, "030a", "repeat record"},
        {"MANO", 0x200, 14, 13, "030a", "repeat record"},
        {"THERV", 0x100, 14, 13, "030a", "repeat record"},
        {"KRION", 0x210, 14, 13, "030a", "repeat record"},
        {"HUMO", 0x108, 5, 13, "030a", "repeat record"},
        // Data logging.
        {"MANO", 0x200, 14, 20, "003c40", "logging off"},
        {"MANO", 0x200, 14, 20, "001880", "logging every day at 24"},
        {"MANO", 0x200, 14, 20, "00ff3f", "logging period above the range"},
        {"MANO", 0x200, 14, 20, "c83c00", "logging spare bits"},
        {"MANO", 0x200, 14, 20, "373c00", "logging 8 samples depth 4"},
        {"HUMO", 0x108, 5, 20, "c83c00", "logging spare bits"},
        // Vibration: bounce and dead time (the ZENTAB never shows its controls).
        {"ZENTAX", 0x108, 5, 28, "f401", "bounce time"},
        {"ZENTAX", 0x108, 5, 28, "0000", "vibration off"},
        {"MANO", 0x200, 14, 28, "0000", "vibration off"},
        {"THERV", 0x100, 14, 28, "f401", "bounce time"},
        {"THERV", 0x100, 14, 28, "0000", "vibration off"},
        {"ZENTAB", 0x100, 14, 28, "f401", "bounce time"},
        {"ZENTAB", 0x100, 14, 28, "0000", "vibration off"},
        {"ZENTAB", 0x100, 14, 29, "1e00", "dead time"},
        {"KRION", 0x210, 14, 30, "0000", "vibration off"},
        {"KRION", 0x210, 14, 31, "ffff", "dead time beyond"},
        {"PYRAxP", 0x110, 14, 31, "0000", "vibration off"},
        {"PYRAxP", 0x110, 14, 33, "ffffffff", "dead time beyond a spin box"},
        // Threshold records: limits beyond the panels, off, fast periods.
        {"ZENTAX", 0x108, 5, 22, "b80be80364000205", "threshold"},
        {"ZENTAX", 0x108, 5, 22, "f401f0d832000100", "threshold negative limits"},
        {"ZENTAX", 0x108, 5, 23, "701720032c01050a", "humidity threshold"},
        {"ZENTAX", 0x108, 5, 23, "1027e80364000000", "threshold off"},
        {"ZENTA-AIR", 0x200, 14, 30, "409cd00764000000", "CO2 threshold off"},
        {"MANO", 0x200, 14, 21, "2003c8003200030f", "percent threshold, fast transmission"},
        {"MANO", 0x200, 14, 22, "f401f0d832000100", "temperature threshold negative"},
        {"MANO", 0x200, 14, 22, "1027e80364000000", "temperature threshold off"},
        {"MANO", 0x200, 14, 21, "0a00050003000200", "percent threshold, contradicting limits"},
        {"THERV", 0x100, 14, 22, "b80be80364000200", "pull-up threshold"},
        {"THERV", 0x100, 14, 23, "701720032c01050a", "pull-down threshold"},
        {"THERV", 0x100, 14, 23, "f401f0d832000100", "negative pull-down limits"},
        {"KRION", 0x210, 14, 21, "b80bf40164000305", "temperature threshold"},
        {"KRION", 0x210, 14, 24, "0a00050003000200", "humidity threshold, contradicting"},
        {"PYRAxP", 0x110, 14, 21, "ff7f0080ff7f0aff", "threshold beyond the panel"},
        {"HUMO", 0x108, 5, 21, "ffff0080ff7f0101", "tension threshold beyond range"},
        {"HUMO", 0x110, 5, 30, "b80bf4013200000f", "floor threshold off, fast kept"},
        {"HUMO", 0x110, 5, 31, "0080008000000100", "air threshold below -40"},
        {"GREX", 0x100, 14, 22, "b80be80364000205", "temperature threshold"},
        {"GREX", 0x100, 14, 23, "d007640032000105", "current threshold"},
        {"GREX", 0x100, 14, 23, "d007640032000000", "current threshold off"},
        // Offsets beyond their spin box.
        {"KRION", 0x210, 14, 26, "0080", "offset beyond"},
    };
    // The case's values are streamed after the page's three, in the order id, bytes.
    for (const Row &r : rows)
        pageRow(r.page, r.rev, r.neb, r.what) << r.id << hex(r.bytes);
}

// A value read that no control can show goes back to the device as it came.
void TestStandardParams::keptAsRead()
{
    QFETCH(QString, page);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = pageOf(page, rev, neb);
    // A page that lacks the parameter at this revision stops the row here, so a wrong table entry
    // is told apart from a value that was changed.
    QVERIFY(p->isParamDefined(quint8(id)));
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    // The whole record is compared, length included, so a byte added or cut fails as much as a
    // changed one. Hexadecimal text makes the failure message readable.
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
}

// ---- Repeat of unacknowledged alarms ---------------------------------------------------

void TestStandardParams::repeatOnlyWithLoRaWan_data()
{
    // These rows need no other columns: the test function holds the records and the expected bytes
    // itself.
    pageColumns();
    pageRow("ZENTAX", 0x220, 14);
    pageRow("ZENTAB", 0x100, 14);
    pageRow("THERV", 0x100, 14);
}

// The steps share one page and must stay in this order: each one starts from the repeat record and
// the radio mode that the step before it left.
void TestStandardParams::repeatOnlyWithLoRaWan()
{
    QFETCH(QString, page);
    QFETCH(int, rev);
    QFETCH(int, neb);

    auto p = pageOf(page, rev, neb);
    // Two bytes: 3 retries and a period of 10 minutes. No radio record is loaded with it, so the
    // page must already start in a mode that writes the repeat.
    load(p.get(), {OrqParam(13, hex("030a"), 0)});
    QCOMPARE(writtenData(p.get(), 13).toHex(), QByteArray("030a"));
    // A chunk at index 1 replaces the period only.
    load(p.get(), {OrqParam(13, hex("1e"), 1)});
    // The first byte stays 03 and the second goes from 0a to 1e, a period of 30 minutes.
    QCOMPARE(writtenData(p.get(), 13).toHex(), QByteArray("031e"));

    // Changed through the control, as a user would, rather than by loading parameter 5.
    selectMode(p.get(), QStringLiteral("Sigfox"));
    // The factories return the base class, while the technology is asked of OrqPage. The cast
    // gives null for a page not derived from it, and the check below stops the row before the
    // pointer is used.
    auto *sensor = qobject_cast<OrqPage *>(p.get());
    QVERIFY(sensor);
    QCOMPARE(sensor->currentRadioTechnology(), 0);
    // Checked by number, since a parameter left out has no data to compare.
    QVERIFY(!writtenIds(p.get()).contains(13));
    // The radio record agrees with the technology just asked for: one byte, 0 for Sigfox.
    QCOMPARE(writtenData(p.get(), 5).toHex(), QByteArray("00"));
    // Read while Sigfox is chosen, the repeat record is kept, not written; it goes out
    // once LoRaWAN is back.
    load(p.get(), {OrqParam(13, hex("0505"), 0)});
    // Loading the repeat record alone must not bring it back among the parameters written.
    QVERIFY(!writtenIds(p.get()).contains(13));
    selectMode(p.get(), QStringLiteral("LoRaWAN"));
    // The result is 0505, not the 031e held before the switch: a record read while it was not
    // written still replaces the older one.
    QCOMPARE(writtenData(p.get(), 13).toHex(), QByteArray("0505"));
}

// ---- Offset, coefficient and vibration spin boxes ------------------------------------

void TestStandardParams::spinBoxWritten_data()
{
    // The full order of a row is page, rev, neb, widget, value, id, bytes.
    pageColumns();
    QTest::addColumn<QString>("widget");
    // A double serves both the offsets and coefficients with decimals and the times in whole
    // numbers.
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");

    struct Row
    {
        const char *page;
        int rev;
        int neb;
        // The object name by which the control is found on the page.
        const char *widget;
        double value;
        int id;
        const char *bytes;
        const char *what;
    };
    // An offset is written in hundredths as a signed 16-bit number, low byte first: -2.5 becomes
    // -250, which is 0xff06, so the bytes are "06ff".
    const char *const offset = "doubleSpinBox_sensor1Offset";
    // A coefficient is written in thousandths: 1.001 becomes 1001, which is 0x03e9, so the bytes
    // are "e903".
    const char *const coef = "doubleSpinBox_sensor1Coef";
    // Products are rounded to the nearest integer: 0.29 x 100 is 29, not 28.
    const Row rows[] = {
        {"ZENTAX", 0x108, 5, offset, 0.29, 24, "1d00", "offset 0.29"},
        {"ZENTAX", 0x108, 5, offset, -0.5, 24, "ceff", "offset -0.5"},
        {"ZENTAX", 0x108, 5, offset, -100.0, 24, "f0d8", "offset -100"},
        {"ZENTAX", 0x108, 5, offset, 2.3, 24, "e600", "offset 2.3"},
        {"ZENTAX", 0x108, 5, coef, 1.001, 25, "e903", "coefficient 1.001"},
        {"ZENTAX", 0x108, 5, coef, 10.0, 25, "1027", "coefficient 10"},
        {"ZENTAX", 0x108, 5, coef, 0.035, 25, "2300", "coefficient 0.035"},
        {"ZENTA-AIR", 0x109, 5, offset, 0.29, 24, "1d00", "offset 0.29"},
        {"ZENTA-AIR", 0x109, 5, offset, -0.5, 24, "ceff", "offset -0.5"},
        {"ZENTA-AIR", 0x109, 5, offset, -10.0, 24, "18fc", "offset -10"},
        {"ZENTA-AIR", 0x109, 5, coef, 1.001, 25, "e903", "coefficient 1.001"},
        {"ZENTA-AIR", 0x109, 5, coef, 10.0, 25, "1027", "coefficient 10"},
        {"MANO", 0x200, 14, offset, -2.5, 24, "06ff", "offset -2.5"},
        {"MANO", 0x200, 14, offset, 0.29, 24, "1d00", "offset 0.29"},
        {"MANO", 0x200, 14, offset, -10.0, 24, "18fc", "offset -10"},
        {"MANO", 0x200, 14, coef, 1.0, 25, "e803", "coefficient 1"},
        {"MANO", 0x200, 14, coef, 1.001, 25, "e903", "coefficient 1.001"},
        {"MANO", 0x200, 14, coef, 10.0, 25, "1027", "coefficient 10"},
        {"MANO", 0x200, 14, "deadTimeSpinBox", 1440.0, 27, "a005", "dead time 1440"},
        {"MANO", 0x200, 14, "bounceTimeSpinBox", 500.0, 28, "f401", "bounce time"},
        {"ZENTAB", 0x100, 14, offset, -0.5, 24, "ceff", "temperature offset -0.5"},
        {"ZENTAB", 0x100, 14, coef, 1.001, 25, "e903", "temperature coefficient 1.001"},
    };
    // The scale is not part of a row: each one states the value and the bytes on their own, so the
    // test does not repeat the page's arithmetic.
    for (const Row &r : rows)
        pageRow(r.page, r.rev, r.neb, r.what) << QString::fromLatin1(r.widget) << r.value << r.id
                                               << hex(r.bytes);
}

// What the user enters is written, and read back it is shown again.
void TestStandardParams::spinBoxWritten()
{
    QFETCH(QString, page);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QString, widget);
    QFETCH(double, value);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);

    auto p = pageOf(page, rev, neb);
    // Looked up as a plain QWidget and driven through its "value" property, so one test serves
    // spin boxes of either number type.
    QWidget *w = child<QWidget>(p.get(), qPrintable(widget));
    // setProperty() returns false when the widget declares no such property, which catches a name
    // that leads to another kind of control.
    QVERIFY(w->setProperty("value", value));
    // A spin box limits what it is given to its range and its decimals. This makes sure it took
    // the value, so that a wrong byte below is the page's doing.
    QCOMPARE(w->property("value").toDouble(), value);
    QCOMPARE(writtenData(p.get(), quint8(id)).toHex(), bytes.toHex());
    // Moves the box away from the value first; otherwise a load that did nothing would pass. A row
    // whose value is the minimum itself does not gain from this.
    QVERIFY(w->setProperty("value", w->property("minimum")));
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    QCOMPARE(w->property("value").toDouble(), value);
}

// The opposite direction to spinBoxWritten(): bytes come in and the control must show them. The
// columns follow that order, with id and bytes before widget and value.
void TestStandardParams::spinBoxShown_data()
{
    pageColumns();
    QTest::addColumn<int>("id");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("widget");
    QTest::addColumn<double>("value");

    struct Row
    {
        const char *page;
        int rev;
        int neb;
        int id;
        const char *bytes;
        const char *widget;
        double value;
        const char *what;
    };
    // Read as signed: "ceff" is 0xffce, or -50, and is shown as -0.5.
    const char *const offset = "doubleSpinBox_sensor1Offset";
    // Read as unsigned: "ffff" is 65535 and is shown as 65.535, not as a negative number.
    const char *const coef = "doubleSpinBox_sensor1Coef";
    // Values beyond a spin box widen it: shown as the device holds them.
    const Row rows[] = {
        {"ZENTAX", 0x108, 5, 24, "ceff", offset, -0.5, "offset -0.5"},
        {"ZENTAX", 0x108, 5, 24, "7b00", offset, 1.23, "offset 1.23"},
        {"ZENTAX", 0x108, 5, 25, "e903", coef, 1.001, "coefficient 1.001"},
        {"ZENTAX", 0x108, 5, 25, "ffff", coef, 65.535, "coefficient above range"},
        {"ZENTAX", 0x108, 5, 29, "a00f", "deadTimeSpinBox", 4000.0, "dead time"},
        {"ZENTAX", 0x108, 5, 28, "3075", "bounceTimeSpinBox", 30000.0, "bounce time above range"},
        {"MANO", 0x200, 14, 24, "06ff", offset, -2.5, "offset -2.5"},
        {"MANO", 0x200, 14, 25, "e903", coef, 1.001, "coefficient 1.001"},
        {"MANO", 0x200, 14, 25, "ffff", coef, 65.535, "coefficient above range"},
        {"MANO", 0x200, 14, 27, "a005", "deadTimeSpinBox", 1440.0, "dead time"},
        {"MANO", 0x200, 14, 28, "e803", "bounceTimeSpinBox", 1000.0, "bounce time"},
        {"ZENTAB", 0x100, 14, 24, "7b00", offset, 1.23, "temperature offset"},
        {"ZENTAB", 0x100, 14, 28, "2003", "bounceTimeSpinBox", 800.0, "hidden bounce time"},
        {"ZENTAB", 0x100, 14, 29, "a00f", "deadTimeSpinBox", 4000.0, "hidden dead time"},
    };
    for (const Row &r : rows)
        pageRow(r.page, r.rev, r.neb, r.what) << r.id << hex(r.bytes) << QString::fromLatin1(r.widget)
                                               << r.value;
}

// Nothing is edited here, so what the box shows comes from the record loaded.
void TestStandardParams::spinBoxShown()
{
    QFETCH(QString, page);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(int, id);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, widget);
    QFETCH(double, value);

    auto p = pageOf(page, rev, neb);
    load(p.get(), {asRegistered(p.get(), quint8(id), bytes)});
    // QCOMPARE allows doubles a tiny relative difference, so a value obtained by dividing, such as
    // 65535 / 1000, need not match the literal to the last bit.
    QCOMPARE(child<QWidget>(p.get(), qPrintable(widget))->property("value").toDouble(), value);
}

// ---- Default files --------------------------------------------------------------------

void TestStandardParams::defaultFiles_data()
{
    pageColumns();
    QTest::addColumn<QString>("resource");
    // Whether the catalogue's file is shipped.
    QTest::addColumn<bool>("shipped");
    // Whether the file is what a fresh page of that revision writes; otherwise it is
    // another revision's, which the page loads and writes back as it is.
    QTest::addColumn<bool>("own");
    // "id (file hex)" of what a fresh page writes otherwise than its own file.
    QTest::addColumn<QStringList>("fresh");
    // Parameters the page writes otherwise once the file is loaded: read again from
    // the device whatever the file holds.
    QTest::addColumn<QList<int>>("reread");

    // One default file and what is expected of it; fresh and reread list the exceptions.
    struct Row
    {
        const char *page;
        int rev;
        int neb;
        // Relative to the folder of configurations in the resources; the prefix is added when the
        // row is made.
        const char *file;
        bool shipped;
        // Set by hand, because the revision in the file's name does not tell: ZENTAX 3.0.0 starts
        // with the content of its 2.2.0 file, while PYRAxP 1.0.3 borrows another revision's.
        bool own;
        QStringList fresh;
        // Left out of the comparison between the page before and after loading.
        QList<int> reread;
    };
    // Empty: a fresh page writes nothing otherwise than its file holds.
    const QStringList same;
    // The radio module picks the file along with the revision: ZENTA 5.0.0 has three, for modules
    // 3, 4 and 5. An entry in fresh must have the exact form fileDifferences() produces.
    const Row rows[] = {
        {"ZENTA", 0x500, 3, "ZENTA/SFU_ZENTA-5.0.0.oqf", true, true, same, {}},
        {"ZENTA", 0x500, 4, "ZENTA/SFD_ZENTA-5.0.0.oqf", true, true, same, {}},
        {"ZENTA", 0x500, 5, "ZENTA/LW_ZENTA-5.0.0.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x001, 5, "ZENTA-AIR/LW_ZENTA-AIR_0.0.1.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x001, 4, "ZENTA-AIR/SFD_ZENTA-AIR_0.0.1.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x001, 3, "ZENTA-AIR/SFU_ZENTA-AIR_0.0.1.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x100, 5, "ZENTA-AIR/LW_ZENTA-AIR_1.0.0.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x100, 4, "ZENTA-AIR/SFD_ZENTA-AIR_1.0.0.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x100, 3, "ZENTA-AIR/SFU_ZENTA-AIR_1.0.0.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x106, 5, "ZENTA-AIR/LW_ZENTA-AIR_1.0.6.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x106, 4, "ZENTA-AIR/SFD_ZENTA-AIR_1.0.6.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x106, 3, "ZENTA-AIR/SFU_ZENTA-AIR_1.0.6.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x107, 5, "ZENTA-AIR/LW_ZENTA-AIR_1.0.7.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x107, 4, "ZENTA-AIR/SFD_ZENTA-AIR_1.0.7.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x107, 3, "ZENTA-AIR/SFU_ZENTA-AIR_1.0.7.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x109, 13, "ZENTA-AIR/LW_XEV-AQ-1.0.9.oqf", true, true, same, {}},
        {"ZENTA-AIR", 0x200, 14, "ZENTA-AIR/LS_XEV-AQ-2.0.0.oqf", true, true, same, {}},
        {"ZENTAX", 0x200, 14, "ZENTAX/LW_ZENTAX-2.0.0.oqf", true, true, same, {}},
        {"ZENTAX", 0x220, 14, "ZENTAX/LW_ZENTAX-2.2.0.oqf", true, true, same, {}},
        {"ZENTAX", 0x230, 14, "ZENTAX/LW_ZENTAX-2.3.0.oqf", true, true, same, {}},
        {"ZENTAX", 0x300, 14, "ZENTAX/LW_ZENTAX-2.2.0.oqf", true, true, same, {}},
        {"GREX", 0x100, 14, "GREX/GREX_1.0.0.oqf", true, true, same, {}},
        {"NUDRA", 0x001, 5, "NUDRA/LW_NUDRA-1.0.0.oqf", true, true, same, {4}},
        {"NUDRA", 0x001, 3, "NUDRA/SFU_NUDRA-1.0.0.oqf", true, true, same, {4}},
        {"NUDRA", 0x001, 4, "NUDRA/SFD_NUDRA-1.0.0.oqf", true, true, same, {4}},
        {"NUDRA", 0x100, 5, "NUDRA/LW_NUDRA-1.1.0.oqf", true, true, same, {4}},
        {"NUDRA", 0x100, 4, "NUDRA/SFD_NUDRA-1.1.0.oqf", true, true, same, {4}},
        {"NUDRA", 0x100, 3, "NUDRA/SFU_NUDRA-1.1.0.oqf", true, true, same, {4}},
        {"NUDRA", 0x106, 5, "NUDRA/LW_NUDRA-1.0.6.oqf", true, true, same, {4}},
        // The files hold the vibration sensor off; a new page's checked group, 1 ms on.
        {"NUDRA", 0x200, 14, "NUDRA/LS_NUDRA-2.0.0.oqf", true, true, {"31 (file 0000)"}, {4}},
        {"KRION", 0x001, 3, "KRION/SFU_KRION-0.0.1.oqf", true, true, same, {}},
        {"KRION", 0x001, 5, "KRION/LW_KRION-0.0.1.oqf", true, true, same, {}},
        {"KRION", 0x200, 14, "KRION/LW_KRION-2.0.0.oqf", true, true, same, {}},
        {"MANO", 0x200, 14, "MANO/LW_MANO-2.0.0.oqf", true, true, same, {}},
        {"NIVO", 0x001, 3, "NIVO/SFU_NIVO-0.0.1.oqf", true, true, same, {}},
        {"NIVO", 0x100, 5, "NIVO/LW8_NIVO-1.0.0.oqf", true, true, same, {}},
        {"NIVO", 0x100, 4, "NIVO/SFD_NIVO-1.0.0.oqf", true, true, same, {}},
        {"NIVO", 0x120, 5, "NIVO/LW8_NIVO-1.2.0.oqf", true, true, same, {}},
        {"PYRAxD", 0x700, 3, "PYRAxD/SFU_PYRAxD-7.0.0.oqf", true, true, same, {}},
        {"PYRAxD", 0x700, 4, "PYRAxD/SFD_PYRAxD-7.0.0.oqf", true, true, same, {}},
        {"PYRAxD", 0x700, 5, "PYRAxD/LW_PYRAxD-7.0.0.oqf", true, true, same, {}},
        {"PYRAxP", 0x001, 5, "PYRAxP/LW_PYRAxP-1.0.0.oqf", true, true, same, {}},
        {"PYRAxP", 0x001, 3, "PYRAxP/SFU_PYRAxP-1.0.0.oqf", true, true, same, {}},
        {"PYRAxP", 0x001, 4, "PYRAxP/SFD_PYRAxP-1.0.0.oqf", true, true, same, {}},
        {"PYRAxP", 0x100, 5, "PYRAxP/LW_PYRAxP-1.1.0.oqf", true, true, same, {}},
        {"PYRAxP", 0x100, 3, "PYRAxP/SFU_PYRAxP-1.1.0.oqf", true, true, same, {}},
        {"PYRAxP", 0x100, 4, "PYRAxP/SFD_PYRAxP-1.1.0.oqf", true, true, same, {}},
        {"PYRAxP", 0x103, 5, "PYRAxP/LW_PYRAxP-1.1.0.oqf", true, false, same, {}},
        {"PYRAxP", 0x103, 3, "PYRAxP/SFU_PYRAxP-1.1.0.oqf", true, false, same, {}},
        {"PYRAxP", 0x103, 4, "PYRAxP/SFD_PYRAxP-1.1.0.oqf", true, false, same, {}},
        {"PYRAxP", 0x106, 13, "PYRAxP/LW_XEV_PYRAxP-1.0.6.oqf", true, true, same, {}},
        {"PYRAxP", 0x110, 14, "PYRAxP/LS_XEV_PYRAxP-1.1.0.oqf", true, true, {"31 (file 0000)"}, {}},
        // The shipped files state every hour, the page every day.
        {"HUMO", 0x100, 3, "HUMO/SFU_HUMO-1.0.0.oqf", false, true, same, {}},
        {"HUMO", 0x104, 3, "HUMO/SFU_HUMO-1.0.4.oqf", true, true, {"20 (file 003c00)"}, {}},
        {"HUMO", 0x104, 4, "HUMO/SFD_HUMO-1.0.4.oqf", true, true, {"20 (file 003c00)"}, {}},
        // Where the page's own period warns about the radio, every hour is ours too.
        {"HUMO", 0x104, 5, "HUMO/LW_HUMO-1.0.4.oqf", true, true, same, {}},
        {"HUMO", 0x108, 5, "HUMO/LW_HUMO-1.0.8.oqf", false, true, same, {}},
        {"HUMO", 0x110, 11, "HUMO/NW_HUMO-1.1.0.oqf", false, true, same, {}},
        {"BATIV", 0x100, 13, "BATIV/LW_BATIV-1.0.0.oqf", true, true, same, {}},
    };
    for (const Row &r : rows) {
        pageRow(r.page, r.rev, r.neb) << QStringLiteral(":/orq/configs/") + QLatin1String(r.file)
                                      << r.shipped << r.own << r.fresh << r.reread;
    }
}

// The catalogue names the file; it holds what the page starts with, and loaded, the
// page writes it back as it is, quietly.
void TestStandardParams::defaultFiles()
{
    QFETCH(QString, page);
    QFETCH(int, rev);
    QFETCH(int, neb);
    QFETCH(QString, resource);
    QFETCH(bool, shipped);
    QFETCH(bool, own);
    QFETCH(QStringList, fresh);
    QFETCH(QList<int>, reread);

    // Checked before the file is looked for, so the catalogue must give this path even where the
    // file is not shipped.
    QCOMPARE(OrqList::instance()->defaultConfig(kind(page).orqType, rev, quint32(neb)), resource);
    // Works both ways: adding a file to the resources fails its row until shipped is set to true.
    QCOMPARE(QFile::exists(resource), shipped);
    // With no file to load the row ends here, and its other expectations are not used.
    if (!shipped)
        return;

    auto p = pageOf(page, rev, neb);
    // Taken before the file is loaded, as loading changes the page and these values could not be
    // had from it afterwards.
    const QList<OrqParam> defaults = written(p.get());
    // Our files hold a statement every hour where the page's own period warns.
    const bool hourly = warnsAboutRadio(p.get());
    // Skipped for another revision's file, from which a fresh page may well differ. The lists are
    // compared in order, so several exceptions must be listed in the order they are reported.
    if (own)
        QCOMPARE(fileDifferences(p.get(), resource), fresh);

    p->loadDefaultConfig();
    // The helper was made before the page, so a box raised while the page was being built counts
    // as well.
    QCOMPARE(boxes->count(), 0);
    // The text is compared word for word, so a change to the page's message has to be made here
    // too.
    QCOMPARE(status(p.get()), QStringLiteral("Load configuration from 'default', has succeeded !"));
    const QList<OrqParam> loaded = written(p.get());
    // Also guards the loop below, which reads both lists at the same index: a failed QCOMPARE
    // leaves the function.
    QCOMPARE(loaded.size(), defaults.size());
    // Applies to another revision's file as well, and allows no exceptions: those in fresh hold
    // only until the file is loaded.
    QCOMPARE(fileDifferences(p.get(), resource), QStringList());
    if (own) {
        // In the page's own order, the radio record too; what a new page holds otherwise
        // than the file aside.
        QList<int> otherwise;
        // The number stands before the first space: "31 (file 0000)" gives 31.
        for (const QString &d : qAsConst(fresh))
            otherwise << d.section(QLatin1Char(' '), 0, 0).toInt();
        // Goes by position rather than by number, so a change in the order of writing fails even
        // when the values are the same.
        for (int i = 0; i < loaded.size(); ++i) {
            const int id = loaded.at(i).param();
            // For NUDRA 2.0.0 this is parameter 31: the file has just changed it, so its value
            // must differ from the fresh page's and only its place in the order is compared.
            if (otherwise.contains(id)) {
                QCOMPARE(loaded.at(i).param(), defaults.at(i).param());
                continue;
            }
            // Parameter 20 is the data logging record. It is let through only if the fresh page
            // warned about the radio, since the file then brings a different period; on other
            // pages it must match.
            if (!reread.contains(id) && !(hourly && id == 20))
                QCOMPARE(loaded.at(i), defaults.at(i));
        }
    }
    // A configuration of ours needs no warning about the radio.
    QVERIFY(!warnsAboutRadio(p.get()));
}

// Creates the application object before the slots run, which Qt requires before any widget is
// made.
QTEST_MAIN(TestStandardParams)
#include "tst_standardparams.moc"
