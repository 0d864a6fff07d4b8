/*
 * Describes three pages to the sweep: a serial bridge, a repeater and a serial-to-LoRaWAN device.
 * For the first and the last a builder function returns the page together with the images to read
 * before a mode without a tab, and sweepSteps() passes both on for one half of the steps. Each
 * slot builds its description anew, so the two halves of a page share no state and can run alone.
 * The repeater has no such modes and is swept in one go.
 */
#include <QtTest>

#include "OldSweepKit.h"
#include "legacy/OldSeroPage.h"

using namespace OldSweep;

// The sweep over the old serial bridge, repeater and serial-to-LoRaWAN pages.
class TestOldSweepSerial : public QObject
{
    Q_OBJECT
private slots:
    void sero();
    void seroAfterExchange();
    void hopr();
    void seroLw();
    void seroLwAfterExchange();
};

namespace {

// The firmware information of the serial bridge: Sigfox id 0x12345678 and a version text.
QByteArray seroInformation(const char *version)
{
    QByteArray out = with(blank(5), {{2, 0x78}, {3, 0x56}, {4, 0x34}, {5, 0x12}});
    // The span replaced is as long as the text, so the answer keeps its length; "2.5" fills bytes
    // 7 to 9.
    out.replace(7, int(qstrlen(version)), version);
    return out;
}

// The frames of a Modbus master at `first`: frame f's device, first register (two
// bytes) and count; `checkBox` and the spin boxes by their base names.
QList<Field> frameFields(int first, const QString &suffix)
{
    QList<Field> out;
    for (int f = 1; f <= 6; ++f) {
        // Four bytes a frame: with `first` at 8, frame 3 has its device at 16, its register at 17
        // and 18 and its count at 19.
        const int at = first + 4 * (f - 1);
        QList<Bits> chain;
        // Runs from this frame's own bytes to the end of the block: all 24 bytes for frame 1, the
        // last four for frame 6.
        for (int later = at; later < first + 24; ++later)
            chain << Bits{later};
        out << Field{QStringLiteral("checkBox_Frame%1_Master%2").arg(f).arg(suffix), chain,
                     "unchecking a frame puts it and every later frame out of use"}
            << Field{QStringLiteral("spinBox_Device%1_Master%2").arg(f).arg(suffix), {{at}}}
            << Field{QStringLiteral("spinBox_Register%1_Master%2").arg(f).arg(suffix), {{at + 1}, {at + 2}}}
            << Field{QStringLiteral("spinBox_Length%1_Master%2").arg(f).arg(suffix), {{at + 3}}};
    }
    return out;
}

// The serial bridge's page and the images read before a mode no tab shows.
struct SeroSweep
{
    Page page;
    QList<Image> befores;
};

// Byte 2 holds the mode and decides what the other bytes mean: byte 3 is the slave's modem
// address, the bridge's Sigfox or local choice, or the master's RS232 or RS485. That is why
// controls of different tabs name the same byte.
SeroSweep seroSweep()
{
    Page page{"ORQ_SERO_r00", 0x2B1, 5, "page_ORQ_SERO_r00", "pushButton_Configurer_ORQ_SERO_r00",
              "label_Resultat_configurer_ORQ_SERO_r00", commandBytes()};
    page.modeTabs = "tabWidget_ORQ_SERO_r00";
    // The values do not follow the tab order: master is 2, slave 0 and bridge 1. The LoRaWAN page
    // below reuses these tab names with other values.
    page.modes = {{"tab", {{2}}, 2}, {"tab_ModbusSlave_ORQ_SERO_r00", {{2}}, 0}, {"tab_Bridge_Slave_ORQ_SERO_r00", {{2}}, 1}};
    // The firmware information comes with the first tick of its timer.
    page.settle = [](MainWindowOld *window) { window->findChild<OldSeroPage *>()->readInformation(); };
    // Some controls move bytes beyond their own; those are listed too, with a sentence that gives
    // the rule behind them.
    page.fields = {
        {"spinBox_addressModem_Slave_ORQ_SERO_r00", {{3}}},
        {"radioButton_RS232_Slave_ORQ_SERO_r00", {{4}}},
        {"radioButton_RS485_Slave_ORQ_SERO_r00", {{4}}},
        {"comboBox_baudrate_Slave_ORQ_SERO_r00", {{5}}},
        {"wdradio_Slave_ORQ_SERO_r00", {{6}, {7}, {8}}},
        {"radioButton_modeSigfox_Bridge_ORQ_SERO_r00", {{3}}},
        {"radioButton_modeLocal_Bridge_ORQ_SERO_r00", {{3}}},
        {"radioButton_modeLocal_Bridge_Advancd_ORQ_SERO_r00", {{3}}},
        {"radioButton_RS232_Bridge_ORQ_SERO_r00", {{4}, {14}, {15}, {16}}, "RS485 fixes the serial format"},
        {"radioButton_RS485_Bridge_ORQ_SERO_r00", {{4}, {14}, {15}, {16}}, "RS485 fixes the serial format"},
        {"comboBox_baudrate_Bridge_ORQ_SERO_r00", {{5}}},
        {"wdradio_Bridge_ORQ_SERO_r00", {{6}, {7}, {8}, {11}, {12}}},
        {"radioButton_mod_low_power_disable_Bridge_ORQ_SERO_r00", {{13}}},
        {"radioButton_mod_low_power_master_Bridge_ORQ_SERO_r00", {{13}, {6}, {7}, {8}, {11}, {12}},
         "energy saving leaves the radio's compatibility mode"},
        {"radioButton_mod_low_power_slave_Bridge_ORQ_SERO_r00", {{13}, {6}, {7}, {8}, {11}, {12}},
         "energy saving leaves the radio's compatibility mode"},
        {"comboBox_databit_Bridge_ORQ_SERO_r00", {{14}, {15}}, "seven data bits always come with a parity bit"},
        {"comboBox_parity_Bridge_ORQ_SERO_r00", {{15}}},
        {"comboBox_stopbit_Bridge_ORQ_SERO_r00", {{16}}},
        {"radioButton_RS232_Master_ORQ_SERO_r00", {{3}}},
        {"radioButton_RS485_Master_ORQ_SERO_r00", {{3}}},
        {"comboBox_baudrate_Master_ORQ_SERO_r00", {{4}}},
        {"comboBox_Heur_Master_ORQ_SERO_r00", {{5}}},
        {"comboBox_Min_Master_ORQ_SERO_r00", {{6}}},
        {"doubleSpinBox_Timeout_Master_ORQ_SERO_r00", {{7}}},
        {"comboBox_codeFunction_Master_ORQ_SERO_r00", {{32}}},
    };
    page.fields << frameFields(8, QStringLiteral("_ORQ_SERO_r00"));
    // What each mode writes beyond its controls once the user picked it.
    for (int at = 9; at <= 40; ++at) {
        // Each mode clears the bytes it has no control for. The slave's controls end at byte 8,
        // the bridge's cover 3 to 8 and 11 to 16, and the master's reach 32. Byte 12 is left out
        // for the slave because it gets 255 below.
        if (at != 12)
            page.roles << ModeTab{"tab_ModbusSlave_ORQ_SERO_r00", {{at}}, 0};
        if (at == 9 || at == 10 || at >= 17)
            page.roles << ModeTab{"tab_Bridge_Slave_ORQ_SERO_r00", {{at}}, 0};
        if (at >= 33)
            page.roles << ModeTab{"tab", {{at}}, 0};
    }
    page.roles << ModeTab{"tab_ModbusSlave_ORQ_SERO_r00", {{12}}, 255};
    // Version 2.5 lies above 2.4, so the RS485 rule on data bits applies to the images that carry
    // it.
    const QByteArray information = seroInformation("2.5");
    const QByteArray slave = with(blank(5), {{2, 0}, {3, 17}, {4, 1}, {5, 4}, {6, 3}, {7, 0x02}, {8, 0x0A}, {12, 255}});
    const QByteArray bridge = with(blank(5), {{2, 1}, {3, 1}, {4, 0}, {5, 4}, {6, 3}, {7, 0x02}, {8, 0x0A}, {11, 17},
                                              {12, 34}, {13, 0}, {14, 7}, {15, 1}, {16, 1}});
    const QByteArray master = with(blank(5), {{2, 2}, {3, 1}, {4, 4}, {5, 1}, {6, 30}, {7, 20}, {8, 1}, {9, 0x10},
                                              {11, 2}, {12, 3}, {13, 0x20}, {15, 4}, {16, 4}, {17, 0x30}, {19, 1}, {32, 3}});
    const QByteArray held = with(master, {{3, 0x1e}, {4, 0x05}, {5, 0x25}, {6, 0x12}, {7, 0x02}, {8, 0x04}});
    // As the labels tell, byte 14 is 7 for seven data bits and 0 for eight, and byte 15 is 1 for
    // odd parity. Slave, bridge and master have to stay the first three, since the return below
    // takes them by position as the images read beforehand.
    page.images = {
        {"slave", slave},
        {"bridge RS232, 7 bits odd", bridge},
        {"master", master},
        {"bridge RS485, 8 bits odd, energy saving", with(bridge, {{4, 1}, {13, 1}, {14, 0}, {15, 1}, {16, 1}})},
        {"mode 3", with(held, {{2, 3}}), true},
        {"mode 255", with(held, {{2, 255}}), true},
    };
    // One call for each mode, with a range that ends at that mode's last byte. The bridge's range,
    // 3 to 16, runs over bytes 9 and 10, which are then set back to 0.
    page.images << scrambledImages("slave, scrambled", slave, 3, 8, 2, 0, 0, {0}, 2, 0x2B1);
    for (Image image : scrambledImages("bridge, scrambled", bridge, 3, 16, 2, 0, 0, {1}, 2, 0x2B2))
        page.images << Image{image.label, with(image.bytes, {{9, 0}, {10, 0}})}; // not used in this mode
    page.images << scrambledImages("master, scrambled", master, 3, 32, 2, 0, 0, {2}, 2, 0x2B3);
    page.images << radioImages("slave", slave, -1, 6, 7, true) << radioImages("bridge", bridge, -1, 6, 7, true);
    // Reaches only the images added so far; the two added after it bring their own firmware
    // information, one of them an older version.
    for (Image &image : page.images)
        image.measurement = information;
    // RS485 from firmware 2.4 on: 8 data bits, the parity the device has.
    Image sevenBits{"bridge RS485, 7 bits even", with(bridge, {{4, 1}, {15, 3}}), false, QByteArray(), information};
    // Names byte 14 alone: the image holds 7 there and the page writes eight bits instead. Byte
    // 15, even parity as 3, gets no such exception.
    sevenBits.forced = {{14, 14, "RS485 from firmware 2.4 on takes 8 data bits only"}};
    page.images << sevenBits;
    // Before firmware 1.9 a bridge runs 8 data bits, no parity, 1 stop bit.
    page.images << Image{"bridge, firmware 1.5", with(bridge, {{14, 0}, {15, 0}, {16, 1}}), false, QByteArray(),
                         seroInformation("1.5")};
    page.defaultButton = "pushButton_DefaultConfiguration_ORQ_SERO_r00";
    // Built on `slave`, with modem address 1 for 17 and baud rate entry 2 for 4. Changing `slave`
    // therefore changes the expected defaults as well.
    page.defaults = with(slave, {{3, 1}, {5, 2}});
    return {page, {page.images.at(0), page.images.at(1), page.images.at(2)}};
}

// Unlike on the serial bridge, a byte here means the same in each mode. One `master` image can
// therefore serve for the slave and both bridge variants with little more than byte 2 changed, and
// no list of cleared bytes is needed.
SeroSweep seroLwSweep()
{
    Page page{"ORQ_SEROLW_r00", 0x354, 6, "page_ORQ_SEROLW_r00", "pushButton_Configurer", "label_Resultat_configurer",
              commandBytes()};
    page.modeTabs = "tabWidget";
    page.modes = {{"tab", {{2}}, 0}, {"tab_ModbusSlave_ORQ_SERO_r00", {{2}}, 1}, {"tab_Bridge_Slave_ORQ_SERO_r00", {{2}}, 2}};
    page.fields = {
        {"radioButton_RS485", {{3}, {5}, {6}, {7}}, "RS485 fixes the serial format"},
        {"radioButton_RS232", {{3}, {5}, {6}, {7}}, "RS485 fixes the serial format"},
        {"comboBox_baudrate", {{4}}},
        {"comboBox_databit", {{5}}},
        {"comboBox_parity", {{6}}},
        {"comboBox_stopbit", {{7}}},
        {"spinBox_addressModemSlave", {{8}}},
        {"comboBox_Heur_Master", {{9}}},
        {"comboBox_Min_Master", {{10}}},
        {"doubleSpinBox_Timeout_Master", {{11}}},
        {"checkBox_otaa", {{36}}},
        {"comboBox_codeFunction", {{37}}},
        {"comboBox_BridgeMode", {{38}}},
        {"comboBox_SF", {{39}}},
        {"comboBox_CR", {{40}}},
        {"spinBox_Channel", {{41}}},
        {"spinBox_Modem", {{42}}},
        {"spinBox_Remote", {{43}}},
    };
    page.fields << frameFields(12, QString());
    // Two frames are filled in: device 1 with count 2 at bytes 12 to 15, and device 3 with count 4
    // at 16 to 19.
    const QByteArray master = with(blank(6), {{2, 0}, {3, 1}, {4, 3}, {5, 1}, {6, 2}, {7, 0}, {8, 17}, {9, 1}, {10, 30},
                                              {11, 20}, {12, 1}, {13, 0x10}, {15, 2}, {16, 3}, {17, 0x20}, {19, 4},
                                              {36, 1}, {37, 1}, {39, 9}, {40, 2}, {41, 12}, {42, 3}, {43, 4}});
    const QByteArray held = with(master, {{3, 0x05}, {4, 0x25}, {5, 0x12}, {8, 0x04}});
    page.images = {
        {"master", master},
        {"slave", with(master, {{2, 1}})},
        {"bridge, LoRaWAN", with(master, {{2, 2}})},
        {"bridge, local LoRa", with(master, {{2, 2}, {38, 1}})},
        {"mode 3", with(held, {{2, 3}}), true},
        {"mode 255", with(held, {{2, 255}}), true},
    };
    // The layout does not depend on the mode, so the three calls cover the same bytes, 3 to 43,
    // and differ in the mode they hold.
    page.images << scrambledImages("scrambled", master, 3, 43, 2, 0, 0, {0}, 1, 0x354);
    page.images << scrambledImages("scrambled", with(master, {{2, 1}}), 3, 43, 2, 0, 0, {1}, 1, 0x355);
    page.images << scrambledImages("scrambled", with(master, {{2, 2}}), 3, 43, 2, 0, 0, {2}, 1, 0x356);
    page.defaultButton = "pushButton_DefaultConfiguration";
    // The defaults are those of slave mode, value 1, but rest on `master`: its other bytes, the
    // frames included, are expected unchanged.
    page.defaults = with(master, {{2, 1}, {8, 1}, {41, 0}});
    return {page, {page.images.at(0), page.images.at(1), page.images.at(2)}};
}

// The steps after one read and those after an earlier exchange run apart: each
// half of a page's sweep is a CTest entry of its own.
void sweepSteps(const SeroSweep &s, Steps steps)
{
    // The pointers lead into the caller's SeroSweep, which lives until this call returns. The loop
    // has to go by reference: the address of a copy would dangle after each turn.
    QList<const Image *> befores;
    for (const Image &image : s.befores)
        befores << &image;
    sweep(s.page, befores, true, steps);
}

} // namespace

