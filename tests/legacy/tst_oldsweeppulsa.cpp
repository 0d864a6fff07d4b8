/*
 * Describes four old pages with digital inputs as data and lets sweep check them. Three have no
 * role tabs and become rows of pulsa_data, which pulsa runs one by one. The fourth has slave and
 * master tabs, factory defaults and two images to pass as earlier states, so pulsa868 builds its
 * Page itself and calls sweep directly. The pages share two helpers: inputFields maps the input
 * widgets of three of them to their bits, and counters marks the counter bytes that go out as 0.
 */
#include <QtTest>

#include "OldSweepKit.h"

using namespace OldSweep;

// The sweep over the old digital-input pages.
class TestOldSweepPulsa : public QObject
{
    Q_OBJECT
private slots:
    void pulsa_data();
    void pulsa();
    // Has no _data function, so it runs once, without rows.
    void pulsa868();
};

Q_DECLARE_METATYPE(OldSweep::Page)

namespace {

// The two inputs of byte 11 and the meter-reading period of bytes 12 and 13, by
// the suffix of their names.
QList<Field> inputFields(const QString &suffix)
{
    auto name = [&](const char *base) { return QLatin1String(base) + suffix; };
    // Byte 11 holds input 1 in its low four bits and input 2 in the same layout four bits higher:
    // 0x01 and 0x10 for in use, 0x0C and 0xC0 for the edge. The counter and digital-input buttons
    // of an input are two views of one bit, so both carry its mask.
    return {
        {name("groupBox_Entree1"), {{11, 0x01}}},
        {name("radioButton_Compteur1"), {{11, 0x02}}},
        {name("radioButton_Entree_numerique1"), {{11, 0x02}}},
        {name("pushButton_Front_entree_numerique1"), {{11, 0x0C}}},
        {name("groupBox_Entree2"), {{11, 0x10}}},
        {name("radioButton_Compteur2"), {{11, 0x20}}},
        {name("radioButton_Entree_numerique2"), {{11, 0x20}}},
        {name("pushButton_Front_entree_numerique2"), {{11, 0xC0}}},
        {name("comboBox_minutes_releve_compteur"), {{12}}},
        {name("comboBox_heures_releve_compteur"), {{13}}},
    };
}

// Covers eight bytes from first: counters(14) gives 14 to 21, counters(20) gives 20 to 27. Callers
// append it to the list from commandAndClock().
Always counters(int first)
{
    return {first, first + 7, "counter values: shown from the answer, 0 in every request"};
}

} // namespace

