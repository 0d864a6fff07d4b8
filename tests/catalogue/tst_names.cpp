/*
 * Checks, table by table, the texts that OrqObject builds from raw identity numbers. Each data
 * table pairs input values with the exact text expected, and the test of the same name feeds a row
 * to a static function of OrqObject, to the matching member of a device built from the same
 * numbers, or to both, so the two forms cannot drift apart. Revisions travel as int in the tables,
 * where -1 stands for a value that was not read. The later tables lean on the earlier rules: full
 * names and titles are put together from the model codes, module names, version texts and
 * identifier texts checked on their own.
 */
#include <QtTest>

#include "device/OrqObject.h"

// The naming texts of a device identity: model codes, radio-module names, technology
// names, version texts, full name, title and identifier text.
class TestNames : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs the private slots in the order of declaration and calls the slot with the _data
    // suffix first to fill the table. The pairing is by name alone, so renaming one of the two
    // leaves QFETCH without data.
    void modelCode_data();
    void modelCode();
    void subTypeName_data();
    void subTypeName();
    void radioModuleName_data();
    void radioModuleName();
    void technologyName_data();
    void technologyName();
    void onlyListedTechnologiesAreTranslated();
    void versionString_data();
    void versionString();
    void deviceVersions_data();
    void deviceVersions();
    void fullName_data();
    void fullName();
    void offlineTitle_data();
    void offlineTitle();
    void identifierText_data();
    void identifierText();
    void titleWithIdentifier();
};

namespace {

// A device with every identity field set, the identifier included.
class Identity : public OrqObject
{
public:
    // Takes int so that tests can write -1 for a revision that was not read; the cast turns it
    // into 0xFFFFFFFF for the base class. With the defaults the second micro has type 0 and no
    // revision, and the identifier is empty.
    Identity(int orqType, int orqSubType, int orqRev, int nebType, int nebRev, int nebBleType = 0,
             int nebBleRev = -1, const QByteArray &identifier = QByteArray())
        : OrqObject(nullptr, quint32(orqType), quint32(orqSubType), quint32(orqRev),
                    quint32(nebType), quint32(nebRev), quint32(nebBleType), quint32(nebBleRev))
    {
        // The base constructor used here has no parameter for the identifier, so it is set once
        // the base is built.
        m_identifier = identifier;
    }
};

// Marks every text that goes through translation, whatever its context.
class MarkingTranslator : public QTranslator
{
public:
    // The translation context goes into the result, so a test can tell where a text was looked up:
    // "None" in the context QObject comes back as "[QObject]None".
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return QStringLiteral("[%1]%2").arg(QLatin1String(context), QString::fromUtf8(sourceText));
    }
    // A QTranslator with no catalogue loaded reports itself as empty, and installTranslator()
    // returns false for an empty one. Without this override the QVERIFY around the installation
    // would fail.
    bool isEmpty() const override { return false; }
};

// Two digits make one byte, so leading zeros in the literal matter: "00000000003039" is seven
// bytes while "3039" is two, and the length decides the label for module type 14.
QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

} // namespace

