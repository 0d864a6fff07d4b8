/*
 * Pins the device catalogue down with literal figures and rows, so that an edit of the catalogue
 * has to be matched by one here. Some tests walk the shared instance by row index; others ask for
 * a row by model, revision and radio module and compare what comes back. LocalList gives two tests
 * a list of their own, which they fill without touching the shared one. Pictures and configuration
 * files are looked up in the compiled-in resources. The shared instance and the installed
 * translators outlive a test function, so a translator left in place would change what later
 * functions read.
 */
#include <QtTest>

#include "catalogue/OrqList.h"
#include "device/OrqObject.h"

// The device catalogue: its rows, the lookup of a device's row and the resources the
// rows name.
class TestOrqList : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs the private slots in the order declared. A slot whose name ends in _data is not
    // a test itself: it fills the table for the slot of the same name, which then runs once for
    // each row of it.
    void totals();
    void builtOnce();
    void blocksInOrder();
    void lookup_data();
    void lookup();
    void noRowForModelAndModule_data();
    void noRowForModelAndModule();
    void candidatesAreOrderedByRevision();
    void everyPictureResolves();
    void sharedPicturesResolve();
    void absentConfigurationsAreNotResources();
    void builtInRowsFallBackAndTranslate();
    void descriptionsHaveFrench();
    void pageTexts_data();
    void pageTexts();
};

namespace {

// An empty catalogue of its own, filled by the test.
class LocalList : public OrqList
{
public:
    using OrqList::addBuiltIn;
};

// Gives only the path. The file need not exist, which the test of absent files and the made-up
// NOPE/none.oqf rely on.
QString config(const char *relative) { return QStringLiteral(":/orq/configs/") + QLatin1String(relative); }
QString picture(const char *name) { return QStringLiteral(":/orq/imgs/") + QLatin1String(name); }

} // namespace

// Collects the values in sets while walking the rows, so that a mistyped path or model number
// shows up as one distinct value too many.
void TestOrqList::totals()
{
    const OrqList *list = OrqList::instance();
    QCOMPARE(list->count(), 196);
    QVERIFY(!list->isEmpty());

    QSet<quint32> types;
    QSet<QString> images;
    QSet<QString> configs;
    for (int i = 0; i < list->count(); ++i) {
        types.insert(list->orqTypeAt(i));
        images.insert(list->imageAt(i));
        configs.insert(list->defaultConfigAt(i));
        // absentConfigurationsAreNotResources cuts this prefix off by its length alone, so a path
        // that starts otherwise would be cut in the wrong place there.
        QVERIFY2(list->defaultConfigAt(i).startsWith(QLatin1String(":/orq/configs/")),
                 qPrintable(list->defaultConfigAt(i)));
        QVERIFY(list->defaultConfigAt(i).endsWith(QLatin1String(".oqf")));
        // A lookup that finds no row gives an empty description, so a row with an empty one would
        // look like a miss.
        QVERIFY(!list->descriptionAt(i).isEmpty());
        // Only the multi-input family has sub-types.
        if (list->orqTypeAt(i) != 32 && list->orqTypeAt(i) != 96)
            QCOMPARE(list->orqSubTypeAt(i), 0u);
    }
    QCOMPARE(types.size(), 32);
    QCOMPARE(images.size(), 33);
    // 196 rows share 176 files: twenty rows name a file that an earlier row names already, as the
    // 0x220 and 0x300 rows of model 25 with module 14 both name LW_ZENTAX-2.2.0.oqf.
    QCOMPARE(configs.size(), 176);

    // No two rows share all four keys.
    QSet<QString> keys;
    for (int i = 0; i < list->count(); ++i)
        keys.insert(QStringLiteral("%1/%2/%3/%4").arg(list->orqTypeAt(i)).arg(list->orqSubTypeAt(i))
                        .arg(list->minRevAt(i)).arg(list->nebTypeAt(i)));
    // The set drops duplicates, so a size equal to the row count means that no key came twice.
    // Rows may agree in model, module and lowest revision, but must then differ in sub-type.
    QCOMPARE(keys.size(), 196);
}

// A second call must hand back the same object and not fill it again: a catalogue filled twice
// would count 392 rows.
void TestOrqList::builtOnce()
{
    OrqList *first = OrqList::instance();
    OrqList *second = OrqList::instance();
    QCOMPARE(first, second);
    QCOMPARE(second->count(), 196);
}

