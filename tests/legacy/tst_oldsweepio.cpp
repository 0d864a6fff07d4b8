/*
 * Describes two old radio pages as data and hands them to sweep, which does the checking. io_data
 * builds one Page row per model: which bits of the configuration belong to which widget, what the
 * role tabs write, and the device images to start from. Both tests run on the same rows and differ
 * only in the Steps value they pass. The images are built in order, since the rate variants added
 * last take the first four as their bases.
 */
#include <QtTest>

#include "OldSweepKit.h"

using namespace OldSweep;

// The sweep over the old digital input/output pages, 868 MHz and LoRa.
class TestOldSweepIo : public QObject
{
    Q_OBJECT
private slots:
    void io_data();
    void io();
    // Qt Test finds rows by the test's name plus _data, so forwarding to io_data gives the second
    // test the same rows.
    void ioAfterExchange_data() { io_data(); }
    void ioAfterExchange();
};

// Lets addColumn and QFETCH carry a Page; the macro has to stand at global scope, so the type is
// named in full.
Q_DECLARE_METATYPE(OldSweep::Page)

void TestOldSweepIo::io_data()
{
    QTest::addColumn<Page>("page");
    struct Model
    {
        const char *model;
        quint16 productId;
        const char *stackPage;
        // Ends the widget names that c and name build; tab names take tabSuffix instead.
        const char *suffix;
        // Follows the role in a tab's name: an empty one gives tab_ModbusSlave, "_2" gives
        // tab_ModbusSlave_2.
        const char *tabSuffix;
        // The LoRa panel has no compatibility mode, so no mode bit follows its rate.
        bool compatibility;
    };
    const Model models[] = {
        {"PULSX_PS_r20", 0x390, "page_PULSX_PS_r20", "_PULSX_PS_r20", "", true},
        {"ORQ_PULSIO_LoRa", 0x344, "page_ORQ_PULSIO_LoRa", "_ORQ_PULSIO_LoRa", "_2", false},
    };
    for (const Model &m : models) {
        const QString suffix = QLatin1String(m.suffix);
        // Owns the characters behind the raw pointers that c returns. It is static and only grows
        // because the rows are used after this function has returned; a growing list moves its
        // QByteArray objects but not their character data.
        static QList<QByteArray> names;
        auto c = [&](const char *text) {
            names << QByteArray(text) + m.suffix;
            return names.last().constData();
        };
        // The 3 is the report count and has to agree with the blank(3) the images are made from.
        Page page{m.model, m.productId, 3, m.stackPage, c("pushButton_Configurer"), c("label_Resultat_configurer"),
                  commandAndClock()};
        page.modeTabs = c("tabWidget");
        const QString tab = QLatin1String("tab_%1") + QLatin1String(m.tabSuffix);
        // The Mirror tab writes 2 or 3, which its operating-mode combo tells.
        page.modes = {{tab.arg("ModbusSlave"), {{10, 0x03}}, 0},
                      {tab.arg("ModbusMaster"), {{10, 0x03}}, 1},
                      {tab.arg("Mirror"), {{10, 0x02}}, 2}};
        auto name = [&](const char *base) { return QLatin1String(base) + suffix; };
        // A slave sends its inputs as 0xDD, a mirror as 0; neither a meter-reading period,
        // nor a slave its remote address.
        page.roles = {{tab.arg("ModbusSlave"), {{11}}, 0xDD}, {tab.arg("ModbusSlave"), {{12}}, 0},
                      {tab.arg("ModbusSlave"), {{13}}, 0},    {tab.arg("ModbusSlave"), {{17}}, 0},
                      {tab.arg("Mirror"), {{11}}, 0},         {tab.arg("Mirror"), {{12}}, 0},
                      {tab.arg("Mirror"), {{13}}, 0},         {tab.arg("Mirror"), {{10, 0x20}}, 0}};
        // Bit 5 of the mode byte belongs to the radio widget only where the model has a
        // compatibility mode.
        const QList<Bits> radio = m.compatibility ? QList<Bits>{{14}, {15}, {16}, {10, 0x20}} : QList<Bits>{{14}, {15}, {16}};
        // Widgets on the same mask show the same bits: the counter and digital-input buttons of
        // input 1 share 0x02. The mirror's radio widget leaves out bit 5 on both models, as its
        // role sends that bit as 0.
        page.fields = {
            {name("groupBox_Entree1_Master"), {{11, 0x01}}},
            {name("radioButton_Compteur1_Master"), {{11, 0x02}}},
            {name("radioButton_Entree_numerique1_Master"), {{11, 0x02}}},
            {name("pushButton_Front_entree_numerique1_Master"), {{11, 0x0C}}},
            {name("groupBox_Entree2_Master"), {{11, 0x10}}},
            {name("radioButton_Compteur2_Master"), {{11, 0x20}}},
            {name("radioButton_Entree_numerique2_Master"), {{11, 0x20}}},
            {name("pushButton_Front_entree_numerique2_Master"), {{11, 0xC0}}},
            {name("comboBox_minutes_releve_compteur_Master"), {{12}}},
            {name("comboBox_heures_releve_compteur_Master"), {{13}}},
            {name("widget_radioParameter_Slave"), radio},
            {name("widget_radioParameter_Master"), radio},
            {name("widget_radioParameter_Mirror"), {{14}, {15}, {16}}},
            {name("spinBox_adressRemote_Master"), {{17}}},
            {name("spinBox_adressRemote_Mirror"), {{17}}},
            {name("spinBox_adressModem_Slave"), {{18}}},
            {name("spinBox_adressModem_Master"), {{18}}},
            {name("spinBox_adressModem_Mirror"), {{18}}},
            {name("spinBox_TimeOut_Slave"), {{19}}},
            {name("spinBox_TimeOut_Master"), {{19}}},
            {name("spinBox_TimeOut_Mirror"), {{19}}},
            {name("comboBox_operatingMode_Mirror"), {{10, 0x01}, {17}, {18}},
             "the mirror role decides which address is in use; the one it brings into view goes out as shown"},
        };
        // 868 MHz: code 3 on channel 522; LoRa: rate index 3 on channel 5.
        const int code = m.compatibility ? 3 : 3;
        // Goes out low byte first in bytes 14 and 15: 522 is 0x20A, so 0x0A and 0x02.
        const int channel = m.compatibility ? 522 : 5;
        // 0x5D has both inputs in use (0x01, 0x10), 0x02 and 0x20 clear, and edge fields of 3 for
        // input 1 and 1 for input 2.
        const QByteArray master = with(blank(3), {{10, 1}, {11, 0x5D}, {12, 30}, {13, 2}, {14, channel & 0xFF},
                                                  {15, channel >> 8}, {16, code}, {17, 12}, {18, 34}, {19, 5}});
        // Bytes 11, 12, 13 and 17 already hold what page.roles says a slave sends.
        const QByteArray slave = with(master, {{10, 0}, {11, 0xDD}, {12, 0}, {13, 0}, {17, 0}});
        const QByteArray mirror = with(master, {{10, 2}, {11, 0}, {12, 0}, {13, 0}});
        // The order is relied on: the loop over mode takes these by index 0 to 3 and names them
        // from labels, which lists them in the same order.
        page.images = {{"slave", slave}, {"master", master}, {"slave mirror", mirror}, {"master mirror", with(mirror, {{10, 3}})}};
        for (Image image : scrambledImages("master, scrambled", master, 11, 19, 10, 0x03, 0x03, {1}, 2, m.productId)) {
            // Done after the scrambling, which can change the rate in byte 16 that the bit goes
            // with.
            if (m.compatibility)
                image.bytes = withCompatibilityBit(image.bytes, 10, 16);
            page.images << image;
        }
        // Here the device holds 30, 2 and 12 in bytes that the slave role sends as 0, so what is
        // read and what is written differ.
        page.images << Image{"slave, held bytes", with(slave, {{12, 0x1e}, {13, 0x02}, {17, 12}})};
        // Mode-byte bits no control shows (bit 5 on 868 MHz is the compatibility rate's).
        const int unknown = m.compatibility ? 0xDC : 0xFC;
        // 0xDC spares the two role bits and bit 5, 0xFC the role bits only, so these stay a slave,
        // a master (0x41 is role 1 plus bit 6) and a master mirror (3 put back in).
        page.images << Image{"slave, unknown mode bits", with(slave, {{10, unknown}})}
                    << Image{"master, unknown mode bits", with(master, {{10, 0x41}})}
                    << Image{"master mirror, unknown mode bits", with(mirror, {{10, unknown | 3}})};
        const char *labels[] = {"slave", "master", "slave mirror", "master mirror"};
        for (int mode = 0; mode < 4; ++mode) {
            // A copy rather than a reference: the loop appends to page.images, which can move its
            // elements.
            const QByteArray base = page.images.at(mode).bytes;
            // The mirror link runs only at the middle rates: a mirror holds no other.
            if (m.compatibility) {
                // Mirrors pass -1 in place of mode byte 10, since their role sends bit 5 as 0
                // whatever the rate.
                for (const Image &image : radioImages(QLatin1String(labels[mode]), base, mode < 2 ? 10 : -1, 16, 14)) {
                    const int code = quint8(image.bytes.at(16));
                    if (mode < 2 || (code >= 2 && code <= 5))
                        page.images << image;
                }
            } else {
                // LoRa rate indexes 0 to 6 and ones no entry shows, on a few channels.
                for (int rate = 0; rate <= 12; ++rate) {
                    // Slave and master get rates 0 to 12, the two mirrors 2 to 6, which makes 13 +
                    // 13 + 5 + 5 = 36 images.
                    if (mode >= 2 && (rate < 2 || rate > 6))
                        continue;
                    // Rates cycle through the four channels: 2 gets 15, 7 gets 70 and 8 starts
                    // over at 0.
                    const int ch = QList<int>{0, 5, 15, 70}.at(rate % 4);
                    page.images << Image{QStringLiteral("%1, rate %2, channel %3").arg(QLatin1String(labels[mode])).arg(rate).arg(ch),
                                         with(base, {{14, ch & 0xFF}, {15, ch >> 8}, {16, rate}})};
                }
            }
        }
        page.defaultButton = c("pushButton_DefaultConfiguration");
        // The page shows the factory values without reading them: remote address 1 whatever the tab.
        page.defaults = with(slave, {{17, 1}});
        // The one byte where the defaults part from the slave role, which sends 0 there while they
        // hold 1.
        page.restoredBytes = {17};
        QTest::newRow(m.model) << page;
    }
}

void TestOldSweepIo::io()
{
    QFETCH(Page, page);
    sweep(page, {}, true, Steps::AfterRead);
}

void TestOldSweepIo::ioAfterExchange()
{
    QFETCH(Page, page);
    sweep(page, {}, true, Steps::AfterExchange);
}

// The class with Q_OBJECT is defined in this source, so its moc output is included below it;
// without that the link fails.
QTEST_MAIN(TestOldSweepIo)
#include "tst_oldsweepio.moc"
