/*
 * Describes the analog pages to the sweep as rows of one data table. One page serves two product
 * ids, for current and for voltage; the other has a single product and picks the signal by a flag.
 * The fields and the base image common to both come from analogFields() and analogImage(), and
 * each row adds its own flags, modes and inputs before tenzo() sweeps it.
 */
#include <QtTest>

#include "OldSweepKit.h"

using namespace OldSweep;

// The sweep over the old analog pages.
class TestOldSweepTenzo : public QObject
{
    Q_OBJECT
private slots:
    void tenzo_data();
    void tenzo();
};

Q_DECLARE_METATYPE(OldSweep::Page)

namespace {

// What the two analog pages share, by the suffix of their names.
QList<Field> analogFields(const QString &suffix)
{
    auto name = [&](const char *base) { return QLatin1String(base) + suffix; };
    QList<Field> out = sendTimeBlock(suffix, 10, 16);
    // Thresholds and offset are set in the scale's units: their codes follow Y1 and Y2.
    const char *scale = "thresholds and offset keep their values in the scale's units";
    // Thresholds and offset are stored as codes on the Y1 to Y2 scale, so a new Y1 or Y2 recodes
    // all six bytes. On the voltage input 5.0 is code 32120 on a scale of 0 to 10, but 3212 on 0
    // to 100.
    const QList<Bits> scaled{{12}, {13}, {14}, {15}, {24}, {25}};
    const char *thresholds = "the high threshold stays above the low one";
    out << Field{name("doubleSpinBox_Seuil_bas"), {{12}, {13}, {14}, {15}}, thresholds}
        << Field{name("doubleSpinBox_Seuil_haut"), {{12}, {13}, {14}, {15}}, thresholds}
        << Field{name("doubleSpinBox_Offset"), {{24}, {25}}}
        << Field{name("doubleSpinBox_Y1"), QList<Bits>{{26}, {27}} + scaled, scale}
        << Field{name("doubleSpinBox_Y2"), QList<Bits>{{28}, {29}} + scaled, scale}
        << Field{name("lineEdit_Unite"), {{30}, {31}, {32}, {33}, {34}}};
    return out;
}

// Thresholds at codes 0x1000 and 0x3000, send times 08:00, 12:30, 18:10, 2 h 30,
// offset 5, Y1 0.0 and Y2 100.0, unit "bar".
QByteArray analogImage(int flags, int inputs)
{
    // Two-byte values go low byte first, and Y2 counts in tenths: 0x03E8 is 1000, so 100.0. The
    // send times are BCD, the statement period plain numbers.
    return with(blank(5), {{10, flags}, {11, inputs}, {12, 0x00}, {13, 0x10}, {14, 0x00}, {15, 0x30}, {16, 0x00},
                           {17, 0x08}, {18, 0x30}, {19, 0x12}, {20, 0x10}, {21, 0x18}, {22, 30}, {23, 2}, {24, 5},
                           {25, 0}, {26, 0}, {27, 0}, {28, 0xE8}, {29, 0x03}, {30, 'b'}, {31, 'a'}, {32, 'r'}});
}

} // namespace

void TestOldSweepTenzo::tenzo_data()
{
    QTest::addColumn<Page>("page");
    for (quint16 productId : {quint16(0x222), quint16(0x235)}) {
        Page page{"TENZO", productId, 5, "page_ORQ_TENZO", "pushButton_Configurer_TENZO", "label_Resultat_configurer_TENZO",
                  commandAndClock()};
        page.fields = analogFields(QStringLiteral("_TENZO"));
        page.fields << Field{"horizontalSlider_Type_releve_TENZO", {{10, 0x08}}}
                    << Field{"radioButton_Tous_les_5_jours_TENZO", {{10, 0x80}}}
                    << Field{"radioButton_Tous_les_jours_TENZO", {{10, 0x80}}}
                    << Field{"groupBox_Entree1_TENZO", {{11, 0x01}}}
                    << Field{"pushButton_Front_entree_numerique1_TENZO", {{11, 0x0C}}}
                    << Field{"groupBox_Entree2_TENZO", {{11, 0x10}}}
                    << Field{"pushButton_Front_entree_numerique2_TENZO", {{11, 0xC0}}};
        // 0x5D turns both inputs on, with edge 3 for input 1 (mask 0x0C) and edge 1 for input 2
        // (mask 0xC0). 0x88 below turns both off and keeps edge 2 in each.
        const QByteArray valid = analogImage(0x71, 0x5D);
        page.images = {{"threshold", valid}, {"periodic, inputs off", with(valid, {{10, 0x8A}, {11, 0x88}})}};
        for (Image image : scrambledImages("scrambled", valid, 11, 34, 10, 0xFB, 0x08, {0, 0x08}, 2, productId)) {
            // 0xDD is the sum of the four input masks listed above, so what is cleared are the
            // bits without a control.
            image.bytes[11] = char(quint8(image.bytes.at(11)) & 0xDD); // bits 1 and 5 are 0
            page.images << image;
        }
        page.images = onGrid(page.images, 10, 16);
        page.sendTimeFlags = 10;
        page.firstSendMinute = 16;
        QTest::newRow(productId == 0x222 ? "TENZO 4-20 mA" : "TENZO 0-10 V") << page;
    }
    {
        Page page{"TENZO_r20", 0x293, 5, "page_ORQ_TENZO_r20", "pushButton_Configurer_TENZO_r20",
                  "label_Resultat_configurer_TENZO_r20", commandAndClock()};
        page.always << Always{11, 11, "inputs byte of the analog device: 0xDD on every write, never read"};
        page.modeTabs = "toolBox_Type_releve_TENZO_r20";
        page.modes = {{"page_depassement_seuil_TENZO_r20", {{10, 0x08}}, 0},
                      {"page_periodique_TENZO_r20", {{10, 0x08}}, 0x08}};
        page.fields = analogFields(QStringLiteral("_TENZO_r20"));
        page.fields << Field{"comboBox_Analog_TENZO_r20", {{10, 0x04}}};
        const QByteArray valid = analogImage(0x75, 0xDD);
        // Bit 0x04 is the signal: set in 0x75 for current, clear in 0x0A for voltage.
        page.images = {{"threshold, current", valid}, {"periodic, voltage", with(valid, {{10, 0x0A}})}};
        // Starts at 12, not 11, because the inputs byte is fixed on this page. The mask 0x7F lets
        // the signal bit 0x04 vary and leaves out 0x80, which has no control here.
        page.images << scrambledImages("scrambled", valid, 12, 34, 10, 0x7F, 0x08, {0, 0x08}, 2, 0x293);
        page.images = onGrid(page.images, 10, 16);
        page.sendTimeFlags = 10;
        page.firstSendMinute = 16;
        QTest::newRow("TENZO_r20") << page;
    }
}

void TestOldSweepTenzo::tenzo()
{
    QFETCH(Page, page);
    sweep(page, {});
}

QTEST_MAIN(TestOldSweepTenzo)
#include "tst_oldsweeptenzo.moc"
