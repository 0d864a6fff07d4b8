/*
 * Describes four temperature pages for the sweep: the names of their widgets, the configuration
 * bytes each control may change and the images to read. Three descriptions are rows of one data
 * table and reach sweep() through pyra(). The fourth has a function of its own because some of its
 * images hold a mode no tab shows, and sweep() then also gets images to read before them. Byte 10
 * holds the flags in all four; a byte index with a mask stands for a part of that byte.
 */
#include <QtTest>

#include "OldSweepKit.h"

using namespace OldSweep;

// The sweep over the old temperature pages.
class TestOldSweepPyra : public QObject
{
    Q_OBJECT
private slots:
    void pyra_data();
    void pyra();
    void pyra868();
};


// A Page travels through the data table by way of Qt's metatypes, so it is declared here, at
// global scope and under its full name, before addColumn<Page>() needs it.
Q_DECLARE_METATYPE(OldSweep::Page)

void TestOldSweepPyra::pyra_data()
{
    QTest::addColumn<Page>("page");
    {
        Page page{"PYRA", 0x244, 3, "page_ORQ_PYRA", "pushButton_Configurer_PYRA", "label_Resultat_configurer_PYRA",
                  commandAndClock()};
        // Bytes 10 and 15 are named again for onGrid(), sendTimeFlags and firstSendMinute below;
        // if the block moves, all of them change together.
        page.fields = sendTimeBlock(QStringLiteral("_PYRA"), 10, 15);
        // The two radio buttons share bit 0x80, being two sides of one choice. A threshold takes
        // two bytes, low byte first, at 128 counts a degree: 10 °C is 1280 or 0x0500, so byte 11
        // is 0x00 and byte 12 is 0x05; 30 °C is 3840 or 0x0F00.
        page.fields << Field{"horizontalSlider_Type_releve_PYRA", {{10, 0x08}}}
                    << Field{"radioButton_Tous_les_5_jours_PYRA", {{10, 0x80}}}
                    << Field{"radioButton_Tous_les_jours_PYRA", {{10, 0x80}}}
                    << Field{"doubleSpinBox_Seuil_bas_PYRA", {{11}, {12}}}
                    << Field{"doubleSpinBox_Seuil_haut_PYRA", {{13}, {14}}}
                    << Field{"doubleSpinBox_Offset_PYRA", {{23}}};
        // 10 to 30 °C, send times 08:00, 12:30, 18:10 on, 2 h 30, +0.5 °C.
        const QByteArray valid = with(blank(3), {{10, 0x71}, {11, 0x00}, {12, 0x05}, {13, 0x00}, {14, 0x0F}, {15, 0x00},
                                                 {16, 0x08}, {17, 0x30}, {18, 0x12}, {19, 0x10}, {20, 0x18}, {21, 30},
                                                 {22, 2}, {23, 16}});
        page.images = {{"threshold", valid}, {"periodic", with(valid, {{10, 0x8A}})}};
        page.images << scrambledImages("scrambled", valid, 11, 23, 10, 0xFB, 0x08, {0, 0x08}, 2, 30);
        // Takes the whole list, so it has to come after the last image is added.
        page.images = onGrid(page.images, 10, 15);
        page.sendTimeFlags = 10;
        page.firstSendMinute = 15;
        QTest::newRow("PYRA") << page;
    }
    {
        Page page{"PYRA_r20", 0x314, 3, "page_ORQ_PYRA_r20", "pushButton_Configurer_PYRA_r20",
                  "label_Resultat_configurer_PYRA_r20", commandAndClock()};
        page.modeTabs = "toolBox_Type_releve_PYRA_r20";
        // Two tool box pages stand where the page above has a slider: the bit is still 0x08, and
        // its value tells which page belongs to an image.
        page.modes = {{"page_depassement_seuil_PYRA_r20", {{10, 0x08}}, 0}, {"page_periodique_PYRA_r20", {{10, 0x08}}, 0x08}};
        page.fields = sendTimeBlock(QStringLiteral("_PYRA_r20"), 10, 15);
        page.fields << Field{"radioButton_Tous_les_5_jours_PYRA_r20", {{10, 0x80}}}
                    << Field{"radioButton_Tous_les_jours_PYRA_r20", {{10, 0x80}}}
                    << Field{"doubleSpinBox_Seuil_bas_PYRA_r20", {{11}, {12}}}
                    << Field{"doubleSpinBox_Seuil_haut_PYRA_r20", {{13}, {14}}}
                    << Field{"doubleSpinBox_Offset_PYRA_r20", {{23}}};
        const QByteArray valid = with(blank(3), {{10, 0xF2}, {11, 0x00}, {12, 0x05}, {13, 0x00}, {14, 0x0F}, {15, 0x00},
                                                 {16, 0x08}, {17, 0x30}, {18, 0x12}, {19, 0x10}, {20, 0x18}, {21, 30},
                                                 {22, 2}, {23, 4}});
        page.images = {{"threshold", valid}, {"periodic", with(valid, {{10, 0x09}})}};
        page.images << scrambledImages("scrambled", valid, 11, 23, 10, 0xFB, 0x08, {0, 0x08}, 2, 40);
        page.images = onGrid(page.images, 10, 15);
        page.sendTimeFlags = 10;
        page.firstSendMinute = 15;
        QTest::newRow("PYRA_r20") << page;
    }
    {
        Page page{"PYRA2D_r10", 0x324, 5, "page_ORQ_PYRA2D_r10", "pushButton_Configurer_PYRA2D_r10",
                  "label_Resultat_configurer_PYRA2D_r10", commandAndClock()};
        page.modeTabs = "toolBox_Type_releve_PYRA2D_r10";
        page.modes = {{"page_depassement_seuil_PYRA2D_r10", {{10, 0x08}}, 0},
                      {"page_periodique_PYRA2D_r10", {{10, 0x08}}, 0x08}};
        // Two sensors with a threshold pair each fill bytes 11 to 18, so the send times start at
        // 19 and the statement period lands on 25 and 26.
        page.fields = sendTimeBlock(QStringLiteral("_PYRA2D_r10"), 10, 19);
        page.fields << Field{"radioButton_Tous_les_5_jours_PYRA2D_r10", {{10, 0x80}}}
                    << Field{"radioButton_Tous_les_jours_PYRA2D_r10", {{10, 0x80}}}
                    << Field{"doubleSpinBox_Seuil_bas_S1_PYRA2D_r10", {{11}, {12}}}
                    << Field{"doubleSpinBox_Seuil_haut_S1_PYRA2D_r10", {{13}, {14}}}
                    << Field{"doubleSpinBox_Seuil_bas_S2_PYRA2D_r10", {{15}, {16}}}
                    << Field{"doubleSpinBox_Seuil_haut_S2_PYRA2D_r10", {{17}, {18}}}
                    << Field{"doubleSpinBox_Offset_S1_PYRA2D_r10", {{27}}}
                    << Field{"doubleSpinBox_Offset_S2_PYRA2D_r10", {{28}}}
                    << Field{"comboBox_lorawan_joinMode_PYRA2D_r10", {{29, 0x80}}};
        // The statement period is whole hours or minutes under an hour: one combo sets the other.
        for (Field &field : page.fields) {
            if (field.control.contains(QLatin1String("_releve_PYRA2D"))) {
                field.bits = {{25}, {26}};
                field.rule = "a statement period is whole hours, or minutes under an hour";
            }
        }
        // Low byte first, S1 runs from 0x00A0 to 0x01E0 and S2 from 0xFF60, which is -160 as a
        // signed number, to 0x0140. The second offset, 0xFD, is -3 in the same way.
        const QByteArray valid = with(blank(5), {{10, 0x71}, {11, 0xA0}, {12, 0x00}, {13, 0xE0}, {14, 0x01}, {15, 0x60},
                                                 {16, 0xFF}, {17, 0x40}, {18, 0x01}, {19, 0x00}, {20, 0x08}, {21, 0x30},
                                                 {22, 0x12}, {23, 0x10}, {24, 0x18}, {25, 0}, {26, 2}, {27, 3},
                                                 {28, 0xFD}, {29, 0x40}});
        page.images = {{"threshold, OTAA", valid},
                       {"periodic, ABP", with(valid, {{10, 0x88}, {29, 0xC0}})},
                       {"low thresholds in both modes", with(valid, {{10, 0x09}, {29, 0x02}})}};
        for (Image image : scrambledImages("scrambled", valid, 11, 29, 10, 0xFB, 0x08, {0, 0x08}, 2, 50)) {
            // A statement period the device takes: whole hours, or minutes under an hour.
            const int pick = quint8(image.bytes.at(25)) % 28;
            image.bytes[25] = char(pick < 25 ? 0 : 10 * (pick - 24));
            image.bytes[26] = char(pick < 25 ? pick : 0);
            page.images << image;
        }
        page.images << Image{"periodic, 0 h 30", with(valid, {{10, 0x08}, {25, 30}, {26, 0}})};
        page.images = onGrid(page.images, 10, 19);
        page.sendTimeFlags = 10;
        page.firstSendMinute = 19;
        QTest::newRow("PYRA2D_r10") << page;
    }
}

