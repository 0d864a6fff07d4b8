/*
 * Builds the table of old-window pages that device tests run through, each row joining a page's
 * identifiers and widget names with two configuration images. The images start from blank() with
 * the same number of reports as the page declares, and with() then sets single bytes by their
 * position in the image. Related pages derive their images from one another, so a change to a
 * shared base reaches several rows. Live loads an image into the fake device and finds the page's
 * widgets by the names given here, while defaultsOf() hands out the second image as the restored
 * configuration of most pages.
 */
#ifndef OLDMODELTABLE_H
#define OLDMODELTABLE_H

// Every page of the old window with two configurations its device may hold,
// both written back as read: the rows of the suites that drive each page
// through a device that answers wrong.

#include "OldSweepKit.h"
#include "legacy/OldSeroPage.h"

namespace OldSweep {

// The short waits of the suites whose device answers wrong; a late reply comes a
// fifth past the read's wait, as 3.6 s is past 3 s.
constexpr int WriteTimeoutMs = 100;
constexpr int ReadTimeoutMs = 150;
// The multiplication has to come first in integer arithmetic: 150 * 6 / 5 is 180, whereas 150 * (6
// / 5) would stay at 150 and not be late.
constexpr int LateMs = ReadTimeoutMs * 6 / 5;

inline QByteArray seroInformation()
{
    QByteArray out = with(blank(5), {{2, 0x78}, {3, 0x56}, {4, 0x34}, {5, 0x12}});
    // Three characters replace three bytes, 7 to 9, so the array keeps its length; a longer text
    // would make it grow and shift what follows.
    out.replace(7, 3, "2.5");
    return out;
}

// The image shared by both TENZO pages: the arguments fill bytes 10 and 11, and the remaining
// bytes are the same for either page.
inline QByteArray analogImage(int flags, int inputs)
{
    return with(blank(5), {{10, flags}, {11, inputs}, {12, 0x00}, {13, 0x10}, {14, 0x00}, {15, 0x30}, {16, 0x00},
                           {17, 0x08}, {18, 0x30}, {19, 0x12}, {20, 0x10}, {21, 0x18}, {22, 30}, {23, 2}, {24, 5},
                           {25, 0}, {26, 0}, {27, 0}, {28, 0xE8}, {29, 0x03}, {30, 'b'}, {31, 'a'}, {32, 'r'}});
}

// The channel is split over two bytes, low one first: 522 is 0x020A, so byte 14 gets 0x0A and byte
// 15 gets 0x02. A value from 0 to 65535 fits.
inline QByteArray digitalIoImage(int channel)
{
    return with(blank(3), {{10, 1}, {11, 0x5D}, {12, 30}, {13, 2}, {14, channel & 0xFF}, {15, channel >> 8}, {16, 3},
                           {17, 12}, {18, 34}, {19, 5}});
}

// A page and two configurations its device may hold, both written back as read.
struct OldModel
{
    Page page;
    // The starting point of Live's constructor that takes an OldModel, which swaps in other bytes
    // and keeps the rest of this image.
    Image first;
    // Differs from first in every row, so a restore that brings it back can be told from a device
    // left as it was. defaultsOf() returns these bytes except for the three models it gives a
    // factory slave image.
    Image second;
};

// The model string is also a key: formFacts() caches by it, so it must be unique, and fieldsFrom()
// and defaultsOf() compare it with fixed names, so a renamed model silently falls to their general
// case. The last member, settle, stays empty here, and Live::start() then skips it.
inline Page pageOf(const char *model, quint16 productId, int reports, const char *stackPage, const char *button,
                   const char *result)
{
    return Page{model, productId, reports, stackPage, button, result, {}};
}

inline const QList<OldModel> &models()
{
    // Built on the first call and kept until the program ends. Live holds a reference to its Page,
    // so a Page taken from this table stays valid as long as a test needs it.
    static const QList<OldModel> table = [] {
        QList<OldModel> out;
        // The base of three pages: PYRA_r20 and ZENTA_r10 below copy it and override a few bytes,
        // so an edit here changes their images too. As in the other images with a clock ahead of
        // the fields, the settings start at byte 10.
        const QByteArray pyra = with(blank(3), {{10, 0x71}, {11, 0x00}, {12, 0x05}, {13, 0x00}, {14, 0x0F}, {15, 0x00},
                                                {16, 0x08}, {17, 0x30}, {18, 0x12}, {19, 0x10}, {20, 0x18}, {21, 30},
                                                {22, 2}, {23, 16}});
        out << OldModel{pageOf("PYRA", 0x244, 3, "page_ORQ_PYRA", "pushButton_Configurer_PYRA",
                               "label_Resultat_configurer_PYRA"),
                        {"threshold", pyra}, {"periodic", with(pyra, {{10, 0x8A}})}};
        const QByteArray pyraR20 = with(pyra, {{10, 0xF2}, {23, 4}});
        out << OldModel{pageOf("PYRA_r20", 0x314, 3, "page_ORQ_PYRA_r20", "pushButton_Configurer_PYRA_r20",
                               "label_Resultat_configurer_PYRA_r20"),
                        {"threshold", pyraR20}, {"periodic", with(pyraR20, {{10, 0x09}})}};
        const QByteArray pyra868 = with(blank(4), {{10, 1}, {21, 30}, {22, 2}, {23, 4}, {24, 0x0B}, {25, 0x02}, {26, 3},
                                                   {27, 12}, {28, 34}});
        out << OldModel{pageOf("PYRA_868", 0x2AE, 4, "page_ORQ_PYRA_868", "pushButton_Configurer_PYRA_868",
                               "label_Resultat_configurer_PYRA_868"),
                        {"master", pyra868}, {"slave", blank(4)}};
        const QByteArray pyra2d = with(blank(5), {{10, 0x71}, {11, 0xA0}, {12, 0x00}, {13, 0xE0}, {14, 0x01}, {15, 0x60},
                                                  {16, 0xFF}, {17, 0x40}, {18, 0x01}, {19, 0x00}, {20, 0x08}, {21, 0x30},
                                                  {22, 0x12}, {23, 0x10}, {24, 0x18}, {25, 0}, {26, 2}, {27, 3},
                                                  {28, 0xFD}, {29, 0x40}});
        out << OldModel{pageOf("PYRA2D_r10", 0x324, 5, "page_ORQ_PYRA2D_r10", "pushButton_Configurer_PYRA2D_r10",
                               "label_Resultat_configurer_PYRA2D_r10"),
                        {"threshold, OTAA", pyra2d}, {"periodic, ABP", with(pyra2d, {{10, 0x88}, {29, 0xC0}})}};
        // Bytes 15 to 22 still come from pyra; only bytes 10 to 14 and 23 are this page's own.
        const QByteArray zentaR10 = with(pyra, {{10, 0xF1}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {23, 37}});
        out << OldModel{pageOf("ZENTA_r10", 0x2A9, 3, "page_ORQ_ZENTA_r10", "pushButton_Configurer_ZENTA_r10",
                               "label_Resultat_configurer_ZENTA_r10"),
                        {"threshold", zentaR10}, {"periodic", with(zentaR10, {{10, 0x0A}})}};
        const QByteArray saver = with(blank(5), {{10, 0xC0}, {11, 0x4A}, {12, 0x5C}, {13, 0xDC}, {14, 0x6A}, {21, 240},
                                                 {22, 0}, {23, 2}, {24, 15}, {25, 60}, {26, 0}});
        out << OldModel{pageOf("ZENTA_r20", 0x2AA, 5, "page_ORQ_ZENTA_r20", "pushButton_Configurer_ZENTA_r20",
                               "label_Resultat_configurer_ZENTA_r20"),
                        {"energy saver", saver},
                        {"periodic", with(saver, {{10, 0x08}, {21, 0}, {22, 0}, {24, 0}})}};
        // Only byte 23 differs from the PYRA_868 master, and the slave of both pages is a plain
        // blank(4).
        const QByteArray zenta868 = with(pyra868, {{23, 37}});
        out << OldModel{pageOf("ZENTA_868", 0x27C, 4, "page_ORQ_ZENTA_868", "pushButton_Configurer_ZENTA_868",
                               "label_Resultat_configurer_ZENTA_868"),
                        {"master", zenta868}, {"slave", blank(4)}};
        const QByteArray pulsa = with(blank(2), {{10, 0xC0}, {11, 0x5D}, {12, 30}, {13, 2}});
        out << OldModel{pageOf("PULSA", 0x1C7, 2, "page_ORQ_PULSA", "pushButton_Configurer_PULSA",
                               "label_Resultat_configurer_PULSA"),
                        {"inputs in use", pulsa}, {"counters, every day", with(pulsa, {{10, 0x00}, {11, 0x27}})}};
        const QByteArray pulsaR2x = with(blank(3), {{10, 0x80}, {11, 0x37}, {12, 50}, {13, 2}, {14, 0x10}, {15, 0x27},
                                                    {18, 0xFF}, {19, 0xFF}, {20, 0xFF}, {21, 0xFF}});
        out << OldModel{pageOf("PULSA_r2x", 0x2E3, 3, "page_ORQ_PULSA_r2x", "pushButton_Configurer_PULSA_r2x",
                               "label_Resultat_configurer_PULSA_r2x"),
                        {"counters", pulsaR2x}, {"inputs off, every week", with(pulsaR2x, {{10, 0x40}, {11, 0x88}})}};
        const QByteArray pulsa4 = with(blank(3), {{10, 0x81}, {11, 0x7F}, {12, 20}, {13, 0}, {14, 5}});
        out << OldModel{pageOf("PULSA4_r2x", 0x317, 3, "page_ORQ_PULSA4_r2x", "pushButton_Configurer_PULSA4_r2x",
                               "label_Resultat_configurer_PULSA4_r2x"),
                        {"local radio", pulsa4}, {"LoRaWAN, ABP", with(pulsa4, {{10, 0x4D}})}};
        const QByteArray pulsa868 = with(blank(4), {{10, 1}, {11, 0x5D}, {12, 30}, {13, 2}, {14, 0x0A}, {15, 0x02},
                                                    {16, 3}, {17, 12}, {18, 34}, {20, 0x10}, {21, 0x27}, {24, 1}});
        // The slave starts from a new blank(4) instead of the master, so bytes 20, 21 and 24,
        // which the master sets, go back to their blank values.
        out << OldModel{pageOf("PULSA2_868_r_10", 0x372, 4, "page_PULSA2_868_r_10",
                               "pushButton_Configurer_PULSA2_868_r_10", "label_Resultat_configurer_PULSA2_868_r_10"),
                        {"master", pulsa868},
                        {"slave", with(blank(4), {{10, 0}, {11, 0xDD}, {12, 0x1e}, {13, 0x02}, {14, 0x0A},
                                                  {15, 0x02}, {16, 3}, {17, 12}, {18, 34}})}};
        out << OldModel{pageOf("TENZO", 0x222, 5, "page_ORQ_TENZO", "pushButton_Configurer_TENZO",
                               "label_Resultat_configurer_TENZO"),
                        {"threshold", analogImage(0x71, 0x5D)},
                        {"periodic, inputs off", with(analogImage(0x71, 0x5D), {{10, 0x8A}, {11, 0x88}})}};
        out << OldModel{pageOf("TENZO_r20", 0x293, 5, "page_ORQ_TENZO_r20", "pushButton_Configurer_TENZO_r20",
                               "label_Resultat_configurer_TENZO_r20"),
                        {"threshold, current", analogImage(0x75, 0xDD)},
                        {"periodic, voltage", with(analogImage(0x75, 0xDD), {{10, 0x0A}})}};
        const QByteArray pulsx = digitalIoImage(522);
        // The slave keeps the channel in bytes 14 and 15 from the master and changes only bytes 10
        // to 13 and 17. The ORQ_PULSIO_LoRa row below does the same with channel 5.
        out << OldModel{pageOf("PULSX_PS_r20", 0x390, 3, "page_PULSX_PS_r20", "pushButton_Configurer_PULSX_PS_r20",
                               "label_Resultat_configurer_PULSX_PS_r20"),
                        {"master", pulsx}, {"slave", with(pulsx, {{10, 0}, {11, 0xDD}, {12, 0}, {13, 0}, {17, 0}})}};
        const QByteArray pulsio = digitalIoImage(5);
        out << OldModel{pageOf("ORQ_PULSIO_LoRa", 0x344, 3, "page_ORQ_PULSIO_LoRa",
                               "pushButton_Configurer_ORQ_PULSIO_LoRa", "label_Resultat_configurer_ORQ_PULSIO_LoRa"),
                        {"master", pulsio}, {"slave", with(pulsio, {{10, 0}, {11, 0xDD}, {12, 0}, {13, 0}, {17, 0}})}};
        // Not const, because this page alone gets a settle step. Live::start() calls it before
        // looking up the page's widgets, and it needs an OldSeroPage inside the window. Calling
        // readInformation() directly spares the test the wait for the timer.
        Page sero = pageOf("ORQ_SERO_r00", 0x2B1, 5, "page_ORQ_SERO_r00", "pushButton_Configurer_ORQ_SERO_r00",
                           "label_Resultat_configurer_ORQ_SERO_r00");
        // The firmware information comes with the first tick of its timer.
        sero.settle = [](MainWindowOld *window) { window->findChild<OldSeroPage *>()->readInformation(); };
        // Both images carry the same seroInformation() beside their configuration, for the settle
        // step to read. The settings start at byte 2 here, as fieldsFrom() expects for this model
        // and the two after it.
        out << OldModel{sero,
                        {"slave", with(blank(5), {{2, 0}, {3, 17}, {4, 1}, {5, 4}, {6, 3}, {7, 0x02}, {8, 0x0A}, {12, 255}}),
                         false, QByteArray(), seroInformation()},
                        {"bridge", with(blank(5), {{2, 1}, {3, 1}, {4, 0}, {5, 4}, {6, 3}, {7, 0x02}, {8, 0x0A}, {11, 17},
                                                   {12, 34}, {13, 0}, {14, 7}, {15, 1}, {16, 1}}),
                         false, QByteArray(), seroInformation()}};
        QByteArray hopr = with(blank(5), {{2, 3}, {3, 0x02}, {4, 0x0A}, {5, 17}, {6, 40}, {7, 0}});
        // Gives bytes 8 to 31 distinct values, so a swapped or shifted byte shows up. The high
        // digit counts groups of four and the low digit the place in the group: byte 8 is 0x11,
        // byte 11 is 0x14, byte 12 is 0x21 and byte 31 is 0x64.
        for (int at = 8; at < 32; ++at)
            hopr[at] = char(((at - 8) / 4 + 1) * 16 + (at - 8) % 4 + 1);
        out << OldModel{pageOf("ORQ_HOPR_r00", 0x302, 5, "page_ORQ_HOPR_r00", "pushButton_Configurer_ORQ_HOPR_r00",
                               "label_Resultat_configurer_ORQ_HOPR_r00"),
                        {"868", hopr}, {"SF8", with(hopr, {{7, 1}})}};
        const QByteArray seroLw = with(blank(6), {{2, 0}, {3, 1}, {4, 3}, {5, 1}, {6, 2}, {7, 0}, {8, 17}, {9, 1},
                                                  {10, 30}, {11, 20}, {12, 1}, {13, 0x10}, {15, 2}, {16, 3}, {17, 0x20},
                                                  {19, 4}, {36, 1}, {37, 1}, {39, 9}, {40, 2}, {41, 12}, {42, 3}, {43, 4}});
        // These widget names carry no model suffix. pageWidget() searches the stack page before
        // the whole form, so the page's own button and label are found first.
        out << OldModel{pageOf("ORQ_SEROLW_r00", 0x354, 6, "page_ORQ_SEROLW_r00", "pushButton_Configurer",
                               "label_Resultat_configurer"),
                        {"master", seroLw}, {"slave", with(seroLw, {{2, 1}})}};
        return out;
    }();
    return table;
}

} // namespace OldSweep

#endif