void TestOrqList::blocksInOrder()
{
    // One block per model, in catalogue order, with its row count.
    const QVector<QPair<quint32, int>> blocks = {
        {25, 18}, {19, 10}, {18, 15}, {26, 6}, {6, 10}, {33, 1}, {30, 1}, {32, 5},
        {96, 3},  {22, 18}, {21, 11}, {16, 12}, {31, 3}, {24, 12}, {29, 7}, {28, 1},
        {34, 1},  {35, 1},  {37, 1},  {38, 1},  {17, 9}, {14, 9}, {11, 9}, {15, 9},
        {9, 12},  {3, 3},   {8, 3},   {13, 1},  {12, 1}, {39, 1}, {40, 1}, {41, 1}};
    const OrqList *list = OrqList::instance();
    // The row number runs on from block to block: model 25 takes rows 0 to 17, model 19 rows 18 to
    // 27, and so on.
    int row = 0;
    for (const auto &block : blocks) {
        for (int k = 0; k < block.second; ++k, ++row)
            QVERIFY2(list->orqTypeAt(row) == block.first,
                     qPrintable(QStringLiteral("row %1 of model %2").arg(row).arg(block.first)));
    }
    // The loop above looks only at as many rows as the table adds up to; this comparison catches
    // rows appended after the last block.
    QCOMPARE(row, list->count());

    // Within each model and radio module the rows go by ascending lowest revision.
    for (int i = 0; i < list->count(); ++i) {
        // Compares each row with all the later ones, since rows of one module may have rows of
        // other modules between them. Equal revisions pass, as several sub-types can start at the
        // same one.
        for (int j = i + 1; j < list->count(); ++j) {
            if (list->orqTypeAt(i) == list->orqTypeAt(j) && list->nebTypeAt(i) == list->nebTypeAt(j))
                QVERIFY2(list->minRevAt(i) <= list->minRevAt(j), qPrintable(QString::number(j)));
        }
    }

    // The first and last rows, whole.
    QCOMPARE(list->orqSubTypeAt(0), 0u);
    // Revisions hold one hexadecimal digit for each part, so 0x100 stands for 1.0.0 and 0x230 for
    // 2.3.0.
    QCOMPARE(list->minRevAt(0), 0x100);
    QCOMPARE(list->nebTypeAt(0), 5u);
    QCOMPARE(list->descriptionAt(0), QStringLiteral("Temperature humidity monitoring"));
    QCOMPARE(list->imageAt(0), picture("ORQ_ZENTAAIR.png"));
    QCOMPARE(list->defaultConfigAt(0), config("ZENTAX/LW_ZENTAX_1.0.0.oqf"));
    QCOMPARE(list->minRevAt(195), 0x100);
    QCOMPARE(list->nebTypeAt(195), 14u);
    QCOMPARE(list->descriptionAt(195), QStringLiteral("Irrigation"));
    QCOMPARE(list->imageAt(195), picture("ORQ_OMNIX.png"));
    QCOMPARE(list->defaultConfigAt(195), config("AGREL/LW_AGREL-1.0.0.oqf"));
}

