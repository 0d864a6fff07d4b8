/*
 * Describes three temperature and humidity pages to the sweep, each in a test function that fills
 * a Page and calls sweep() itself. The first has thresholds and three send times, the second
 * replaces the send times by a comfort zone with its own periods, and the third splits into slave
 * and master. Only the third has modes no tab shows, so only there are images passed to be read
 * beforehand.
 */
#include <QtTest>

#include "OldSweepKit.h"

using namespace OldSweep;

// The sweep over the old temperature and humidity pages.
class TestOldSweepZenta : public QObject
{
    Q_OBJECT
private slots:
    void zentaR10();
    void zentaR20();
    void zenta868();
};


void TestOldSweepZenta::zentaR10()
{
    Page page{"ZENTA_r10", 0x2A9, 3, "page_ORQ_ZENTA_r10", "pushButton_Configurer_ZENTA_r10",
              "label_Resultat_configurer_ZENTA_r10", commandAndClock()};
    page.modeTabs = "toolBox_Type_releve_ZENTA_r10";
    page.modes = {{"page_depassement_seuil_ZENTA_r10", {{10, 0x08}}, 0}, {"page_periodique_ZENTA_r10", {{10, 0x08}}, 0x08}};
    page.fields = sendTimeBlock(QStringLiteral("_ZENTA_r10"), 10, 15);
    page.fields << Field{"radioButton_Tous_les_5_jours_ZENTA_r10", {{10, 0x80}}}
                << Field{"radioButton_Tous_les_jours_ZENTA_r10", {{10, 0x80}}}
                << Field{"doubleSpinBox_Seuil_bas_ZENTA_r10", {{11}, {12}}}
                << Field{"doubleSpinBox_Seuil_haut_ZENTA_r10", {{13}, {14}}}
                << Field{"doubleSpinBox_Offset_ZENTA_r10", {{23}}};
    // Threshold 16.5 to 26.5 °C, send times 08:00, 12:30, 18:10 on, 2 h 30, +0.1 °C.
    const QByteArray valid = with(blank(3), {{10, 0xF1}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {15, 0x00},
                                             {16, 0x08}, {17, 0x30}, {18, 0x12}, {19, 0x10}, {20, 0x18}, {21, 30},
                                             {22, 2}, {23, 37}});
    // Low byte first, the thresholds are 0x5C4A and 0x6ADC, 3730 counts apart for 10 °C. At 373
    // counts a degree the offset of 0.1 °C comes to 37. The periodic image changes the flags
    // alone.
    page.images = {{"threshold", valid}, {"periodic", with(valid, {{10, 0x08 | 0x02}})}};
    page.images << scrambledImages("scrambled", valid, 11, 23, 10, 0xFB, 0x08, {0, 0x08}, 2, 10);
    page.images = onGrid(page.images, 10, 15);
    page.sendTimeFlags = 10;
    page.firstSendMinute = 15;
    sweep(page, {});
}

