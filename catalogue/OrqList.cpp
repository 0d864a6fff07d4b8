/*
 * Holds the catalogue of supported device models and answers which description, picture and
 * default configuration belong to a given device. A static table of rows is copied once, on the
 * first call of instance(), into parallel member lists in which one index stands for one model
 * row. The lookups first gather the rows of the right model and radio module, then byRevision()
 * picks one of them by the device's revision. Callers either ask for one text at a time by type,
 * revision and module, or hand a whole page to describe(), which also takes the sub-type into
 * account and pushes the result into the page.
 */
#include "catalogue/OrqList.h"

#include <QCoreApplication>
#include <QFile>
#include <algorithm>
#include <memory>

#include "device/OrqObject.h"
#include "link/LogCategories.h"

namespace {

// One catalogue line as plain data, so that the big table below can be written as aggregate
// initialisers. The order of the fields is the order of the values in each row; moving a field
// means rewriting the table. Strings are bare literals because QT_TRANSLATE_NOOP marks a text for
// the translation tools and yields the same literal, without translating anything when the table
// is built.
struct Row
{
    // Model number, which need not be unique: it takes the module and the revision, and for some
    // models the sub-type, to single out a row. Model 25 alone fills many rows.
    quint32 orqType;
    // Zero except for models 32 and 96, where it tells apart products that share the number. Of
    // the lookups here describe() is the one that compares it; find() ignores it, so a new
    // sub-typed row also becomes a candidate for callers that pass no sub-type.
    quint32 orqSubType;
    // Lowest revision the row applies to; it holds until the next higher row of the same model and
    // module. It is compared as a plain number and no upper bound is stored. Do not derive it from
    // the version in the configuration name: 0x33C sits beside 3.3.12, but 0x103 of model 18 sits
    // beside 1.1.0. It is signed like the revision passed to the lookups, so a negative revision
    // compares as lower than all rows.
    qint32 minRev;
    // Radio module number, matched exactly, with no falling back to another module. Model 37 is
    // listed for module 13 alone, so asking for it with module 14 finds nothing.
    quint32 nebType;
    const char *description; // English source text, translated in the QObject context
    // File name alone; fill() puts the prefix before it. The file is looked for when the catalogue
    // is filled, and a missing one is replaced by the fallback picture.
    const char *image;       // under ":/orq/imgs/"
    // Path relative to the configuration prefix, including the model's folder. Several rows may
    // name the same file, as the three of model 31 do. Unlike the picture it is not checked while
    // filling, so whoever opens it must cope with its absence.
    const char *config;      // under ":/orq/configs/"; the file may not exist
};

// Both prefixes end with a slash, because fill() joins them to the names of the table without
// adding a separator. The leading colon makes Qt read the path from the resources built into the
// program and not from the disk.
const QLatin1String imagePrefix(":/orq/imgs/");
const QLatin1String configPrefix(":/orq/configs/");

// The supported models, in catalogue order. Within one model and radio module the
// rows go by ascending lowest revision.
const Row rows[] = {
    // 25: OrqZentaX
    {25, 0, 0x100,  5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX_1.0.0.oqf"},
    {25, 0, 0x100,  4, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/SFD_ZENTAX_1.0.0.oqf"},
    {25, 0, 0x100,  3, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/SFU_ZENTAX_1.0.0.oqf"},
    {25, 0, 0x100, 13, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_XEV-1.0.0.oqf"},
    {25, 0, 0x101,  5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX_1.0.1.oqf"},
    {25, 0, 0x101,  4, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/SFD_ZENTAX_1.0.1.oqf"},
    {25, 0, 0x101,  3, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/SFU_ZENTAX_1.0.1.oqf"},
    {25, 0, 0x101, 13, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_XEV-1.0.1.oqf"},
    {25, 0, 0x107,  5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX_1.0.7.oqf"},
    {25, 0, 0x107, 13, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_XEV-1.0.7.oqf"},
    {25, 0, 0x108,  5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX_1.0.8.oqf"},
    {25, 0, 0x108,  4, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/SFD_ZENTAX_1.0.8.oqf"},
    {25, 0, 0x108,  3, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/SFU_ZENTAX_1.0.8.oqf"},
    {25, 0, 0x108, 13, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_XEV-1.0.8.oqf"},
    {25, 0, 0x200, 14, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX-2.0.0.oqf"},
    {25, 0, 0x220, 14, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX-2.2.0.oqf"},
    {25, 0, 0x230, 14, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX-2.3.0.oqf"},
    {25, 0, 0x300, 14, QT_TRANSLATE_NOOP("QObject", "Temperature humidity monitoring"),                            "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX-2.2.0.oqf"},

    // 19: OrqNudra4
    {19, 0, 0x1,    5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_LW8_NUDRA4_QR_face.png",       "NUDRA/LW_NUDRA-1.0.0.oqf"},
    {19, 0, 0x1,    3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_SF8_NUDRA4_QR_face.png",       "NUDRA/SFU_NUDRA-1.0.0.oqf"},
    {19, 0, 0x1,    4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_SF8_NUDRA4_QR_face.png",       "NUDRA/SFD_NUDRA-1.0.0.oqf"},
    {19, 0, 0x100,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_LW8_NUDRA4_QR_face.png",       "NUDRA/LW_NUDRA-1.1.0.oqf"},
    {19, 0, 0x100,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_SF8_NUDRA4_QR_face.png",       "NUDRA/SFD_NUDRA-1.1.0.oqf"},
    {19, 0, 0x100,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_SF8_NUDRA4_QR_face.png",       "NUDRA/SFU_NUDRA-1.1.0.oqf"},
    {19, 0, 0x106,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_LW8_NUDRA4_QR_face.png",       "NUDRA/LW_NUDRA-1.0.6.oqf"},
    {19, 0, 0x102, 11, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_SF8_NUDRA4_QR_face.png",       "NUDRA/SFU_NUDRA-1.0.0.oqf"},
    {19, 0, 0x109, 13, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_LW8_NUDRA4_QR_face.png",       "NUDRA/SFU_NUDRA-1.0.9.oqf"},
    {19, 0, 0x200, 14, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 counters"),                "ORQ_LW8_NUDRA4_QR_face.png",       "NUDRA/LS_NUDRA-2.0.0.oqf"},

    // 18: OrqPyraxP
    {18, 0, 0x1,    5, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_LW8_PYRA2P_face.png",          "PYRAxP/LW_PYRAxP-1.0.0.oqf"},
    {18, 0, 0x1,    3, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFU_PYRAxP-1.0.0.oqf"},
    {18, 0, 0x1,    4, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFD_PYRAxP-1.0.0.oqf"},
    {18, 0, 0x100,  5, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_LW8_PYRA2P_face.png",          "PYRAxP/LW_PYRAxP-1.1.0.oqf"},
    {18, 0, 0x100,  4, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFD_PYRAxP-1.1.0.oqf"},
    {18, 0, 0x100,  3, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFU_PYRAxP-1.1.0.oqf"},
    {18, 0, 0x100, 11, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFWW_PYRAxP-1.1.0.oqf"},
    {18, 0, 0x103,  5, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_LW8_PYRA2P_face.png",          "PYRAxP/LW_PYRAxP-1.1.0.oqf"},
    {18, 0, 0x103,  4, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFD_PYRAxP-1.1.0.oqf"},
    {18, 0, 0x103,  3, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFU_PYRAxP-1.1.0.oqf"},
    {18, 0, 0x103, 11, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFWW_PYRAxP-1.1.0.oqf"},
    {18, 0, 0x106,  5, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_LW8_PYRA2P_face.png",          "PYRAxP/LW_PYRAxP-1.0.6.oqf"},
    {18, 0, 0x106,  4, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_SF8_PYRA2P_face.png",          "PYRAxP/SFD_PYRAxP-1.0.6.oqf"},
    {18, 0, 0x106, 13, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_LW8_PYRA2P_face.png",          "PYRAxP/LW_XEV_PYRAxP-1.0.6.oqf"},
    {18, 0, 0x110, 14, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_LW8_PYRA2P_face.png",          "PYRAxP/LS_XEV_PYRAxP-1.1.0.oqf"},

    // 26: OrqBaryx
    {26, 0, 0x1,    5, QT_TRANSLATE_NOOP("QObject", "Pressure and temperature monitoring"),                        "ORQ_LW8_PYRA2P_face.png",          "BARYX/LW_XEV_BARYX-0.0.1.oqf"},
    {26, 0, 0x1,    4, QT_TRANSLATE_NOOP("QObject", "Pressure and temperature monitoring"),                        "ORQ_LW8_PYRA2P_face.png",          "BARYX/LW_XEV_BARYX-0.0.1.oqf"},
    {26, 0, 0x1,    3, QT_TRANSLATE_NOOP("QObject", "Pressure and temperature monitoring"),                        "ORQ_LW8_PYRA2P_face.png",          "BARYX/LW_XEV_BARYX-0.0.1.oqf"},
    {26, 0, 0x1,   13, QT_TRANSLATE_NOOP("QObject", "Pressure and temperature monitoring"),                        "ORQ_LW8_PYRA2P_face.png",          "BARYX/LW_XEV_BARYX-0.0.1.oqf"},
    {26, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Pressure and temperature monitoring"),                        "ORQ_LW8_PYRA2P_face.png",          "BARYX/LW_XEV_BARYX-0.0.1.oqf"},
    {26, 0, 0x110, 14, QT_TRANSLATE_NOOP("QObject", "Pressure and temperature monitoring"),                        "ORQ_LW8_PYRA2P_face.png",          "BARYX/LW_XEV_BARYX-0.0.1.oqf"},

    // 6: OrqRailMod
    { 6, 0, 0x320,  3, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS232/RS485)"),                    "ORQ_SF8_RAILMOD_profil.png",       "RAILMOD/SFU_RAILMOD-3.2.0.oqf"},
    { 6, 0, 0x323,  3, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS485)"),                          "ORQ_SF8_RAILMOD_profil.png",       "RAILMOD/SFU_RAILMOD-3.2.0.oqf"},
    { 6, 0, 0x320,  4, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS232/RS485)"),                    "ORQ_SF8_RAILMOD_profil.png",       "RAILMOD/SFD_RAILMOD-3.2.0.oqf"},
    { 6, 0, 0x323,  4, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS485)"),                          "ORQ_SF8_RAILMOD_profil.png",       "RAILMOD/SFD_RAILMOD-3.2.0.oqf"},
    { 6, 0, 0x300,  5, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS232/RS485)"),                    "ORQ_LW8_RAILMOD_profil.png",       "RAILMOD/LW_RAILMOD-3.2.0.oqf"},
    { 6, 0, 0x323,  5, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS485)"),                          "ORQ_LW8_RAILMOD_profil.png",       "RAILMOD/LW_RAILMOD-3.2.0.oqf"},
    { 6, 0, 0x337, 11, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS485)"),                          "ORQ_SF8_RAILMOD_profil.png",       "RAILMOD/SFWW_RAILMOD-3.3.7.oqf"},
    { 6, 0, 0x335,  5, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS485)"),                          "ORQ_LW8_RAILMOD_profil.png",       "RAILMOD/LW_RAILMOD-3.3.5.oqf"},
    { 6, 0, 0x337,  5, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS485)"),                          "ORQ_LW8_RAILMOD_profil.png",       "RAILMOD/LW_RAILMOD-3.3.7.oqf"},
    { 6, 0, 0x33C,  5, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS485)"),                          "ORQ_LW8_RAILMOD_profil.png",       "RAILMOD/LW_RAILMOD-3.3.12.oqf"},

    // 33: OrqRailModV2
    {33, 0, 0x400, 14, QT_TRANSLATE_NOOP("QObject", "Gateway RTU Modbus Master (RS485)"),                          "ORQ_LW8_RAILMOD_profil.png",       "RAILMOD/LW_RAILMOD-4.0.0.oqf"},

    // 30: OrqRailHub
    {30, 0, 0x1,   14, QT_TRANSLATE_NOOP("QObject", "LoRa P2P Hub RTU Modbus Slave (RS232/RS485)"),                "ORQ_SF8_RAILMOD_profil.png",       "RAILHUB/RAILHUB-0.0.1.oqf"},

    // 32: OrqOmnix
    {32, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Multiple Input/Output/Sensors"),                              "ORQ_OMNIX.png",                    "OMNIX/LW_OMNIX-1.0.0.oqf"},
    {32, 0, 0x110, 14, QT_TRANSLATE_NOOP("QObject", "Multiple Input/Output/Sensors"),                              "ORQ_OMNIX.png",                    "OMNIX/LS_OMNIX-1.1.0.oqf"},
    {32, 1, 0x110, 14, QT_TRANSLATE_NOOP("QObject", "Multiple Input/Output/Sensors"),                              "ORQ_OMNIX.png",                    "PLEX4/LS_PLEX4-1.1.0.oqf"},
    {32, 2, 0x110, 14, QT_TRANSLATE_NOOP("QObject", "Analogic and digital inputs"),                                "ORQ_OMNIX.png",                    "1QX8/LS_1QX8-1.1.0.oqf"},
    {32, 3, 0x110, 14, QT_TRANSLATE_NOOP("QObject", "Analogic and digital inputs"),                                "ORQ_OMNIX.png",                    "2QX8/LS_2QX8-1.1.0.oqf"},

    // 96: OrqOmnix
    {96, 3, 0x141, 14, QT_TRANSLATE_NOOP("QObject", "Analogic and digital inputs"),                                "ORQ_OMNIX.png",                    "2QX8/LS_2QX8-1.1.0.oqf"},
    {96, 4, 0x200, 14, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_OMNIX.png",                    "HUMO/LS_HUMO1-2.0.0.oqf"},
    {96, 5, 0x200, 14, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 1 input, 1 counter"),                  "ORQ_OMNIX.png",                    "NUDRA1/LS_NUDRA1-2.0.0.oqf"},

    // 22: OrqZentaAir
    {22, 0, 0x1,    5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/LW_ZENTA-AIR_0.0.1.oqf"},
    {22, 0, 0x1,    4, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFD_ZENTA-AIR_0.0.1.oqf"},
    {22, 0, 0x1,    3, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFU_ZENTA-AIR_0.0.1.oqf"},
    {22, 0, 0x100,  5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/LW_ZENTA-AIR_1.0.0.oqf"},
    {22, 0, 0x100,  4, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFD_ZENTA-AIR_1.0.0.oqf"},
    {22, 0, 0x100,  3, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFU_ZENTA-AIR_1.0.0.oqf"},
    {22, 0, 0x106,  5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/LW_ZENTA-AIR_1.0.6.oqf"},
    {22, 0, 0x106,  4, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFD_ZENTA-AIR_1.0.6.oqf"},
    {22, 0, 0x106,  3, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFU_ZENTA-AIR_1.0.6.oqf"},
    {22, 0, 0x107,  5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/LW_ZENTA-AIR_1.0.7.oqf"},
    {22, 0, 0x107,  4, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFD_ZENTA-AIR_1.0.7.oqf"},
    {22, 0, 0x107,  3, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFU_ZENTA-AIR_1.0.7.oqf"},
    {22, 0, 0x107, 13, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/LW_XEV-AQ-1.0.7.oqf"},
    {22, 0, 0x109,  5, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/LW_ZENTA-AIR_1.0.9.oqf"},
    {22, 0, 0x109,  4, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFD_ZENTA-AIR_1.0.9.oqf"},
    {22, 0, 0x109,  3, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/SFU_ZENTA-AIR_1.0.9.oqf"},
    {22, 0, 0x109, 13, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/LW_XEV-AQ-1.0.9.oqf"},
    {22, 0, 0x200, 14, QT_TRANSLATE_NOOP("QObject", "Temperature humidity and air quality monitoring"),            "ORQ_ZENTAAIR.png",                 "ZENTA-AIR/LS_XEV-AQ-2.0.0.oqf"},

    // 21: OrqKrion
    {21, 0, 0x1,    3, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_SF8_KRION_face.png",           "KRION/SFU_KRION-0.0.1.oqf"},
    {21, 0, 0x1,    4, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_SF8_KRION_face.png",           "KRION/SFD_KRION-0.0.1.oqf"},
    {21, 0, 0x1,    5, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_LW8_KRION_face.png",           "KRION/LW_KRION-0.0.1.oqf"},
    {21, 0, 0x107,  3, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_SF8_KRION_face.png",           "KRION/SFU_KRION-1.0.8.oqf"},
    {21, 0, 0x107,  4, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_SF8_KRION_face.png",           "KRION/SFD_KRION-1.0.8.oqf"},
    {21, 0, 0x107,  5, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_LW8_KRION_face.png",           "KRION/LW_KRION-1.0.8.oqf"},
    {21, 0, 0x107, 13, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_LW8_KRION_face.png",           "KRION/LW_XEV-KRION-1.0.8.oqf"},
    {21, 0, 0x110,  5, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_LW8_KRION_face.png",           "KRION/LW_KRION-1.1.0.oqf"},
    {21, 0, 0x110, 13, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_LW8_KRION_face.png",           "KRION/LW_XEV-KRION-1.1.0.oqf"},
    {21, 0, 0x200, 14, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_LW8_KRION_face.png",           "KRION/LW_KRION-2.0.0.oqf"},
    {21, 0, 0x210, 14, QT_TRANSLATE_NOOP("QObject", "Digital Cold Room temperature"),                              "ORQ_LW8_KRION_face.png",           "KRION/LW_KRION-2.0.0.oqf"},

    // 16: OrqNivo
    {16, 0, 0x1,    3, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/SFU_NIVO-0.0.1.oqf"},
    {16, 0, 0x1,    4, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/SFD_NIVO-0.0.1.oqf"},
    {16, 0, 0x1,    5, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/LW8_NIVO-0.0.1.oqf"},
    {16, 0, 0x100,  3, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/SFU_NIVO-1.0.0.oqf"},
    {16, 0, 0x100,  4, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/SFD_NIVO-1.0.0.oqf"},
    {16, 0, 0x100,  5, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/LW8_NIVO-1.0.0.oqf"},
    {16, 0, 0x109,  3, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/SFU_NIVO-1.0.9.oqf"},
    {16, 0, 0x109,  4, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/SFD_NIVO-1.0.9.oqf"},
    {16, 0, 0x109,  5, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/LW8_NIVO-1.0.9.oqf"},
    {16, 0, 0x120,  3, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/SFU_NIVO-1.2.0.oqf"},
    {16, 0, 0x120,  4, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/SFD_NIVO-1.2.0.oqf"},
    {16, 0, 0x120,  5, QT_TRANSLATE_NOOP("QObject", "Monitoring level"),                                           "NIVO_waves.png",                   "NIVO/LW8_NIVO-1.2.0.oqf"},

    // 31: OrqNudra1
    {31, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 1 input, 1 counter"),                  "ORQ_OMNIX.png",                    "NUDRA/LW_NUDRA1-1.0.0.oqf"},
    {31, 0, 0x110, 14, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 1 input, 1 counter"),                  "ORQ_OMNIX.png",                    "NUDRA/LW_NUDRA1-1.0.0.oqf"},
    {31, 0, 0x120, 14, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 1 input, 1 counter"),                  "ORQ_OMNIX.png",                    "NUDRA/LW_NUDRA1-1.0.0.oqf"},

    // 24: OrqHUMO
    {24, 0, 0x100,  3, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/SFU_HUMO-1.0.0.oqf"},
    {24, 0, 0x100,  4, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/SFD_HUMO-1.0.0.oqf"},
    {24, 0, 0x100,  5, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/LW_HUMO-1.0.0.oqf"},
    {24, 0, 0x104,  3, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/SFU_HUMO-1.0.4.oqf"},
    {24, 0, 0x104,  4, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/SFD_HUMO-1.0.4.oqf"},
    {24, 0, 0x104,  5, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/LW_HUMO-1.0.4.oqf"},
    {24, 0, 0x108,  3, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/SFU_HUMO-1.0.8.oqf"},
    {24, 0, 0x108,  4, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/SFD_HUMO-1.0.8.oqf"},
    {24, 0, 0x108,  5, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/LW_HUMO-1.0.8.oqf"},
    {24, 0, 0x110,  3, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/SFU_HUMO-1.1.0.oqf"},
    {24, 0, 0x110,  4, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/SFD_HUMO-1.1.0.oqf"},
    {24, 0, 0x110, 11, QT_TRANSLATE_NOOP("QObject", "Water Leakage Detection"),                                    "ORQ_HUMO.png",                     "HUMO/NW_HUMO-1.1.0.oqf"},

    // 29: OrqMano
    {29, 0, 0x100,  3, QT_TRANSLATE_NOOP("QObject", "Gauge Sensor"),                                               "ORQ_MANO.png",                     "MANO/SFU_MANO-1.0.0.oqf"},
    {29, 0, 0x100,  4, QT_TRANSLATE_NOOP("QObject", "Gauge Sensor"),                                               "ORQ_MANO.png",                     "MANO/SFD_MANO-1.0.0.oqf"},
    {29, 0, 0x100,  5, QT_TRANSLATE_NOOP("QObject", "Gauge Sensor"),                                               "ORQ_MANO.png",                     "MANO/LW_MANO-1.0.0.oqf"},
    {29, 0, 0x101,  3, QT_TRANSLATE_NOOP("QObject", "Gauge Sensor"),                                               "ORQ_MANO.png",                     "MANO/SFU_MANO-1.0.1.oqf"},
    {29, 0, 0x101,  4, QT_TRANSLATE_NOOP("QObject", "Gauge Sensor"),                                               "ORQ_MANO.png",                     "MANO/SFD_MANO-1.0.1.oqf"},
    {29, 0, 0x101,  5, QT_TRANSLATE_NOOP("QObject", "Gauge Sensor"),                                               "ORQ_MANO.png",                     "MANO/LW_MANO-1.0.1.oqf"},
    {29, 0, 0x200, 14, QT_TRANSLATE_NOOP("QObject", "Gauge Sensor"),                                               "ORQ_MANO.png",                     "MANO/LW_MANO-2.0.0.oqf"},

    // 28: OrqGREX
    {28, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Verdamon"),                                                   "ORQ_GREX.png",                     "GREX/GREX_1.0.0.oqf"},

    // 34: OrqTherv
    {34, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Temperature monitoring"),                                     "ORQ_OMNIX.png",                    "ZENTAX/LW_ZENTAX_1.0.0.oqf"},

    // 35: OrqZENTAB
    {35, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Temperature humidity brightness monitoring"),                 "ORQ_ZENTAAIR.png",                 "ZENTAX/LW_ZENTAX_1.0.0.oqf"},

    // 37: OrqBativ
    {37, 0, 0x100, 13, QT_TRANSLATE_NOOP("QObject", "Temperature Monitoring"),                                     "ORQ_LW8_PYRA2P_face.png",          "BATIV/LW_BATIV-1.0.0.oqf"},

    // 38: OrqHopr
    {38, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "LoRaWAN Relay"),                                              "ORQ_HOPR.png",                     "HOPR/LW_HOPR-1.0.0.oqf"},

    // 17: OrqRailDio16
    {17, 0, 0x133,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_SF8_RAILD21_profil.png",       "RAILD21/SFU_RAILD21-1.3.1.oqf"},
    {17, 0, 0x133,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_SF8_RAILD21_profil.png",       "RAILD21/SFD_RAILD21-1.3.1.oqf"},
    {17, 0, 0x133,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_LW8_RAILD21_profil.png",       "RAILD21/LW_RAILD21-1.3.1.oqf"},
    {17, 0, 0x140,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_SF8_RAILD21_profil.png",       "RAILD21/SFU_RAILD21-1.4.0.oqf"},
    {17, 0, 0x140,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_SF8_RAILD21_profil.png",       "RAILD21/SFD_RAILD21-1.4.0.oqf"},
    {17, 0, 0x140,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_LW8_RAILD21_profil.png",       "RAILD21/LW_RAILD21-1.4.0.oqf"},
    {17, 0, 0x150,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_LW8_RAILD21_profil.png",       "RAILD21/LW_RAILD21-1.5.0.oqf"},
    {17, 0, 0x150, 11, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_SF8_RAILD21_profil.png",       "RAILD21/SFWW_RAILD21-1.5.0.oqf"},
    {17, 0, 0x156,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 2 inputs, 1 outputs, 2 counters"),     "ORQ_LW8_RAILD21_profil.png",       "RAILD21/LW_RAILD21-1.5.6.oqf"},

    // 14: OrqRailDio16
    {14, 0, 0x130,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_SF8_RAILD44_profil.png",       "RAILD44/SFU_RAILD44-1.3.0.oqf"},
    {14, 0, 0x130,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_SF8_RAILD44_profil.png",       "RAILD44/SFD_RAILD44-1.3.0.oqf"},
    {14, 0, 0x130,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_LW8_RAILD44_profil.png",       "RAILD44/LW_RAILD44-1.3.0.oqf"},
    {14, 0, 0x140,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_SF8_RAILD44_profil.png",       "RAILD44/SFU_RAILD44-1.4.0.oqf"},
    {14, 0, 0x140,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_SF8_RAILD44_profil.png",       "RAILD44/SFD_RAILD44-1.4.0.oqf"},
    {14, 0, 0x140,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_LW8_RAILD44_profil.png",       "RAILD44/LW_RAILD44-1.4.0.oqf"},
    {14, 0, 0x150,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_LW8_RAILD44_profil.png",       "RAILD44/LW_RAILD44-1.5.0.oqf"},
    {14, 0, 0x150, 11, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_SF8_RAILD44_profil.png",       "RAILD44/SFWW_RAILD44-1.5.0.oqf"},
    {14, 0, 0x156,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 4 inputs, 4 outputs, 4 counters"),     "ORQ_LW8_RAILD44_profil.png",       "RAILD44/LW_RAILD44-1.5.6.oqf"},

    // 11: OrqRailDio16
    {11, 0, 0x120,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_SF8_RAILD80_profil.png",       "RAILD80/SFU_RAILDIO8-1.2.0.oqf"},
    {11, 0, 0x120,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_SF8_RAILD80_profil.png",       "RAILD80/SFD_RAILDIO8-1.2.0.oqf"},
    {11, 0, 0x120,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_LW8_RAILD80_profil.png",       "RAILD80/LW_RAILDIO8-1.2.0.oqf"},
    {11, 0, 0x140,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_SF8_RAILD80_profil.png",       "RAILD80/SFU_RAILDIO8-1.4.0.oqf"},
    {11, 0, 0x140,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_SF8_RAILD80_profil.png",       "RAILD80/SFD_RAILDIO8-1.4.0.oqf"},
    {11, 0, 0x140,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_LW8_RAILD80_profil.png",       "RAILD80/LW_RAILDIO8-1.4.0.oqf"},
    {11, 0, 0x150,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_LW8_RAILD80_profil.png",       "RAILD80/LW_RAILDIO8-1.5.0.oqf"},
    {11, 0, 0x150, 11, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_SF8_RAILD80_profil.png",       "RAILD80/SFWW_RAILDIO8-1.5.0.oqf"},
    {11, 0, 0x156,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counters"),                "ORQ_LW8_RAILD80_profil.png",       "RAILD80/LW_RAILDIO8-1.5.6.oqf"},

    // 15: OrqRailDio16
    {15, 0, 0x130,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_SF8_RAILD88_profil.png",       "RAILD88/SFU_RAILD88-1.3.0.oqf"},
    {15, 0, 0x130,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_SF8_RAILD88_profil.png",       "RAILD88/SFD_RAILD88-1.3.0.oqf"},
    {15, 0, 0x130,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_LW8_RAILD88_profil.png",       "RAILD88/LW_RAILD88-1.3.0.oqf"},
    {15, 0, 0x140,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_SF8_RAILD88_profil.png",       "RAILD88/SFU_RAILD88-1.4.0.oqf"},
    {15, 0, 0x140,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_SF8_RAILD88_profil.png",       "RAILD88/SFD_RAILD88-1.4.0.oqf"},
    {15, 0, 0x140,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_LW8_RAILD88_profil.png",       "RAILD88/LW_RAILD88-1.4.0.oqf"},
    {15, 0, 0x150,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_LW8_RAILD88_profil.png",       "RAILD88/LW_RAILD88-1.5.0.oqf"},
    {15, 0, 0x150, 11, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_LW8_RAILD88_profil.png",       "RAILD88/SFWW_RAILD88-1.5.0.oqf"},
    {15, 0, 0x156,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 outputs, 8 counters"),     "ORQ_LW8_RAILD88_profil.png",       "RAILD88/LW_RAILD88-1.5.6.oqf"},

    // 9: OrqRailDio16
    { 9, 0, 0x100,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 4 counters"),               "ORQ_SF8_RAILD160_profil.png",      "RAILD160/SFU_RAILDIO16-1.0.0.oqf"},
    { 9, 0, 0x120,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_SF8_RAILD160_profil.png",      "RAILD160/SFU_RAILDIO16-1.2.0.oqf"},
    { 9, 0, 0x140,  3, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_SF8_RAILD160_profil.png",      "RAILD160/SFU_RAILDIO16-1.4.0.oqf"},
    { 9, 0, 0x100,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 4 counters"),               "ORQ_SF8_RAILD160_profil.png",      "RAILD160/SFD_RAILDIO16-1.0.0.oqf"},
    { 9, 0, 0x120,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_SF8_RAILD160_profil.png",      "RAILD160/SFD_RAILDIO16-1.2.0.oqf"},
    { 9, 0, 0x140,  4, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_SF8_RAILD160_profil.png",      "RAILD160/SFD_RAILDIO16-1.4.0.oqf"},
    { 9, 0, 0x110,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 4 counters"),               "ORQ_LW8_RAILD160_profil.png",      "RAILD160/LW_RAILDIO16-1.1.0.oqf"},
    { 9, 0, 0x120,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_LW8_RAILD160_profil.png",      "RAILD160/LW_RAILDIO16-1.2.0.oqf"},
    { 9, 0, 0x140,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_LW8_RAILD160_profil.png",      "RAILD160/LW_RAILDIO16-1.4.0.oqf"},
    { 9, 0, 0x150,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_LW8_RAILD160_profil.png",      "RAILD160/LW_RAILDIO16-1.5.0.oqf"},
    { 9, 0, 0x150, 11, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_SF8_RAILD160_profil.png",      "RAILD160/SFWW_RAILDIO16-1.5.0.oqf"},
    { 9, 0, 0x156,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counters"),               "ORQ_LW8_RAILD160_profil.png",      "RAILD160/LW_RAILDIO16-1.5.6.oqf"},

    // 3: OrqPyraxD
    { 3, 0, 0x700,  3, QT_TRANSLATE_NOOP("QObject", "Digital temperature"),                                        "PYRA2D_SIGFOX_2_440x440.png",      "PYRAxD/SFU_PYRAxD-7.0.0.oqf"},
    { 3, 0, 0x700,  4, QT_TRANSLATE_NOOP("QObject", "Digital temperature"),                                        "PYRA2D_SIGFOX_2_440x440.png",      "PYRAxD/SFD_PYRAxD-7.0.0.oqf"},
    { 3, 0, 0x700,  5, QT_TRANSLATE_NOOP("QObject", "Digital temperature"),                                        "PYRA2D_LORA_2_440x440.png",        "PYRAxD/LW_PYRAxD-7.0.0.oqf"},

    // 8: OrqZenta
    { 8, 0, 0x500,  3, QT_TRANSLATE_NOOP("QObject", "Temperature and humidity"),                                   "ORQ_ZENTA_Sigfox.png",             "ZENTA/SFU_ZENTA-5.0.0.oqf"},
    { 8, 0, 0x500,  4, QT_TRANSLATE_NOOP("QObject", "Temperature and humidity"),                                   "ORQ_ZENTA_Sigfox.png",             "ZENTA/SFD_ZENTA-5.0.0.oqf"},
    { 8, 0, 0x500,  5, QT_TRANSLATE_NOOP("QObject", "Temperature and humidity"),                                   "ORQ_ZENTA_LoRaWAN.png",            "ZENTA/LW_ZENTA-5.0.0.oqf"},

    // 13: OrqRailDio16
    {13, 0, 0x122,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 8 inputs, 8 counter, tracked (GPS)"),  "ORQ_LW8_RAILDIO8_GPS_profil.png",  "RAILDIO8GPS/LW_RAILDIO8GPS-1.2.2.oqf"},

    // 12: OrqRailDio16
    {12, 0, 0x122,  5, QT_TRANSLATE_NOOP("QObject", "Equipments monitoring, 16 inputs, 8 counter, tracked (GPS)"), "ORQ_LW8_RAILDIO16_GPS_profil.png", "RAILDIO16GPS/LW_RAILDIO16GPS-1.2.2.oqf"},

    // 39: OrqVIZO
    {39, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Presence monitoring"),                                        "ORQ_VIZO.png",                     "VIZO-QBAR/LW_VIZO_QBAR-1.0.0.oqf"},

    // 40: OrqQuiro
    {40, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Pilot wire"),                                                 "ORQ_QUIRO.png",                    "QUIRO/LW_QUIRO-1.0.0.oqf"},

    // 41: OrqAgrel
    {41, 0, 0x100, 14, QT_TRANSLATE_NOOP("QObject", "Irrigation"),                                                 "ORQ_OMNIX.png",                    "AGREL/LW_AGREL-1.0.0.oqf"},
};

} // namespace

// Gives the shared catalogue, building it on the first call. That first call tests the pictures in
// the Qt resources, so they have to be registered before it. The static object keeps ownership:
// callers must not delete the pointer, nor use it from code that runs after static objects have
// been destroyed. The one-time construction is the only step guarded against concurrent calls;
// add() takes no lock of its own.
OrqList *OrqList::instance()
{
    // Constructed and filled once, even with concurrent first calls; destroyed at exit.
    static const std::unique_ptr<OrqList> list = [] {
        // Held by a smart pointer from the start, so that an exception thrown in fill() frees the
        // half-filled list. The static then counts as not initialised, and the next call of
        // instance() tries again from the beginning.
        std::unique_ptr<OrqList> built(new OrqList);
        // Filled before the pointer is handed to the static, so no caller of instance() can see an
        // empty or partly filled catalogue. fill() must not call instance() itself: that would
        // enter the initialisation of the same static again, which the language leaves undefined.
        built->fill();
        return built;
    }();
    return list.get();
}

OrqList::~OrqList() = default;

// Path of the picture used when a row's own picture is missing. It is written out in full and not
// built from imagePrefix, so a move of the picture folder has to be made here as well. Its
// existence is not tested, and it is not what image() returns for an unknown model; that is an
// empty string.
QString OrqList::unknownImage()
{
    return QStringLiteral(":/orq/imgs/orq_unknow.png");
}

// Copies the static table into the member lists, in table order. That order matters where rows tie
// on the lowest revision, because byRevision() then takes the later one. It appends without
// clearing first, so running it a second time would store all rows twice.
void OrqList::fill()
{
    // Joins prefix and name for the two paths. For the first row of model 38 the picture becomes
    // ":/orq/imgs/ORQ_HOPR.png" and the configuration ":/orq/configs/HOPR/LW_HOPR-1.0.0.oqf". The
    // description goes through as the untranslated English literal.
    for (const Row &row : rows)
        addBuiltIn(row.orqType, row.orqSubType, row.minRev, row.nebType, row.description,
                   imagePrefix + QLatin1String(row.image), configPrefix + QLatin1String(row.config));
}

// Adds one row of the static table, after making sure that its picture can be shown. The test is
// made here, once per row, and its outcome is what gets stored: a picture that becomes available
// later is not picked up. The configuration path is passed on unchecked.
void OrqList::addBuiltIn(quint32 orqType, quint32 orqSubType, qint32 minRev, quint32 nebType,
                         const char *description, const QString &image,
                         const QString &defaultConfig)
{
    QString picture = image;
    if (!QFile::exists(picture)) {
        // Logged before the path is overwritten, so that the message names the missing file and
        // not the fallback. It is a debug message because the row stays fully usable with the
        // other picture.
        qCDebug(lcShell) << "catalogue picture missing, using the fallback:" << picture;
        picture = unknownImage();
    }
    // The literal is decoded as UTF-8, the encoding descriptionAt() uses to turn it back into a
    // translation key. The two must agree, or a text with a character outside ASCII would no
    // longer be found among the translations.
    add(orqType, orqSubType, minRev, nebType, QString::fromUtf8(description), picture, defaultConfig);
}

// Appends one row to the catalogue. The row is spread over seven lists, and its index is the same
// in all of them; each call must therefore append exactly one value to each list. The values are
// stored as given: neither duplicates nor missing files are looked for here. The description has
// to be the English source text, since descriptionAt() uses it as the key for the translation.
void OrqList::add(quint32 orqType, quint32 orqSubType, qint32 minRev, quint32 nebType,
                  const QString &description, const QString &image, const QString &defaultConfig)
{
    // The loops in find() and describe() take their bounds from this list and then read the others
    // at the same index. If one append were left out or made conditional, later rows would mix the
    // texts of one model with the numbers of another, and the last reads would run past the
    // shorter list.
    m_orqTypes.append(orqType);
    m_orqSubTypes.append(orqSubType);
    m_minRevs.append(minRev);
    m_nebTypes.append(nebType);
    m_descriptions.append(description);
    m_images.append(image);
    m_defaultConfigs.append(defaultConfig);
}

// Returns the index of the row for a model, module and revision, or -1 when the model is not
// listed with that module. Model and module must match exactly; the revision merely chooses among
// the matches, so a listed model gets a row whatever its revision. The sub-type is not a
// parameter: for models 32 and 96 the candidates mix several products, which is why describe()
// tries its own selection first.
int OrqList::find(quint32 orqType, qint32 orqRev, quint32 nebType) const
{
    QVector<int> candidates;
    for (int i = 0; i < m_orqTypes.size(); ++i) {
        // Candidates are collected in table order, which byRevision() relies on for ties. For
        // model 25 with module 3 they are the rows from 0x100, 0x101 and 0x108; a device at 0x107
        // then gets the row from 0x101, although other modules have a row for 0x107.
        if (m_orqTypes.at(i) == orqType && m_nebTypes.at(i) == nebType)
            candidates.append(i);
    }
    return byRevision(candidates, orqRev);
}

// Chooses among row indices that already agree on the model, and returns one of them, or -1 for an
// empty list. Both find() and describe() end here, so the revision rule is the same with and
// without a sub-type. The list is taken by value because it is sorted here; the caller's copy
// keeps its order. The indices must be valid rows, as they are used without a check.
int OrqList::byRevision(QVector<int> candidates, qint32 orqRev) const
{
    // Answered first because the calls of first() and last() further down require a list that is
    // not empty. The -1 is the value the public lookups test for.
    if (candidates.isEmpty())
        return -1;
    // A single row is taken without looking at its lowest revision. Model 33 has one row, from
    // 0x400, and a device reporting 0x100 gets it all the same. The loop and the final return
    // would lead to the same row; this merely spares the sorting.
    if (candidates.size() == 1)
        return candidates.first();

    // Sorting makes the neighbours in the list the bounds of each interval, so the search does not
    // depend on the order of the table or of later add() calls. The sort has to be stable: rows
    // with equal lowest revisions keep their table order, which fixes which of them is the last.
    // The four rows of model 32 from 0x110 are such a tie. The comparison must stay strictly
    // less-than, as the sorting algorithm requires.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [this](int a, int b) { return m_minRevs.at(a) < m_minRevs.at(b); });
    // The row whose revision interval holds orqRev; among rows of equal lowest revision
    // the last one. A revision below the first row (or not read) gets the last row.
    for (int k = 0; k + 1 < candidates.size(); ++k) {
        // Each row is tested with its successor as the exclusive upper bound. Model 18 with module
        // 5 has rows from 0x1, 0x100, 0x103 and 0x106. For revision 0x104 the first two pairs
        // fail, because the successor is not above 0x104; the third fits, 0x103 being at most
        // 0x104 and 0x106 above it, so the row from 0x103 is returned. Between equal rows the
        // interval is empty, so the search moves on to the later one.
        if (m_minRevs.at(candidates.at(k)) <= orqRev && m_minRevs.at(candidates.at(k + 1)) > orqRev)
            return candidates.at(k);
    }
    // Reached in two cases. For a revision at or above the highest row this is the open-ended last
    // interval: model 9 with module 5 at 0x160 gets the row from 0x156. For one below the lowest
    // row no interval fits either, so the same model at 0x100, under its first row from 0x110,
    // also gets the row from 0x156. A negative revision takes that second way.
    return candidates.last();
}

// Description in the current language, or an empty string when find() knows no such model and
// module. As no sub-type is passed, models that share a number are not told apart: model 96 with
// module 14 at 0x200 gives the text of its last row, whatever the product. describe() is the
// lookup to use when a page, and with it the sub-type, is at hand.
QString OrqList::description(quint32 orqType, qint32 orqRev, quint32 nebType) const
{
    const int i = find(orqType, orqRev, nebType);
    // The index has to be tested before use, since -1 is a regular answer of find() and
    // descriptionAt() reads its list without a check of its own.
    return i < 0 ? QString() : descriptionAt(i);
}

// Translates the stored English text of one row. The index must come from a successful lookup. The
// context "QObject" has to be the one given to QT_TRANSLATE_NOOP in the table, otherwise no
// translation is found; Qt then returns the English text itself. The temporary UTF-8 buffer lives
// until the end of the whole expression, so the pointer taken from it stays valid during the call.
QString OrqList::descriptionAt(int index) const
{
    // Translated on each read: the catalogue outlives a language restart, its texts must not.
    return QCoreApplication::translate("QObject", m_descriptions.at(index).toUtf8().constData());
}

// Resource path of the picture, chosen by the same row rule as description(), so the two match
// when called with the same arguments. An unknown model gives an empty string and not the fallback
// picture; a caller that wants one has to take unknownImage() itself.
QString OrqList::image(quint32 orqType, qint32 orqRev, quint32 nebType) const
{
    const int i = find(orqType, orqRev, nebType);
    return i < 0 ? QString() : m_images.at(i);
}

// Resource path of the default configuration, or an empty string for an unknown model. A path that
// is not empty says that the catalogue names a file for the model, not that the file is there.
QString OrqList::defaultConfig(quint32 orqType, qint32 orqRev, quint32 nebType) const
{
    const int i = find(orqType, orqRev, nebType);
    return i < 0 ? QString() : m_defaultConfigs.at(i);
}

// Looks up the catalogue row of a page and hands its texts to the page. It first tries the rows
// that match model, sub-type and module, and falls back to find(), which ignores the sub-type,
// when there are none. The page must not be null and must already know its type, sub-type,
// revision, module and whether it is offline, because all of these steer the choice. The catalogue
// itself is not changed.
void OrqList::describe(OrqObject *page) const
{
    // Starts out default-constructed and stays so when no row is found, so the page is then given
    // an entry without any catalogue data.
    OrqObject::CatalogueEntry entry;
    // The multi-input models share one number and differ by sub-type: a HUMO1 is not
    // described, nor opened offline, with a 2QX8's texts and default configuration.
    // Offline, model 96 is offered as model 32.
    const quint32 orqType = quint32(page->orqType());
    // Rows of exactly this product. Without the sub-type, model 96 with module 14 at 0x200 would
    // have two rows from the same revision, sub-types 4 and 5, and byRevision() would take the
    // latter for both products.
    QVector<int> own;
    for (int r = 0; r < m_orqTypes.size(); ++r) {
        // An offline page of model 32 may also use the rows of model 96. With sub-type 4 and
        // module 14 no row of model 32 fits, and the row of model 96 from 0x200 is the single
        // candidate, taken at any revision. With sub-type 3 there is one from each model, 0x110
        // and 0x141: at 0x120 the former is chosen, at 0x150 the latter. A connected page sees the
        // rows of its own number alone.
        const bool model = m_orqTypes.at(r) == orqType
                           || (page->isOffline() && orqType == 32 && m_orqTypes.at(r) == 96);
        // Sub-type and module must both match here, so the revision is the one thing left to
        // decide between the collected rows. The casts bring the page's values to the unsigned
        // type of the lists, so that equal numbers are compared in the same type.
        if (model && m_orqSubTypes.at(r) == quint32(page->orqSubType())
            && m_nebTypes.at(r) == quint32(page->nebType()))
            own.append(r);
    }
    // The fallback serves a page whose sub-type is not in the catalogue: a model 25 page with a
    // sub-type other than 0 still gets the texts of model 25. It searches under the page's own
    // number, without the widening from 32 to 96. The result is still -1 if the model is not
    // listed with that module.
    const int i = own.isEmpty() ? find(orqType, page->orqRev(), quint32(page->nebType()))
                                : byRevision(own, page->orqRev());
    // All three values are read at the same index, so description, picture and configuration
    // belong to one row. The description is translated at this moment and stored as a finished
    // text; it does not follow a later change of language by itself.
    if (i >= 0) {
        entry.description = descriptionAt(i);
        entry.imagePath = m_images.at(i);
        entry.defaultConfig = m_defaultConfigs.at(i);
    }
    // Called whether or not a row was found, so that the page receives an entry in both cases and
    // an unknown model is reported to it as an empty one.
    page->setCatalogueEntry(entry);
}