void TestOldSweepPyra::pyra()
{
    QFETCH(Page, page);
    sweep(page, {});
}

void TestOldSweepPyra::pyra868()
{
    Page page{"PYRA_868", 0x2AE, 4, "page_ORQ_PYRA_868", "pushButton_Configurer_PYRA_868",
              "label_Resultat_configurer_PYRA_868", commandAndClock()};
    page.modeTabs = "tabWidget_PYRA_868";
    page.modes = {{"tab_SlavePYRA_868", {{10, 0x03}}, 0}, {"tab_MasterPYRA_868", {{10, 0x03}}, 1}};
    // The slave tab has no control listed. The master's radio widget owns bit 0x20 of byte 10
    // besides its own three bytes, right beside the mode bits 0x03.
    page.fields = {
        {"comboBox_minutes_releve_Master_PYRA_868", {{21}}},
        {"comboBox_heures_releve_Master_PYRA_868", {{22}}},
        {"doubleSpinBox_Offset_Master_PYRA_868", {{23}}},
        {"widget_radioParameter_Master_PYRA_868", {{24}, {25}, {26}, {10, 0x20}}},
        {"spinBox_adressRemote_Master_PYRA_868", {{27}}},
        {"spinBox_adressModem_Master_PYRA_868", {{28}}},
    };
    const QByteArray base = blank(4);
    const QByteArray master = with(base, {{10, 1}, {21, 30}, {22, 2}, {23, 4}, {24, 0x0B}, {25, 0x02}, {26, 3}, {27, 12}, {28, 34}});
    const QByteArray held = with(base, {{21, 0x1e}, {22, 0x05}, {23, 0x25}, {24, 0x12}, {25, 0x02}, {26, 0x04}, {27, 0x0c}, {28, 0x22}});
    // The compatibility bit goes in last: it is worked out with byte 26, which lies inside the
    // scrambled range 21 to 28.
    page.images = {
        {"slave", with(base, {{10, 0}})},
        {"master", master},
        {"master, scrambled", withCompatibilityBit(scrambled(master, 21, 28, 8682), 10, 26)},
        {"mode 2", with(held, {{10, 2}}), true},
        {"mode 3", with(held, {{10, 3}}), true},
    };
    page.images << radioImages("master", master, 10, 26, 24);
    // Relies on slave and master being the first two images. As named locals the copies outlive
    // the sweep() call that gets their addresses.
    const Image befores[] = {page.images.at(0), page.images.at(1)};
    sweep(page, {&befores[0], &befores[1]});
}

QTEST_MAIN(TestOldSweepPyra)
#include "tst_oldsweeppyra.moc"