void TestOldSweepSerial::sero()
{
    sweepSteps(seroSweep(), Steps::AfterRead);
}

void TestOldSweepSerial::seroAfterExchange()
{
    sweepSteps(seroSweep(), Steps::AfterExchange);
}

void TestOldSweepSerial::hopr()
{
    Page page{"ORQ_HOPR_r00", 0x302, 5, "page_ORQ_HOPR_r00", "pushButton_Configurer_ORQ_HOPR_r00",
              "label_Resultat_configurer_ORQ_HOPR_r00", commandBytes()};
    // No tabs here: two group boxes choose the mode in byte 7, and picking one also rewrites the
    // radio in bytes 2 to 4.
    page.fields = {
        {"widget_radioParameter", {{2}, {3}, {4}}},
        {"spinBox_adressModem", {{5}}},
        {"spinBox_maxFrame", {{6}}},
        {"groupBox_868", {{7}, {2}, {3}, {4}}, "each mode brings its radio: SF8 rate 2 on channel 29, 868 rate 1 on 522"},
        {"groupBox_sf8", {{7}, {2}, {3}, {4}}, "each mode brings its radio: SF8 rate 2 on channel 29, 868 rate 1 on 522"},
    };
    for (int k = 1; k <= 6; ++k) {
        // Six ids of four bytes fill bytes 8 to 31; spinBox_id32, for example, is byte 8 + 8 + 2 =
        // 18.
        for (int j = 0; j < 4; ++j)
            page.fields << Field{QStringLiteral("spinBox_id%1%2").arg(k).arg(j), {{8 + 4 * (k - 1) + j}}};
    }
    QByteArray image868 = with(blank(5), {{2, 3}, {3, 0x02}, {4, 0x0A}, {5, 17}, {6, 40}, {7, 0}});
    // Gives the 24 id bytes different values, so two boxes swapped by the page would show: id 3,
    // byte 2 gets 48 + 2 + 1 = 51.
    for (int k = 1; k <= 6; ++k) {
        for (int j = 0; j < 4; ++j)
            image868[8 + 4 * (k - 1) + j] = char(k * 16 + j + 1);
    }
    page.images = {{"868", image868}, {"SF8", with(image868, {{7, 1}})}};
    // Scrambling starts at byte 5 and leaves the radio in bytes 2 to 4 to radioImages() below.
    page.images << scrambledImages("scrambled", image868, 5, 31, 7, 0, 0, {0}, 2, 0x302);
    // The repeater has the four reduced rates.
    page.images << radioImages("868", image868, -1, 2, 3, true);
    page.defaultButton = "pushButton_DefaultConfiguration_ORQ_HOPR_r00";
    page.defaults = with(image868, {{5, 1}, {6, 144}});
    sweep(page, {});
}

void TestOldSweepSerial::seroLw()
{
    sweepSteps(seroLwSweep(), Steps::AfterRead);
}

void TestOldSweepSerial::seroLwAfterExchange()
{
    sweepSteps(seroLwSweep(), Steps::AfterExchange);
}

QTEST_MAIN(TestOldSweepSerial)
#include "tst_oldsweepserial.moc"