// These rows trace the lookup rule. Only rows of the same model and radio module are candidates;
// of those, the last one whose lowest revision is not above the device's wins; if none fits, the
// very last candidate is taken. The first three columns are the question, the other five the row
// expected.
void TestOrqList::lookup_data()
{
    // Values are streamed into the columns in this order and must match their types, hence the u
    // on model and module numbers and none on revisions, which are signed. QtTest turns a plain
    // string literal into a QString.
    QTest::addColumn<quint32>("orqType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<quint32>("nebType");
    QTest::addColumn<quint32>("subType");
    QTest::addColumn<int>("minRev");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QString>("defaultConfig");

    const QString omnix = picture("ORQ_OMNIX.png");
    const QString multi = QStringLiteral("Multiple Input/Output/Sensors");
    const QString analog = QStringLiteral("Analogic and digital inputs");
    // Named by rows of model 32 and of model 96: the two share a file though they are looked up
    // separately.
    const QString qx8 = config("2QX8/LS_2QX8-1.1.0.oqf");
    const QString nudra1 = QStringLiteral("Equipments monitoring, 1 input, 1 counter");
    const QString nudra1Config = config("NUDRA1/LS_NUDRA1-2.0.0.oqf");

    // Equal lowest revisions: the last of the run wins.
    QTest::newRow("32/14 at 0x105: first row") << 32u << 0x105 << 14u << 0u << 0x100 << multi << omnix
                                                << config("OMNIX/LW_OMNIX-1.0.0.oqf");
    // The bound is inclusive: a device exactly at the lowest revision of a row gets that row.
    QTest::newRow("32/14 at 0x100") << 32u << 0x100 << 14u << 0u << 0x100 << multi << omnix
                                    << config("OMNIX/LW_OMNIX-1.0.0.oqf");
    QTest::newRow("32/14 at 0x110: sub-type 3") << 32u << 0x110 << 14u << 3u << 0x110 << analog << omnix << qx8;
    QTest::newRow("32/14 at 0x200: sub-type 3") << 32u << 0x200 << 14u << 3u << 0x110 << analog << omnix << qx8;
    // -1 stands for a revision that was not read. It is below every lowest revision, so it goes
    // the same way as 0xFF in the next case: no candidate fits and the last is used.
    QTest::newRow("32/14 not read: last") << 32u << -1 << 14u << 3u << 0x110 << analog << omnix << qx8;
    QTest::newRow("32/14 below every row: last") << 32u << 0xFF << 14u << 3u << 0x110 << analog << omnix << qx8;

    // 0x150 lies between the candidates at 0x141 and 0x200 and so gets the lower one. The 0x100
    // case below lies under both and gets the last, at 0x200.
    QTest::newRow("96/14 at 0x150") << 96u << 0x150 << 14u << 3u << 0x141 << analog << omnix << qx8;
    QTest::newRow("96/14 at 0x200") << 96u << 0x200 << 14u << 5u << 0x200 << nudra1 << omnix << nudra1Config;
    QTest::newRow("96/14 at 0x100") << 96u << 0x100 << 14u << 5u << 0x200 << nudra1 << omnix << nudra1Config;
    QTest::newRow("96/14 not read") << 96u << -1 << 14u << 5u << 0x200 << nudra1 << omnix << nudra1Config;

    const QString zentax = QStringLiteral("Temperature humidity monitoring");
    const QString zentaxPicture = picture("ORQ_ZENTAAIR.png");
    QTest::newRow("25/14 at 0x200") << 25u << 0x200 << 14u << 0u << 0x200 << zentax << zentaxPicture
                                    << config("ZENTAX/LW_ZENTAX-2.0.0.oqf");
    QTest::newRow("25/14 at 0x225") << 25u << 0x225 << 14u << 0u << 0x220 << zentax << zentaxPicture
                                    << config("ZENTAX/LW_ZENTAX-2.2.0.oqf");
    // The last revision before a border: 0x22F still belongs to the 0x220 row, while 0x230, next,
    // starts a row of its own.
    QTest::newRow("25/14 at 0x22F") << 25u << 0x22F << 14u << 0u << 0x220 << zentax << zentaxPicture
                                    << config("ZENTAX/LW_ZENTAX-2.2.0.oqf");
    QTest::newRow("25/14 at 0x230") << 25u << 0x230 << 14u << 0u << 0x230 << zentax << zentaxPicture
                                    << config("ZENTAX/LW_ZENTAX-2.3.0.oqf");
    // A file's version need not follow the row's revision: the 0x300 row names the 2.2.0 file.
    QTest::newRow("25/14 at 0x300") << 25u << 0x300 << 14u << 0u << 0x300 << zentax << zentaxPicture
                                    << config("ZENTAX/LW_ZENTAX-2.2.0.oqf");
    // One below the first candidate. The answer goes to the last row, at 0x300, and not to the
    // nearest, at 0x200.
    QTest::newRow("25/14 at 0x1FF: last") << 25u << 0x1FF << 14u << 0u << 0x300 << zentax << zentaxPicture
                                          << config("ZENTAX/LW_ZENTAX-2.2.0.oqf");
    QTest::newRow("25/14 not read: last") << 25u << -1 << 14u << 0u << 0x300 << zentax << zentaxPicture
                                          << config("ZENTAX/LW_ZENTAX-2.2.0.oqf");

    // A single row answers for every revision.
    const QString pyraxd = QStringLiteral("Digital temperature");
    const QString pyraxdConfig = config("PYRAxD/LW_PYRAxD-7.0.0.oqf");
    const QString pyraxdPicture = picture("PYRA2D_LORA_2_440x440.png");
    QTest::newRow("3/5 not read") << 3u << -1 << 5u << 0u << 0x700 << pyraxd << pyraxdPicture << pyraxdConfig;
    QTest::newRow("3/5 at 0") << 3u << 0 << 5u << 0u << 0x700 << pyraxd << pyraxdPicture << pyraxdConfig;
    QTest::newRow("3/5 at 0x700") << 3u << 0x700 << 5u << 0u << 0x700 << pyraxd << pyraxdPicture << pyraxdConfig;
    // A row has no upper limit of its own; only the next candidate ends its range, and here there
    // is none.
    QTest::newRow("3/5 at 0xFFFF") << 3u << 0xFFFF << 5u << 0u << 0x700 << pyraxd << pyraxdPicture << pyraxdConfig;
    // Only the module differs from the case above with the same revision. It changes the picture
    // and the file, while description and lowest revision stay the same.
    QTest::newRow("3/3 Sigfox picture") << 3u << 0x700 << 3u << 0u << 0x700 << pyraxd
                                        << picture("PYRA2D_SIGFOX_2_440x440.png")
                                        << config("PYRAxD/SFU_PYRAxD-7.0.0.oqf");

    // Descriptions and pictures that depend on the row.
    QTest::newRow("9/3 starts at 0x100") << 9u << 0x100 << 3u << 0u << 0x100
                                         << "Equipments monitoring, 16 inputs, 4 counters"
                                         << picture("ORQ_SF8_RAILD160_profil.png")
                                         << config("RAILD160/SFU_RAILDIO16-1.0.0.oqf");
    // Module 5 has no row of model 9 as low as 0x100, so the revision that module 3 accepts just
    // above falls back to the last candidate here, at 0x156.
    QTest::newRow("9/5 starts at 0x110") << 9u << 0x100 << 5u << 0u << 0x156
                                         << "Equipments monitoring, 16 inputs, 8 counters"
                                         << picture("ORQ_LW8_RAILD160_profil.png")
                                         << config("RAILD160/LW_RAILDIO16-1.5.6.oqf");
    // A revision need not be listed to be found: 0x336 is one above the row at 0x335 and gets it.
    QTest::newRow("6/5 at 0x336") << 6u << 0x336 << 5u << 0u << 0x335 << "Gateway RTU Modbus Master (RS485)"
                                  << picture("ORQ_LW8_RAILMOD_profil.png") << config("RAILMOD/LW_RAILMOD-3.3.5.oqf");
    QTest::newRow("6/3 at 0x322") << 6u << 0x322 << 3u << 0u << 0x320 << "Gateway RTU Modbus Master (RS232/RS485)"
                                  << picture("ORQ_SF8_RAILMOD_profil.png") << config("RAILMOD/SFU_RAILMOD-3.2.0.oqf");
    // The module does not settle the picture: module 11 shows an LW8 picture for model 15 and an
    // SF8 one for model 17, next.
    QTest::newRow("15/11 shows LW8") << 15u << 0x150 << 11u << 0u << 0x150
                                     << "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"
                                     << picture("ORQ_LW8_RAILD88_profil.png") << config("RAILD88/SFWW_RAILD88-1.5.0.oqf");
    QTest::newRow("17/11 shows SF8") << 17u << 0x150 << 11u << 0u << 0x150
                                     << "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"
                                     << picture("ORQ_SF8_RAILD21_profil.png") << config("RAILD21/SFWW_RAILD21-1.5.0.oqf");
    QTest::newRow("21/13 XEV") << 21u << 0x10F << 13u << 0u << 0x107 << "Digital Cold Room temperature"
                               << picture("ORQ_LW8_KRION_face.png") << config("KRION/LW_XEV-KRION-1.0.8.oqf");
    QTest::newRow("8/3") << 8u << 0x500 << 3u << 0u << 0x500 << "Temperature and humidity"
                         << picture("ORQ_ZENTA_Sigfox.png") << config("ZENTA/SFU_ZENTA-5.0.0.oqf");
    QTest::newRow("16/5") << 16u << 0x10A << 5u << 0u << 0x109 << "Monitoring level"
                          << picture("NIVO_waves.png") << config("NIVO/LW8_NIVO-1.0.9.oqf");
    QTest::newRow("19/11") << 19u << 0x102 << 11u << 0u << 0x102 << "Equipments monitoring, 4 inputs, 4 counters"
                           << picture("ORQ_SF8_NUDRA4_QR_face.png") << config("NUDRA/SFU_NUDRA-1.0.0.oqf");
    QTest::newRow("28/14") << 28u << 0x100 << 14u << 0u << 0x100 << "Verdamon"
                           << picture("ORQ_GREX.png") << config("GREX/GREX_1.0.0.oqf");
}

// Finds the row once by index and checks its keys, then asks the three getters that take the keys
// themselves, which must arrive at the same row.
void TestOrqList::lookup()
{
    QFETCH(quint32, orqType);
    QFETCH(int, orqRev);
    QFETCH(quint32, nebType);
    QFETCH(quint32, subType);
    QFETCH(int, minRev);
    QFETCH(QString, description);
    QFETCH(QString, image);
    QFETCH(QString, defaultConfig);

    const OrqList *list = OrqList::instance();
    const int row = list->find(orqType, orqRev, nebType);
    // A miss is -1, and the getters below take a row index, so the test has to stop here when
    // nothing was found.
    QVERIFY(row >= 0);
    QCOMPARE(list->orqTypeAt(row), orqType);
    QCOMPARE(list->nebTypeAt(row), nebType);
    // The sub-type is not part of the question; it shows which of several rows with the same
    // revision was picked.
    QCOMPARE(list->orqSubTypeAt(row), subType);
    QCOMPARE(list->minRevAt(row), minRev);
    QCOMPARE(list->description(orqType, orqRev, nebType), description);
    QCOMPARE(list->image(orqType, orqRev, nebType), image);
    QCOMPARE(list->defaultConfig(orqType, orqRev, nebType), defaultConfig);
}

// Revision cannot cause a miss. Without a row for the model and module there is no last candidate
// to fall back to, whatever the revision.
void TestOrqList::noRowForModelAndModule_data()
{
    QTest::addColumn<quint32>("orqType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<quint32>("nebType");

    // Model 25 has a row at 0x200 for module 14, so the module alone makes this a miss.
    QTest::newRow("25 with module 11") << 25u << 0x200 << 11u;
    QTest::newRow("known model, module 0") << 8u << 0x500 << 0u;
    QTest::newRow("model without rows") << 20u << 0x100 << 5u;
    // 89 is 25 + 64. Model 25 has a row for this revision and module, but the number is compared
    // as it comes, with the 64 still in it.
    QTest::newRow("flag bits are not stripped") << 89u << 0x200 << 14u;
    QTest::newRow("96 rows are not 32 rows") << 96u << 0x110 << 5u;
    // -1 takes the last candidate where there is one; model 36 has none.
    QTest::newRow("revision not read") << 36u << -1 << 14u;
}

void TestOrqList::noRowForModelAndModule()
{
    QFETCH(quint32, orqType);
    QFETCH(int, orqRev);
    QFETCH(quint32, nebType);

    const OrqList *list = OrqList::instance();
    QCOMPARE(list->find(orqType, orqRev, nebType), -1);
    // QString() compares equal to any empty string, so these checks accept a null string and an
    // empty one alike.
    QCOMPARE(list->description(orqType, orqRev, nebType), QString());
    QCOMPARE(list->image(orqType, orqRev, nebType), QString());
    QCOMPARE(list->defaultConfig(orqType, orqRev, nebType), QString());
}

void TestOrqList::candidatesAreOrderedByRevision()
{
    // Rows added out of order are still read by ascending lowest revision, rows of
    // equal revision in the order added.
    LocalList list;
    // A list constructed directly starts empty, so the built-in rows do not mix with the five
    // added here.
    QVERIFY(list.isEmpty());
    list.add(1, 0, 0x300, 5, QStringLiteral("c"), QString(), QString());
    list.add(1, 0, 0x100, 5, QStringLiteral("a"), QString(), QString());
    list.add(1, 0, 0x200, 3, QStringLiteral("other module"), QString(), QString());
    list.add(1, 0, 0x200, 5, QStringLiteral("b1"), QString(), QString());
    list.add(1, 1, 0x200, 5, QStringLiteral("b2"), QString(), QString());
    QCOMPARE(list.count(), 5);

    // For module 5 the rows are read as a, b1, b2, c. 0x150 is above the 0x100 of a and below
    // 0x200, so a is the last that fits.
    QCOMPARE(list.description(1, 0x150, 5), QStringLiteral("a"));
    QCOMPARE(list.description(1, 0x250, 5), QStringLiteral("b2"));
    // b1 and b2 both start at 0x200; b2 was added later and so is the last that fits.
    QCOMPARE(list.description(1, 0x200, 5), QStringLiteral("b2"));
    QCOMPARE(list.description(1, 0x300, 5), QStringLiteral("c"));
    QCOMPARE(list.description(1, 0x7FFFFFFF, 5), QStringLiteral("c"));
    QCOMPARE(list.description(1, 0xFF, 5), QStringLiteral("c"));
    // Signed revisions: a negative one is below every row.
    QCOMPARE(list.description(1, -5, 5), QStringLiteral("c"));
    // find gives the index in the order added, not the place among the sorted candidates: a is
    // read first but was added second, so its index is 1.
    QCOMPARE(list.find(1, 0x150, 5), 1);
    // Revision 0 is below the 0x200 of the only candidate for module 3, which is returned all the
    // same.
    QCOMPARE(list.find(1, 0, 3), 2);
    QCOMPARE(list.find(1, 0, 4), -1);
}

void TestOrqList::everyPictureResolves()
{
    const OrqList *list = OrqList::instance();
    QSet<QString> checked;
    for (int i = 0; i < list->count(); ++i) {
        const QString path = list->imageAt(i);
        // addBuiltIn puts the fallback picture in place of one it does not find. The fallback
        // exists too, so without this check a missing picture would pass the ones below.
        QVERIFY2(path != OrqList::unknownImage(), qPrintable(QString::number(i)));
        // 196 rows share 33 pictures, so each picture is decoded only once.
        if (checked.contains(path))
            continue;
        checked.insert(path);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        // A resource can exist and still not be an image that Qt can decode; QImage is null then.
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
    QCOMPARE(checked.size(), 33);
}

void TestOrqList::sharedPicturesResolve()
{
    // The fallback and the pictures the Bluetooth scan list names beside the catalogue's.
    const QStringList paths = {OrqList::unknownImage(), picture("ORQ_NIVO.png"),
                               picture("ORQ_LW8_PYRA2P_face.png"), picture("ORQ_SF8_PYRA2P_face.png"),
                               picture("ORQ_LW8_NUDRA4_QR_face.png"), picture("ORQ_SF8_NUDRA4_QR_face.png"),
                               picture("ORQ_LW8_KRION_face.png"), picture("ORQ_SF8_KRION_face.png"),
                               picture("ORQ_ZENTAAIR.png"), picture("ORQ_HUMO.png"),
                               picture("ORQ_GREX.png"), picture("ORQ_OMNIX.png"), picture("ORQ_MANO.png"),
                               picture("ORQ_HOPR.png"), picture("ORQ_VIZO.png"), picture("ORQ_QUIRO.png")};
    // everyPictureResolves refuses the fallback and sees only pictures that rows name, so the ones
    // listed here are opened on their own.
    for (const QString &path : paths) {
        QVERIFY2(QFile::exists(path), qPrintable(path));
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
    }
}

void TestOrqList::absentConfigurationsAreNotResources()
{
    // Configurations this program does not carry: the reader gets the path, finds no
    // such resource and loads nothing.
    const QStringList absent = {
        "ZENTAX/LW_ZENTAX_1.0.0.oqf", "ZENTAX/SFD_ZENTAX_1.0.0.oqf", "ZENTAX/SFU_ZENTAX_1.0.0.oqf",
        "ZENTAX/LW_XEV-1.0.0.oqf", "ZENTAX/LW_ZENTAX_1.0.1.oqf", "ZENTAX/SFD_ZENTAX_1.0.1.oqf",
        "ZENTAX/SFU_ZENTAX_1.0.1.oqf", "ZENTAX/LW_XEV-1.0.1.oqf", "ZENTAX/LW_ZENTAX_1.0.7.oqf",
        "ZENTAX/LW_XEV-1.0.7.oqf", "ZENTAX/LW_ZENTAX_1.0.8.oqf", "ZENTAX/SFD_ZENTAX_1.0.8.oqf",
        "ZENTAX/SFU_ZENTAX_1.0.8.oqf", "ZENTAX/LW_XEV-1.0.8.oqf", "NUDRA/SFU_NUDRA-1.0.9.oqf",
        "PYRAxP/SFWW_PYRAxP-1.1.0.oqf", "PYRAxP/LW_PYRAxP-1.0.6.oqf", "PYRAxP/SFD_PYRAxP-1.0.6.oqf",
        "BARYX/LW_XEV_BARYX-0.0.1.oqf", "RAILMOD/SFWW_RAILMOD-3.3.7.oqf", "RAILMOD/LW_RAILMOD-3.3.5.oqf",
        "RAILMOD/LW_RAILMOD-3.3.7.oqf", "RAILMOD/LW_RAILMOD-3.3.12.oqf", "RAILMOD/LW_RAILMOD-4.0.0.oqf",
        "NUDRA1/LS_NUDRA1-2.0.0.oqf", "ZENTA-AIR/LW_XEV-AQ-1.0.7.oqf", "ZENTA-AIR/LW_ZENTA-AIR_1.0.9.oqf",
        "ZENTA-AIR/SFD_ZENTA-AIR_1.0.9.oqf", "ZENTA-AIR/SFU_ZENTA-AIR_1.0.9.oqf", "KRION/SFU_KRION-1.0.8.oqf",
        "KRION/SFD_KRION-1.0.8.oqf", "KRION/LW_KRION-1.0.8.oqf", "KRION/LW_XEV-KRION-1.0.8.oqf",
        "KRION/LW_KRION-1.1.0.oqf", "KRION/LW_XEV-KRION-1.1.0.oqf", "NIVO/SFU_NIVO-1.0.9.oqf",
        "NIVO/SFD_NIVO-1.0.9.oqf", "NIVO/LW8_NIVO-1.0.9.oqf", "NUDRA/LW_NUDRA1-1.0.0.oqf",
        "HUMO/SFU_HUMO-1.0.0.oqf", "HUMO/SFD_HUMO-1.0.0.oqf", "HUMO/LW_HUMO-1.0.0.oqf",
        "HUMO/SFU_HUMO-1.0.8.oqf", "HUMO/SFD_HUMO-1.0.8.oqf", "HUMO/LW_HUMO-1.0.8.oqf",
        "HUMO/SFU_HUMO-1.1.0.oqf", "HUMO/SFD_HUMO-1.1.0.oqf", "HUMO/NW_HUMO-1.1.0.oqf",
        "MANO/SFU_MANO-1.0.0.oqf", "MANO/SFD_MANO-1.0.0.oqf", "MANO/LW_MANO-1.0.0.oqf",
        "MANO/SFU_MANO-1.0.1.oqf", "MANO/SFD_MANO-1.0.1.oqf", "MANO/LW_MANO-1.0.1.oqf"};
    // The DIN-rail rows from 1.5.0 on carry the family's default files of their own.
    QCOMPARE(QSet<QString>(absent.begin(), absent.end()).size(), 54);

    const OrqList *list = OrqList::instance();
    // Rows and names are counted apart because several rows can name one file: 64 rows come to 54
    // names.
    int rows = 0;
    QSet<QString> named;
    for (int i = 0; i < list->count(); ++i) {
        const QString path = list->defaultConfigAt(i);
        // Drops the 14 characters of the prefix, which leaves folder and file name as written in
        // the list above.
        const QString relative = path.mid(int(qstrlen(":/orq/configs/")));
        if (!absent.contains(relative))
            continue;
        ++rows;
        named.insert(relative);
        // Fails as soon as one of these files is added to the resources; its name then has to
        // leave the list, and the counts change with it.
        QVERIFY2(!QFile::exists(path), qPrintable(path));
        // The reader still gives the path; the file is just not there.
        QVERIFY(!list->defaultConfig(list->orqTypeAt(i), list->minRevAt(i), list->nebTypeAt(i))
                     .isEmpty());
    }
    // Equal to the length of the list, so it holds no name that no row uses.
    QCOMPARE(named.size(), 54);
    QCOMPARE(rows, 64);

    // A row whose file is not (yet) among the resources looks like a row without one.
    const QString zentax = list->defaultConfig(25, 0x100, 5);
    QCOMPARE(zentax, config("ZENTAX/LW_ZENTAX_1.0.0.oqf"));
    QVERIFY(!QFile::exists(zentax));
}

// The order of installing and removing carries this test: texts are translated when they are read,
// so one and the same row gives French and English in turn.
void TestOrqList::builtInRowsFallBackAndTranslate()
{
    QTranslator translator;
    // A tiny catalogue holding one translation in the QObject context.
    QVERIFY(translator.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QVERIFY(QCoreApplication::installTranslator(&translator));

    LocalList list;
    list.addBuiltIn(28, 0, 0x100, 14, "Irrigation", picture("no_such_picture.png"),
                    config("NOPE/none.oqf"));
    list.addBuiltIn(41, 0, 0x100, 14, "Pilot wire", picture("ORQ_QUIRO.png"), config("x.oqf"));

    QCOMPARE(list.imageAt(0), OrqList::unknownImage());
    QCOMPARE(list.imageAt(1), picture("ORQ_QUIRO.png"));
    // The configuration path is kept as given, present or not.
    QCOMPARE(list.defaultConfigAt(0), config("NOPE/none.oqf"));
    // This text reads the same in both languages, so only the other row can show that a
    // translation took place.
    QCOMPARE(list.descriptionAt(0), QStringLiteral("Irrigation"));
    QCOMPARE(list.descriptionAt(1), QStringLiteral("Fil pilote"));
    QCOMPARE(list.description(41, 0x100, 14), QStringLiteral("Fil pilote"));

    // The catalogue outlives a language restart: its texts follow the language now installed.
    QCoreApplication::removeTranslator(&translator);
    // The row was added while French was installed and gives English now, so the list must have
    // kept the source text and not its translation.
    QCOMPARE(list.descriptionAt(1), QStringLiteral("Pilot wire"));
    QCOMPARE(list.description(41, 0x100, 14), QStringLiteral("Pilot wire"));
    QVERIFY(QCoreApplication::installTranslator(&translator));
    QCOMPARE(OrqList::instance()->description(40, 0x100, 14), QStringLiteral("Fil pilote"));
    // Leaves the application in English, which descriptionsHaveFrench depends on. If a check above
    // returns early, the destructor of QTranslator removes it as well.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(OrqList::instance()->description(40, 0x100, 14), QStringLiteral("Pilot wire"));
}

void TestOrqList::descriptionsHaveFrench()
{
    // Loaded but not installed: once installed, it would make descriptionAt give the French text,
    // which is no key to look up.
    QTranslator french;
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    const OrqList *list = OrqList::instance(); // built without a translator: English texts
    for (int i = 0; i < list->count(); ++i) {
        const QByteArray source = list->descriptionAt(i).toUtf8();
        // Asks the translator directly. It gives an empty string for a text without an entry,
        // where tr would quietly fall back to the source text.
        QVERIFY2(!french.translate("QObject", source.constData()).isEmpty(), source.constData());
    }
}

void TestOrqList::pageTexts_data()
{
    QTest::addColumn<quint32>("orqType");
    QTest::addColumn<quint32>("orqSubType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<quint32>("nebType");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("imagePath");

    // A page is described by a row of its own sub-type where the catalogue has one.
    QTest::newRow("96 sub-type 4") << 96u << 4u << 0x200 << 14u
                                   << "Water Leakage Detection" << picture("ORQ_OMNIX.png");
    QTest::newRow("32 sub-type 4 offline") << 32u << 4u << 0x200 << 14u << "Water Leakage Detection"
                                           << picture("ORQ_OMNIX.png");
    // The plain lookup for 32/14 at 0x200 ends at sub-type 3, "Analogic and digital inputs". A
    // page of sub-type 1 must get the text of its own sub-type instead.
    QTest::newRow("32 sub-type 1 at 0x200") << 32u << 1u << 0x200 << 14u << "Multiple Input/Output/Sensors"
                                            << picture("ORQ_OMNIX.png");
    QTest::newRow("ZENTA Sigfox") << 8u << 0u << 0x500 << 3u << "Temperature and humidity"
                                  << picture("ORQ_ZENTA_Sigfox.png");
    // The page takes the revision unsigned, so -1 reaches it as 0xFFFFFFFF.
    QTest::newRow("revision not read") << 25u << 0u << -1 << 14u << "Temperature humidity monitoring"
                                       << picture("ORQ_ZENTAAIR.png");
    QTest::newRow("no row") << 25u << 0u << 0x200 << 11u << QString() << QString();
}

void TestOrqList::pageTexts()
{
    QFETCH(quint32, orqType);
    QFETCH(quint32, orqSubType);
    QFETCH(int, orqRev);
    QFETCH(quint32, nebType);
    QFETCH(QString, description);
    QFETCH(QString, imagePath);

    OrqObject page(orqType, orqSubType, quint32(orqRev), nebType);
    // A new page has no description yet, so whatever the comparison below finds was put there by
    // describe.
    QVERIFY(page.description().isEmpty());
    OrqList::instance()->describe(&page);
    QCOMPARE(page.description(), description);
    QCOMPARE(page.imagePath(), imagePath);
}

// Creates the application object that installing a translator needs. The .moc include after it
// supplies the meta-object code for a Q_OBJECT class declared in a .cpp file.
QTEST_MAIN(TestOrqList)
#include "tst_orqlist.moc"