void TestOldSweepPulsa::pulsa_data()
{
    QTest::addColumn<Page>("page");
    {
        // The report count, 2 here, has to match the blank(2) under the images. No counters entry
        // is added, as this page's configuration has no counter bytes among its fields.
        Page page{"PULSA", 0x1C7, 2, "page_ORQ_PULSA", "pushButton_Configurer_PULSA", "label_Resultat_configurer_PULSA",
                  commandAndClock()};
        page.fields = inputFields(QStringLiteral("_PULSA"));
        page.fields << Field{"checkBox_Cut_PULSA", {{10, 0x40}}} << Field{"radioButton_Tous_les_jours_PULSA", {{10, 0x80}}}
                    << Field{"radioButton_Tous_les_5_jours_PULSA", {{10, 0x80}}}
                    // The counters' start values go out with the reset, not with the write.
                    << Field{"spinBox_index_compteur1_PULSA", {}} << Field{"spinBox_index_compteur2_PULSA", {}};
        // 0xC0 sets both bits the page has in byte 10, the cut (0x40) and the period choice
        // (0x80); the second image clears them, so both states are read.
        const QByteArray valid = with(blank(2), {{10, 0xC0}, {11, 0x5D}, {12, 30}, {13, 2}});
        page.images = {{"inputs in use", valid}, {"counters, every day", with(valid, {{10, 0x00}, {11, 0x27}})}};
        // The range 11 to 13 stops at the last byte this page's fields use, and 0xC0 is the two
        // field bits of byte 10.
        page.images << scrambledImages("scrambled", valid, 11, 13, 10, 0xC0, 0, {0}, 4, 0x1C7);
        QTest::newRow("PULSA") << page;
    }
    {
        Page page{"PULSA_r2x", 0x2E3, 3, "page_ORQ_PULSA_r2x", "pushButton_Configurer_PULSA_r2x",
                  "label_Resultat_configurer_PULSA_r2x", commandAndClock() << counters(14)};
        page.fields = inputFields(QStringLiteral("_PULSA_r2x"));
        page.fields << Field{"checkBox_Cut_PULSA_r2x", {{10, 0x40}}}
                    << Field{"radioButton_Desactivee_PULSA_r2x", {{10, 0x80}}}
                    << Field{"radioButton_Tous_les_jours_PULSA_r2x", {{10, 0x80}}};
        // Bytes 14 to 21 are counter values: the device holds them non-zero so that the 0 sent in
        // their place can be told from an echo of what was read.
        const QByteArray valid = with(blank(3), {{10, 0x80}, {11, 0x37}, {12, 50}, {13, 2}, {14, 0x10}, {15, 0x27},
                                                 {18, 0xFF}, {19, 0xFF}, {20, 0xFF}, {21, 0xFF}});
        // 0x37 has both inputs in use with 0x02 and 0x20 set; 0x88 has both off but an edge field
        // of 2 on each. Byte 10 goes from 0x80 to 0x40, which flips both of its field bits.
        page.images = {{"counters", valid}, {"inputs off, every week", with(valid, {{10, 0x40}, {11, 0x88}})}};
        // The range runs to 21 and so takes in the counter bytes.
        page.images << scrambledImages("scrambled", valid, 11, 21, 10, 0xC0, 0, {0}, 4, 0x2E3);
        QTest::newRow("PULSA_r2x") << page;
    }
    {
        Page page{"PULSA4_r2x", 0x317, 3, "page_ORQ_PULSA4_r2x", "pushButton_Configurer_PULSA4_r2x",
                  "label_Resultat_configurer_PULSA4_r2x", commandAndClock() << counters(14)};
        // Four inputs share two edge fields here, so 0x02 and 0x20 are the in-use bits of inputs 3
        // and 4 and not a counter choice as in inputFields. The join mode and the local radio box
        // both stand on bit 0 of byte 10.
        page.fields = {
            {"comboBox_lorawan_joinMode_PULSA4_r2x", {{10, 0x01}}},
            {"checkBox_radio_local_PULSA4_r2x", {{10, 0x01}}},
            {"checkBox_Cut_PULSA4_r2x", {{10, 0x40}}},
            {"radioButton_Desactivee_PULSA4_r2x", {{10, 0x80}}},
            {"radioButton_Tous_les_jours_PULSA4_r2x", {{10, 0x80}}},
            {"groupBox_Entree1_PULSA4_r2x", {{11, 0x01}}},
            {"groupBox_Entree3_PULSA4_r2x", {{11, 0x02}}},
            {"pushButton_Front_entree_numerique1_PULSA4_r2x", {{11, 0x0C}}},
            {"groupBox_Entree2_PULSA4_r2x", {{11, 0x10}}},
            {"groupBox_Entree4_PULSA4_r2x", {{11, 0x20}}},
            {"pushButton_Front_entree_numerique2_PULSA4_r2x", {{11, 0xC0}}},
            // The meter-reading period is whole hours or minutes under an hour: one combo sets the other.
            {"comboBox_minutes_releve_compteur_PULSA4_r2x", {{12}, {13}}, "a period is whole hours, or minutes under an hour"},
            {"comboBox_heures_releve_compteur_PULSA4_r2x", {{12}, {13}}, "a period is whole hours, or minutes under an hour"},
        };
        // 0x7F puts the four inputs in use with edge fields 3 and 1. The period is 20 minutes and
        // 0 hours, which keeps to the rule that minutes go with no hours.
        const QByteArray valid = with(blank(3), {{10, 0x81}, {11, 0x7F}, {12, 20}, {13, 0}, {14, 5}});
        page.images = {{"local radio", valid},
                       {"LoRaWAN, ABP", with(valid, {{10, 0x4D}})},
                       {"LoRaWAN, OTAA", with(valid, {{10, 0x94}, {11, 0x11}})},
                       {"radio bits without the join choice", with(valid, {{10, 0x38}})}};
        // 0xFD is the mode bits the four images above set between them: 0x81, 0x4D, 0x94 and 0x38
        // together leave only bit 1 clear.
        page.images << scrambledImages("scrambled", valid, 11, 21, 10, 0xFD, 0, {0}, 4, 0x317);
        QTest::newRow("PULSA4_r2x") << page;
    }
}

void TestOldSweepPulsa::pulsa()
{
    QFETCH(Page, page);
    sweep(page, {});
}