void TestNames::modelCode_data()
{
    // Qt Test wants the streamed type to match the column type exactly, hence the u suffix on
    // values for quint32 columns and plain literals for int ones.
    QTest::addColumn<quint32>("orqType");
    QTest::addColumn<quint32>("orqSubType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<QString>("code");

    // The index is the model type, so an entry must not be moved or removed without shifting the
    // types after it. A nullptr skips the row: 0, 20 and 36 have no code, while 31 and 32 depend
    // on revision or sub-type and get rows of their own below.
    const char *const codes[] = {
        nullptr, "PULSA2", "NUDRA2", "PYRAxD", "PULSIO", "TENZO1", "RAILMOD", "RAILGW",
        "ZENTA indoor | outdoor", "RAILD160", "RAILRS", "RAILD80", "RAILDIO16-GPS", "RAILDIO8-GPS",
        "RAILD44", "RAILD88", "NIVO", "RAILD21", "PYRAxP", "NUDRA4", nullptr, "KRION", "ZENTAAIR",
        "VEXA", "HUMO", "ZENTAX", "BARYXP", "Tiltmeter", "GREX", "MANO", "HUB", nullptr, nullptr,
        "RAILMOD_V2", "THERV", "ZENTAB", nullptr, "BATIV", "HOPR", "VIZO-QBAR", "QUIRO", "AGREL"};
    for (quint32 t = 0; t < sizeof(codes) / sizeof(codes[0]); ++t) {
        if (codes[t])
            QTest::addRow("model %u", t) << t << 0u << 0x100 << QString::fromLatin1(codes[t]);
    }

    QTest::newRow("0 has no code") << 0u << 0u << 0x100 << "XXX";
    QTest::newRow("20 has no code") << 20u << 0u << 0x100 << "XXX";
    QTest::newRow("36 has no code") << 36u << 0u << 0x100 << "XXX";
    QTest::newRow("42 has no code") << 42u << 0u << 0x100 << "XXX";
    QTest::newRow("63 has no code") << 63u << 0u << 0x100 << "XXX";
    // Only the low six bits select the model: 72 is 64 + 8 and gives model 8, 148 is 128 + 20 and
    // gives 20, which has no code. 63 is the largest type that fits in those bits.
    QTest::newRow("flag bits ignored: 72 is 8") << 72u << 0u << 0x100 << "ZENTA indoor | outdoor";
    QTest::newRow("flag bits ignored: 89 is 25") << 89u << 0u << 0x100 << "ZENTAX";
    QTest::newRow("flag bits ignored: 128+20") << 148u << 0u << 0x100 << "XXX";

    // Type 31 changes its name at revision 0x110, which is 272, so 271 is the last with the older
    // name. The unread revision must count as low: compared as unsigned, -1 would be 0xFFFFFFFF
    // and would wrongly give PLEX1.
    QTest::newRow("31 rev 271") << 31u << 0u << 271 << "NUDRA1";
    QTest::newRow("31 rev 272") << 31u << 0u << 272 << "PLEX1";
    QTest::newRow("31 rev not read") << 31u << 0u << -1 << "NUDRA1";
    QTest::newRow("95 is 31") << 95u << 0u << 0x200 << "PLEX1";

    // Type 32, also reached as 96 (64 + 32), is named by its sub-type. Sub-type 0 and unknown ones
    // such as 6 fall back to OMNIX, and the revision plays no part.
    QTest::newRow("32 sub 0") << 32u << 0u << 0x110 << "OMNIX";
    QTest::newRow("32 sub 1") << 32u << 1u << 0x110 << "PLEX4";
    QTest::newRow("32 sub 2") << 32u << 2u << 0x110 << "1QX8";
    QTest::newRow("32 sub 3") << 32u << 3u << 0x110 << "2QX8";
    QTest::newRow("32 sub 4") << 32u << 4u << 0x110 << "HUMO1";
    QTest::newRow("32 sub 5") << 32u << 5u << 0x110 << "PLEX1";
    QTest::newRow("32 sub 6") << 32u << 6u << 0x110 << "OMNIX";
    QTest::newRow("96 sub 3") << 96u << 3u << 0x141 << "2QX8";
    QTest::newRow("96 sub 4") << 96u << 4u << 0x200 << "HUMO1";
    QTest::newRow("96 sub 0") << 96u << 0u << 0x200 << "OMNIX";
    QTest::newRow("sub-type ignored elsewhere") << 8u << 3u << 0x500 << "ZENTA indoor | outdoor";
}

void TestNames::modelCode()
{
    QFETCH(quint32, orqType);
    QFETCH(quint32, orqSubType);
    QFETCH(int, orqRev);
    QFETCH(QString, code);

    QCOMPARE(OrqObject::orqName(orqType, orqSubType, quint32(orqRev)), code);
    // The module type and revision are fillers here; the model code depends on the first three
    // values only.
    const Identity device(int(orqType), int(orqSubType), orqRev, 5, 0x100);
    QCOMPARE(device.orqName(), code);
}

void TestNames::subTypeName_data()
{
    QTest::addColumn<quint32>("orqType");
    QTest::addColumn<quint32>("orqSubType");
    QTest::addColumn<QString>("name");

    // The index is the sub-type. These texts differ from the model codes in one place: sub-type 0
    // reads "Generic" here but gives the model code OMNIX.
    const char *const names[] = {"Generic", "PLEX4", "1QX8", "2QX8", "HUMO1", "PLEX1"};
    for (quint32 s = 0; s < 6; ++s) {
        QTest::addRow("32 sub %u", s) << 32u << s << QString::fromLatin1(names[s]);
        QTest::addRow("96 sub %u", s) << 96u << s << QString::fromLatin1(names[s]);
    }
    // An unknown sub-type gives an empty text instead of a fallback name, and so does any
    // sub-type, 0 included, on the other families tried. The huge value guards against using the
    // number as an unchecked index.
    QTest::newRow("32 sub 6") << 32u << 6u << QString();
    QTest::newRow("32 sub huge") << 32u << 0xFFFFFFFFu << QString();
    QTest::newRow("other family") << 19u << 1u << QString();
    QTest::newRow("other family sub 0") << 8u << 0u << QString();
}

void TestNames::subTypeName()
{
    QFETCH(quint32, orqType);
    QFETCH(quint32, orqSubType);
    QFETCH(QString, name);
    QCOMPARE(OrqObject::subTypeName(orqType, orqSubType), name);
}

void TestNames::radioModuleName_data()
{
    QTest::addColumn<quint32>("nebType");
    QTest::addColumn<QString>("longName");
    QTest::addColumn<QString>("shortName");

    // Types outside 1 to 14 get a placeholder whose length differs by form, four X for the long
    // name and three for the short one. Short names are not unique: 1, 2, 7 and 8 all give "868",
    // so a module cannot be recovered from its short name.
    QTest::newRow("0") << 0u << "XXXX" << "XXX";
    QTest::newRow("1") << 1u << "QK8LP" << "868";
    QTest::newRow("2") << 2u << "QK8LD" << "868";
    QTest::newRow("3") << 3u << "QK8SFU" << "SF8";
    QTest::newRow("4") << 4u << "QK8SFD" << "SF8";
    QTest::newRow("5") << 5u << "QK8LW" << "LW8";
    QTest::newRow("6") << 6u << "QK8LR" << "LR8";
    QTest::newRow("7") << 7u << "QJ8LP" << "868";
    QTest::newRow("8") << 8u << "QJ8LD" << "868";
    QTest::newRow("9") << 9u << "QJ8SFU" << "SF8";
    QTest::newRow("10") << 10u << "QJ8SFD" << "SF8";
    QTest::newRow("11") << 11u << "QKWSF" << "SFWW";
    QTest::newRow("12") << 12u << "BLE" << "BLE";
    QTest::newRow("13") << 13u << "XEV" << "XEV";
    QTest::newRow("14") << 14u << "STM32WL" << "STM32WL";
    QTest::newRow("15") << 15u << "XXXX" << "XXX";
    QTest::newRow("255") << 255u << "XXXX" << "XXX";
}

void TestNames::radioModuleName()
{
    QFETCH(quint32, nebType);
    QFETCH(QString, longName);
    QFETCH(QString, shortName);

    QCOMPARE(OrqObject::nebName(nebType, false), longName);
    QCOMPARE(OrqObject::nebName(nebType, true), shortName);

    // The member forms read the radio module, and the second micro, from the device.
    const Identity device(8, 0, 0x500, int(nebType), 0x100, int(nebType), 0x100);
    QCOMPARE(device.nebName(false), longName);
    QCOMPARE(device.nebName(true), shortName);
    QCOMPARE(device.nebBleName(false), longName);
    QCOMPARE(device.nebBleName(true), shortName);
}

void TestNames::technologyName_data()
{
    QTest::addColumn<quint32>("nebType");
    QTest::addColumn<QString>("name");

    // "None" is the answer both for types without a listed technology, such as 0 and 15, and for
    // the BLE module, 12. Types 5 and 13 are both LoRaWAN and are told apart only by the text in
    // brackets.
    QTest::newRow("0") << 0u << "None";
    QTest::newRow("1") << 1u << "868 P2P";
    QTest::newRow("2") << 2u << "868 P2P";
    QTest::newRow("3") << 3u << "Sigfox (Uplink only)";
    QTest::newRow("4") << 4u << "Sigfox (Bidirectional)";
    QTest::newRow("5") << 5u << "LoRaWAN (QK8)";
    QTest::newRow("6") << 6u << "Lora P2P";
    QTest::newRow("7") << 7u << "868 P2P";
    QTest::newRow("8") << 8u << "868 P2P";
    QTest::newRow("9") << 9u << "Sigfox (Uplink only)";
    QTest::newRow("10") << 10u << "Sigfox (Bidirectional)";
    QTest::newRow("11") << 11u << "Sigfox (World Wide)";
    QTest::newRow("12") << 12u << "None";
    QTest::newRow("13") << 13u << "LoRaWAN (XEV)";
    QTest::newRow("14") << 14u << "LoraWAN/Sigfox (Bidirectional)";
    QTest::newRow("15") << 15u << "None";
}

void TestNames::technologyName()
{
    QFETCH(quint32, nebType);
    QFETCH(QString, name);
    QCOMPARE(OrqObject::technologyName(nebType), name);
    const Identity device(8, 0, 0x500, int(nebType), 0x100);
    QCOMPARE(device.technologyName(), name);
}

void TestNames::onlyListedTechnologiesAreTranslated()
{
    MarkingTranslator marker;
    QVERIFY(QCoreApplication::installTranslator(&marker));
    // The range runs one past the last listed type, so the fallback "None" is checked for
    // translation too. The name has to be looked up at each call for the marker to show.
    for (quint32 neb = 0; neb <= 15; ++neb) {
        const QString text = OrqObject::technologyName(neb);
        if (neb == 13 || neb == 14)
            QVERIFY2(!text.startsWith(QLatin1Char('[')), qPrintable(text));
        else
            QVERIFY2(text.startsWith(QLatin1String("[QObject]")), qPrintable(text));
    }
    // Every other naming text stays the same in every language.
    QCOMPARE(OrqObject::orqName(8, 0, 0x500), QStringLiteral("ZENTA indoor | outdoor"));
    QCOMPARE(OrqObject::nebName(5, false), QStringLiteral("QK8LW"));
    QCOMPARE(OrqObject::fullName(8, 0, 5, 0x500), QStringLiteral("ORQ/LW8-ZENTA indoor | outdoor"));
    QCOMPARE(OrqObject::subTypeName(32, 0), QStringLiteral("Generic"));
    QCOMPARE(OrqObject::idText(5, hex("01")), QStringLiteral(" | DevEUI:0000000000000001"));
    // Qt asks the installed translators in turn, the newest first. If the marker stayed, a text
    // absent from the French catalogue would come back marked instead of in its source wording.
    QCoreApplication::removeTranslator(&marker);

    QTranslator french;
    // The path starting with a colon is a Qt resource, so the catalogue has to be built into the
    // test program for the load to succeed.
    QVERIFY(french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    QVERIFY(QCoreApplication::installTranslator(&french));
    QCOMPARE(OrqObject::technologyName(3), QStringLiteral("Sigfox (montant uniquement)"));
    QCOMPARE(OrqObject::technologyName(0), QStringLiteral("Aucune"));
    QCOMPARE(OrqObject::technologyName(14), QStringLiteral("LoraWAN/Sigfox (Bidirectional)"));
    QCoreApplication::removeTranslator(&french);
}

void TestNames::versionString_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("text");

    // The text is upper-case hexadecimal: the lowest digit is the last part, the next digit the
    // middle part, and everything above them the first part. 0x12345 thus splits into 123, 4 and
    // 5. Only -1 gives an empty text; 0 is a real version.
    QTest::newRow("not read") << -1 << QString();
    QTest::newRow("0") << 0 << "0.0.0";
    QTest::newRow("0x104") << 0x104 << "1.0.4";
    QTest::newRow("0x1A3") << 0x1A3 << "1.A.3";
    QTest::newRow("0x500") << 0x500 << "5.0.0";
    QTest::newRow("0x10F") << 0x10F << "1.0.F";
    QTest::newRow("0x33C") << 0x33C << "3.3.C";
    QTest::newRow("whole high byte") << 0xABCD << "AB.C.D";
    QTest::newRow("above 16 bits") << 0x12345 << "123.4.5";
    QTest::newRow("no leading zeros") << 0x0A00 << "A.0.0";
}

void TestNames::versionString()
{
    QFETCH(int, value);
    QFETCH(QString, text);
    QCOMPARE(OrqObject::versionString(value), text);
    const Identity device(8, 0, value, 5, 0x100);
    QCOMPARE(device.orqVersion(), text);
}

void TestNames::deviceVersions_data()
{
    QTest::addColumn<int>("nebType");
    QTest::addColumn<int>("nebRev");
    QTest::addColumn<int>("nebBleType");
    QTest::addColumn<int>("nebBleRev");
    QTest::addColumn<QString>("nebVersion");
    QTest::addColumn<QString>("nebBleVersion");

    // The module type picks the format: 5 and 11 are dotted, while 3, 6, 13 and 14 show the bare
    // hexadecimal number, so 0x10F reads "1.0.F" on type 5 but "10F" on type 6. An unread module
    // revision gives "XXXX", unlike the firmware version, which is then empty.
    QTest::newRow("LoRaWAN module dotted") << 5 << 0x10F << 0 << -1 << "1.0.F" << "XXXX";
    QTest::newRow("world-wide Sigfox dotted") << 11 << 0x230 << 0 << -1 << "2.3.0" << "XXXX";
    QTest::newRow("LoRa P2P plain hex") << 6 << 0x10F << 0 << -1 << "10F" << "XXXX";
    QTest::newRow("plain hex, no points") << 14 << 0x110 << 0 << -1 << "110" << "XXXX";
    QTest::newRow("plain hex, upper case") << 3 << 0x5931 << 0 << -1 << "5931" << "XXXX";
    QTest::newRow("plain hex of a large value") << 13 << 0xABCDE << 0 << -1 << "ABCDE" << "XXXX";
    QTest::newRow("module not read") << 5 << -1 << 0 << -1 << "XXXX" << "XXXX";
    QTest::newRow("module not read, plain type") << 6 << -1 << 0 << -1 << "XXXX" << "XXXX";
    // The second micro has a version text only when its type is 12 and its revision was read. The
    // last row has a valid revision, 0x1A3, but type 13, and still gives "XXXX".
    QTest::newRow("BLE micro") << 14 << 0x120 << 12 << 0x1A3 << "120" << "1.A.3";
    QTest::newRow("BLE micro not read") << 14 << 0x120 << 12 << -1 << "120" << "XXXX";
    QTest::newRow("second micro not BLE") << 14 << 0x120 << 13 << 0x1A3 << "120" << "XXXX";
}

void TestNames::deviceVersions()
{
    QFETCH(int, nebType);
    QFETCH(int, nebRev);
    QFETCH(int, nebBleType);
    QFETCH(int, nebBleRev);
    QFETCH(QString, nebVersion);
    QFETCH(QString, nebBleVersion);

    const Identity device(32, 0, 0x110, nebType, nebRev, nebBleType, nebBleRev);
    QCOMPARE(device.nebVersion(), nebVersion);
    QCOMPARE(device.nebBleVersion(), nebBleVersion);
}

void TestNames::fullName_data()
{
    QTest::addColumn<quint32>("orqType");
    QTest::addColumn<quint32>("orqSubType");
    QTest::addColumn<quint32>("nebType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<QString>("name");

    // The pattern is "ORQ/", the short module name, a dash and the model code. For module type 14
    // the module name and its dash are left out, whereas an unknown module keeps its place as
    // "XXX".
    QTest::newRow("ZENTA over LoRaWAN") << 8u << 0u << 5u << 0x500 << "ORQ/LW8-ZENTA indoor | outdoor";
    QTest::newRow("no radio part for 14") << 22u << 0u << 14u << 0x200 << "ORQ/ZENTAAIR";
    QTest::newRow("Sigfox") << 14u << 0u << 3u << 0x130 << "ORQ/SF8-RAILD44";
    QTest::newRow("world-wide Sigfox") << 9u << 0u << 11u << 0x150 << "ORQ/SFWW-RAILD160";
    QTest::newRow("XEV") << 37u << 0u << 13u << 0x100 << "ORQ/XEV-BATIV";
    QTest::newRow("sub-type named") << 96u << 4u << 14u << 0x200 << "ORQ/HUMO1";
    QTest::newRow("revision picks the name") << 31u << 0u << 14u << 0x110 << "ORQ/PLEX1";
    QTest::newRow("revision not read") << 31u << 0u << 14u << -1 << "ORQ/NUDRA1";
    QTest::newRow("unknown model and module") << 20u << 0u << 0u << 0x100 << "ORQ/XXX-XXX";
}

void TestNames::fullName()
{
    QFETCH(quint32, orqType);
    QFETCH(quint32, orqSubType);
    QFETCH(quint32, nebType);
    QFETCH(int, orqRev);
    QFETCH(QString, name);

    QCOMPARE(OrqObject::fullName(orqType, orqSubType, nebType, quint32(orqRev)), name);
    // The argument order differs between the two calls: the static function takes the module type
    // before the revision, the constructor takes it after. Both are quint32, so a swap would
    // compile without complaint.
    const OrqObject page(orqType, orqSubType, quint32(orqRev), nebType);
    QCOMPARE(page.fullName(), name);
}

void TestNames::offlineTitle_data()
{
    QTest::addColumn<quint32>("orqType");
    QTest::addColumn<quint32>("orqSubType");
    QTest::addColumn<int>("orqRev");
    QTest::addColumn<quint32>("nebType");
    QTest::addColumn<QString>("title");

    // This constructor is given no module revision, so the module part ends in "XXXX". An unread
    // firmware revision leaves nothing after the colon, as in "ORQ-ZENTAX:", and type 14 drops the
    // whole module part.
    QTest::newRow("radio module not read") << 8u << 0u << 0x500 << 5u
                                           << "ORQ-ZENTA indoor | outdoor:5.0.0 | NEB-QK8LW:XXXX";
    QTest::newRow("no radio part for 14") << 22u << 0u << 0x200 << 14u << "ORQ-ZENTAAIR:2.0.0";
    QTest::newRow("firmware not read") << 25u << 0u << -1 << 13u << "ORQ-ZENTAX: | NEB-XEV:XXXX";
    QTest::newRow("sub-type model") << 96u << 5u << 0x200 << 14u << "ORQ-PLEX1:2.0.0";
}

void TestNames::offlineTitle()
{
    QFETCH(quint32, orqType);
    QFETCH(quint32, orqSubType);
    QFETCH(int, orqRev);
    QFETCH(quint32, nebType);
    QFETCH(QString, title);

    const OrqObject page(orqType, orqSubType, quint32(orqRev), nebType);
    QCOMPARE(page.title(), title);
    QCOMPARE(page.idText(), QString()); // offline: no identifier
}

void TestNames::identifierText_data()
{
    QTest::addColumn<int>("nebType");
    QTest::addColumn<QByteArray>("identifier");
    QTest::addColumn<QString>("text");

    // An empty identifier gives an empty text without even the separator. Otherwise the " | "
    // belongs to the text itself, so it can be appended to a title as it is.
    QTest::newRow("empty") << 5 << QByteArray() << QString();
    QTest::newRow("empty, 14") << 14 << QByteArray() << QString();
    // Sigfox modules (3, 4, 9, 10 and 11) pad to eight digits, types 5 and 13 to the sixteen of a
    // DevEUI, and serial numbers are not padded. The width is a minimum: five bytes on type 11
    // show nine digits, 102030405.
    QTest::newRow("Sigfox id padded") << 3 << hex("1234") << " | ID:00001234";
    QTest::newRow("same bytes, serial number") << 1 << hex("1234") << " | SN:1234";
    QTest::newRow("Sigfox 4") << 4 << hex("00ab12cd") << " | ID:00AB12CD";
    QTest::newRow("Sigfox 9") << 9 << hex("01") << " | ID:00000001";
    QTest::newRow("Sigfox 10") << 10 << hex("ffffffff") << " | ID:FFFFFFFF";
    QTest::newRow("world-wide Sigfox never cut") << 11 << hex("0102030405") << " | ID:102030405";
    QTest::newRow("DevEUI") << 5 << hex("70b3d57ed0001234") << " | DevEUI:70B3D57ED0001234";
    QTest::newRow("DevEUI padded") << 13 << hex("1234") << " | DevEUI:0000000000001234";
    // Type 14 does not tell which network is in use, so the byte count decides: 4 is an ID, 8 a
    // DevEUI, 7 an IMEI, and other lengths give a serial number. The IMEI alone is written in
    // decimal, padded to 15 digits: 0x3039 is 12345 and becomes 000000000012345.
    QTest::newRow("14 with 4 bytes") << 14 << hex("0000beef") << " | ID:0000BEEF";
    QTest::newRow("14 with 8 bytes") << 14 << hex("0004a30b001a2b3c") << " | DevEUI:0004A30B001A2B3C";
    QTest::newRow("14 with 7 bytes: IMEI") << 14 << hex("0144a21cd245a1") << " | IMEI:356938035643809";
    QTest::newRow("IMEI padded to 15 digits") << 14 << hex("00000000003039") << " | IMEI:000000000012345";
    QTest::newRow("14 with 5 bytes") << 14 << hex("0000abcdef") << " | SN:ABCDEF";
    QTest::newRow("14 with 2 bytes") << 14 << hex("0102") << " | SN:102";
    QTest::newRow("serial number, leading zeros dropped") << 6 << hex("000001") << " | SN:1";
    QTest::newRow("serial number of zero") << 2 << hex("0000") << " | SN:0";
    QTest::newRow("BLE module") << 12 << hex("c0ffee") << " | SN:C0FFEE";
    QTest::newRow("unknown module") << 0 << hex("ab") << " | SN:AB";
    // The bytes are read as one big-endian number of at most 64 bits, taken from the end, so the
    // leading ff of these nine bytes drops out. The next row needs the number to be unsigned, with
    // all 64 bits set.
    QTest::newRow("only the last 8 bytes count") << 5 << hex("ff0102030405060708")
                                                 << " | DevEUI:0102030405060708";
    QTest::newRow("whole 64 bits") << 5 << hex("ffffffffffffffff") << " | DevEUI:FFFFFFFFFFFFFFFF";
}

void TestNames::identifierText()
{
    QFETCH(int, nebType);
    QFETCH(QByteArray, identifier);
    QFETCH(QString, text);

    QCOMPARE(OrqObject::idText(quint32(nebType), identifier), text);
    const Identity device(8, 0, 0x500, nebType, 0x100, 0, -1, identifier);
    QCOMPARE(device.idText(), text);
}

void TestNames::titleWithIdentifier()
{
    // Unlike the offline titles, these calls pass a module revision and an identifier. The
    // module's own version format carries over, so 0x10F reads "1.0.F" for type 5 and "10F" for
    // type 6 below.
    QCOMPARE(OrqObject::buildTitle(8, 0, 0x500, 5, 0x10F, hex("70b3d57ed0001234")),
             QStringLiteral("ORQ-ZENTA indoor | outdoor:5.0.0 | NEB-QK8LW:1.0.F"
                            " | DevEUI:70B3D57ED0001234"));
    // The module revision 0x120 is given but does not appear, because type 14 has no module part;
    // the identifier then follows the firmware version directly.
    QCOMPARE(OrqObject::buildTitle(22, 0, 0x200, 14, 0x120, hex("00000000003039")),
             QStringLiteral("ORQ-ZENTAAIR:2.0.0 | IMEI:000000000012345"));
    QCOMPARE(OrqObject::buildTitle(16, 0, 0x120, 6, 0x10F, hex("1234")),
             QStringLiteral("ORQ-NIVO:1.2.0 | NEB-QK8LR:10F | SN:1234"));
    QCOMPARE(OrqObject::buildTitle(31, 0, -1, 3, -1, QByteArray()),
             QStringLiteral("ORQ-NUDRA1: | NEB-QK8SFU:XXXX"));
}

// Supplies main() with the application object that installing translators relies on. The moc
// output is included after it because a Q_OBJECT class defined in a .cpp file needs its generated
// code in the same translation unit.
QTEST_MAIN(TestNames)
#include "tst_names.moc"