void TestOldSweepZenta::zentaR20()
{
    Page page{"ZENTA_r20", 0x2AA, 5, "page_ORQ_ZENTA_r20", "pushButton_Configurer_ZENTA_r20",
              "label_Resultat_configurer_ZENTA_r20", commandAndClock()};
    page.modeTabs = "toolBox_Type_releve_ZENTA_r20";
    page.modes = {{"page_comfort", {{10, 0x08}}, 0}, {"page_periodique_ZENTA_r20", {{10, 0x08}}, 0x08}};
    // No send times here, hence no sendTimeBlock() and no onGrid(). Periods are counted in minutes
    // over two bytes: 240 is 4 h. The sampling combo and the periodic one name the same bytes, 25
    // and 26.
    page.fields = {
        {"radioButton_LW_OTAA_ZENTA_r20_2", {{10, 0x40}}},
        {"radioButton_LW_ABP_ZENTA_r20_2", {{10, 0x40}}},
        {"radioButton_Tous_les_5_jours_ZENTA_r20", {{10, 0x80}}},
        {"radioButton_Tous_les_jours_ZENTA_r20", {{10, 0x80}}},
        {"doubleSpinBox_Seuil_bas_ZENTA_r20", {{11}, {12}}},
        {"doubleSpinBox_Seuil_haut_ZENTA_r20", {{13}, {14}}},
        {"comboBox_minutes_releve_over_ZENTA_r20", {{21}, {22}}},
        {"doubleSpinBox_Offset_ZENTA_r20", {{23}}},
        {"doubleSpinBox_delta_ZENTA_r20", {{24}}},
        {"comboBox_minutes_sampling_ZENTA_r20", {{25}, {26}}},
        {"comboBox_periodic_minutes_releve_ZENTA_r20", {{25}, {26}}},
    };
    // A LoRaWAN module: the pairing choice shows.
    const QByteArray loRaWan = with(blank(5), {{3, 1}, {37, '2'}, {38, '0'}, {39, '1'}});
    // 16.5 to 26.5 °C, outside the comfort zone every 4 h, +0.2 °C, delta 1.5, sampling 1 h.
    const QByteArray saver = with(blank(5), {{10, 0xC0}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {21, 240},
                                             {22, 0}, {23, 2}, {24, 15}, {25, 60}, {26, 0}});
    // Clears the period outside the comfort zone and the delta; thresholds and offset stay as in
    // `saver`.
    const QByteArray periodic = with(saver, {{10, 0x08}, {21, 0}, {22, 0}, {24, 0}, {25, 60}, {26, 0}});
    // Each mode comes with and without the LoRaWAN answer, so with the pairing choice shown and
    // not. Its bit is 0x40, which turns 0x08 into 0x48.
    page.images = {{"energy saver", saver}, {"periodic", periodic}, {"energy saver, LoRaWAN", saver, false, loRaWan},
                   {"periodic, LoRaWAN", with(periodic, {{10, 0x48}}), false, loRaWan}};
    // 0xC8 joins the flag bits the fields above name: 0x80, 0x40 and 0x08.
    for (Image image : scrambledImages("scrambled", saver, 11, 26, 10, 0xC8, 0x08, {0, 0x08}, 2, 20)) {
        // The scrambled range 11 to 26 runs over bytes 15 to 20; six zeros for six bytes leave the
        // length as it was.
        image.bytes.replace(15, 6, QByteArray(6, '\0')); // bytes the device does not use
        page.images << image << Image{image.label + QStringLiteral(", LoRaWAN"), image.bytes, false, loRaWan};
    }
    sweep(page, {});
}

void TestOldSweepZenta::zenta868()
{
    Page page{"ZENTA_868", 0x27C, 4, "page_ORQ_ZENTA_868", "pushButton_Configurer_ZENTA_868",
              "label_Resultat_configurer_ZENTA_868", commandAndClock()};
    page.modeTabs = "tabWidget_ZENTA_868";
    page.modes = {{"tab_SlaveZENTA_868", {{10, 0x03}}, 0}, {"tab_MasterZENTA_868", {{10, 0x03}}, 1}};
    // The controls are the master's alone. Its radio widget reaches into byte 10 as well, at bit
    // 0x20, outside the mode bits 0x03.
    page.fields = {
        {"comboBox_minutes_releve_Master_ZENTA_868", {{21}}},
        {"comboBox_heures_releve_Master_ZENTA_868", {{22}}},
        {"doubleSpinBox_Offset_Master_ZENTA_868", {{23}}},
        {"widget_radioParameter_Master_ZENTA_868", {{24}, {25}, {26}, {10, 0x20}}},
        {"spinBox_adressRemote_Master_ZENTA_868", {{27}}},
        {"spinBox_adressModem_Master_ZENTA_868", {{28}}},
    };
    const QByteArray base = blank(4);
    const QByteArray master = with(base, {{10, 1}, {21, 30}, {22, 2}, {23, 37}, {24, 0x0B}, {25, 0x02}, {26, 3}, {27, 12}, {28, 34}});
    const QByteArray held = with(base, {{21, 0x1e}, {22, 0x05}, {23, 0x25}, {24, 0x12}, {25, 0x02}, {26, 0x04}, {27, 0x0c}, {28, 0x22}});
    // Order matters in the nested calls: scrambling covers bytes 21 to 28, then 24 and 25 are set
    // to fixed values in one image, and the compatibility bit comes last because it depends on
    // byte 26.
    page.images = {
        {"slave", with(base, {{10, 0}})},
        {"master", master},
        {"master, bytes no control shows", withCompatibilityBit(with(scrambled(master, 21, 28, 868), {{24, 0x0A}, {25, 0x02}}), 10, 26)},
        {"master, scrambled", withCompatibilityBit(scrambled(master, 21, 28, 8681), 10, 26)},
        {"mode 2", with(held, {{10, 2}}), true},
        {"mode 3", with(held, {{10, 3}}), true},
    };
    page.images << radioImages("master", master, 10, 26, 24);
    // Takes slave and master by their position at the head of the list. The array keeps both alive
    // while sweep() uses their addresses.
    const Image befores[] = {page.images.at(0), page.images.at(1)};
    sweep(page, {&befores[0], &befores[1]});
}

QTEST_MAIN(TestOldSweepZenta)
#include "tst_oldsweepzenta.moc"