void TestOldSweepPulsa::pulsa868()
{
    Page page{"PULSA2_868_r_10", 0x372, 4, "page_PULSA2_868_r_10", "pushButton_Configurer_PULSA2_868_r_10",
              "label_Resultat_configurer_PULSA2_868_r_10", commandAndClock() << counters(20)};
    page.modeTabs = "tabWidget_PULSA2_868_r_10";
    // Only roles 0 and 1 have a tab, though the two-bit mask can hold 2 and 3 as well; the images
    // "role 2" and "role 3" cover those.
    page.modes = {{"tab_PULSA2_868_r_10_ModbusSlave", {{10, 0x03}}, 0},
                  {"tab_PULSA2_868_r_10_ModbusMaster", {{10, 0x03}}, 1}};
    // A slave sends its inputs as 0xDD and no meter-reading period nor remote address.
    page.roles = {{"tab_PULSA2_868_r_10_ModbusSlave", {{11}}, 0xDD}, {"tab_PULSA2_868_r_10_ModbusSlave", {{12}}, 0},
                  {"tab_PULSA2_868_r_10_ModbusSlave", {{13}}, 0}, {"tab_PULSA2_868_r_10_ModbusSlave", {{17}}, 0}};
    // The suffix names the master tab's widgets, the only ones mapped to the inputs: a slave sends
    // a fixed byte 11.
    page.fields = inputFields(QStringLiteral("_Master_PULSA2_868_r_10"));
    page.fields << Field{"widget_radioParameter_Slave_PULSA2_868_r_10", {{14}, {15}, {16}, {10, 0x20}}}
                << Field{"widget_radioParameter_Master_PULSA2_868_r_10", {{14}, {15}, {16}, {10, 0x20}}}
                << Field{"spinBox_adressModem_Slave_PULSA2_868_r_10", {{18}}}
                << Field{"spinBox_adressRemote_Master_PULSA2_868_r_10", {{17}}}
                << Field{"spinBox_adressModem_Master_PULSA2_868_r_10", {{18}}};
    // Bytes 14 and 15 are channel 522, low byte first (0x20A). Bytes 20, 21 and 24 fall in the
    // counter range, so they are read but sent as 0.
    const QByteArray master = with(blank(4), {{10, 1}, {11, 0x5D}, {12, 30}, {13, 2}, {14, 0x0A}, {15, 0x02}, {16, 3},
                                              {17, 12}, {18, 34}, {20, 0x10}, {21, 0x27}, {24, 1}});
    // Holds 30, 2 and 12 in bytes 12, 13 and 17, which the slave role sends as 0: an unedited
    // write is expected to clear them.
    const QByteArray slave = with(blank(4), {{10, 0}, {11, 0xDD}, {12, 0x1e}, {13, 0x02}, {14, 0x0A}, {15, 0x02},
                                             {16, 3}, {17, 12}, {18, 34}});
    const QByteArray held = with(blank(4), {{11, 0x5D}, {12, 0x1e}, {13, 0x05}, {14, 0x12}, {15, 0x02}, {16, 0x04},
                                            {17, 0x0c}, {18, 0x22}});
    // Slave and master come first because befores takes them by index. The scrambled slave starts
    // at byte 12 to keep its 0xDD in byte 11. Byte 19, which no field covers, is put back to 0,
    // and the compatibility bit is set last, once the rate in byte 16 is final.
    page.images = {
        {"slave", slave},
        {"master", master},
        {"master, scrambled", withCompatibilityBit(with(scrambled(master, 11, 27, 3721), {{19, 0}}), 10, 16)},
        {"slave, scrambled", withCompatibilityBit(with(scrambled(slave, 12, 18, 3722), {{19, 0}}), 10, 16)},
        {"role 2", with(held, {{10, 2}}), true},
        {"role 3", with(held, {{10, 3}}), true},
        {"slave, modem address beyond its field", with(slave, {{18, 250}})},
        {"master, addresses beyond their fields", with(master, {{17, 255}, {18, 250}})},
    };
    page.images << radioImages("master", master, 10, 16, 14) << radioImages("slave", slave, 10, 16, 14);
    page.defaultButton = "pushButton_DefaultConfiguration_PULSA2_868_r_10";
    // The page shows the factory values without reading them: remote address 1 whatever the tab.
    page.defaults = with(blank(4), {{17, 1}});
    // Byte 17 is 1 in the defaults although the slave role sends 0 there.
    page.restoredBytes = {17};
    // Copies with a life of their own, since sweep is given their addresses; they have to last
    // until it returns.
    const Image befores[] = {page.images.at(0), page.images.at(1)};
    sweep(page, {&befores[0], &befores[1]});
}

QTEST_MAIN(TestOldSweepPulsa)
#include "tst_oldsweeppulsa.moc"
