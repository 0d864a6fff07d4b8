#ifndef OLDONEEDIT_H
#define OLDONEEDIT_H

// One edit a user makes on each old page, and the bytes of the device's
// configuration it sets: the suites that check what a device holds after a
// Write compare with these, written here, never with what another run wrote.

#include <QAbstractSpinBox>
#include <QByteArray>
#include <QLineEdit>
#include <QList>
#include <QPair>
#include <QTest>
#include <QWidget>

#include "OldSweepKit.h"
#include "OldTestKit.h"

namespace OldSweep {

using Bytes = QList<QPair<int, int>>;

inline QByteArray withBytes(QByteArray image, const Bytes &bytes)
{
    for (const auto &b : bytes)
        image[b.first] = char(b.second);
    return image;
}

// A value typed into a box or a line, or Space on a check box or a radio button
// (no text); and the bytes it sets.
struct Edit
{
    const char *control = nullptr;
    const char *typed = nullptr;
    Bytes bytes;
};

struct OneEdit
{
    const char *model;
    // The configuration the device holds: the table's first (or second), with values
    // no control can show (channel 600, `58 02`) where the page has a radio, and the
    // counters a Write sends as 0 already 0.
    Bytes image;
    bool second = false;
    Edit edit;
};

inline const QList<OneEdit> &oneEdits()
{
    static const QList<OneEdit> edits = {
        {"PYRA", {}, false, {"doubleSpinBox_Offset_PYRA", "1", {{23, 0x20}}}},
        {"PYRA_r20", {}, false, {"doubleSpinBox_Offset_PYRA_r20", "1", {{23, 0x08}}}},
        {"PYRA_868", {{24, 0x58}, {25, 0x02}}, false, {"spinBox_adressModem_Master_PYRA_868", "20", {{28, 20}}}},
        {"PYRA2D_r10", {}, false, {"doubleSpinBox_Offset_S1_PYRA2D_r10", "1", {{27, 0x10}}}},
        // 25 °C as the sensor's code: (25 + 46.85) * 65536 / 175.72, 26796.
        {"ZENTA_r10", {}, false, {"doubleSpinBox_Seuil_haut_ZENTA_r10", "25", {{13, 0xAC}, {14, 0x68}}}},
        {"ZENTA_r20", {}, false, {"doubleSpinBox_delta_ZENTA_r20", "2", {{24, 20}}}},
        {"ZENTA_868", {{24, 0x58}, {25, 0x02}}, false, {"spinBox_adressModem_Master_ZENTA_868", "20", {{28, 20}}}},
        {"PULSA", {}, false, {"checkBox_Cut_PULSA", nullptr, {{10, 0x80}}}},
        {"PULSA_r2x",
         {{14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}, {19, 0}, {20, 0}, {21, 0}},
         false,
         {"checkBox_Cut_PULSA_r2x", nullptr, {{10, 0xC0}}}},
        {"PULSA4_r2x", {{14, 0}}, false, {"checkBox_Cut_PULSA4_r2x", nullptr, {{10, 0xC1}}}},
        {"PULSA2_868_r_10", {{14, 0x58}, {15, 0x02}}, true,
         {"spinBox_adressModem_Slave_PULSA2_868_r_10", "20", {{18, 20}}}},
        {"TENZO", {}, false, {"checkBox_envoi_T3_TENZO", nullptr, {{10, 0x31}}}},
        // The third send time off: its bit alone.
        {"TENZO_r20", {}, false, {"checkBox_envoi_T3_TENZO_r20", nullptr, {{10, 0x35}}}},
        {"PULSX_PS_r20", {{14, 0x58}, {15, 0x02}}, false,
         {"spinBox_adressModem_Master_PULSX_PS_r20", "20", {{18, 20}}}},
        {"ORQ_PULSIO_LoRa", {{14, 0x58}, {15, 0x02}}, false,
         {"spinBox_adressModem_Master_ORQ_PULSIO_LoRa", "20", {{18, 20}}}},
        {"ORQ_SERO_r00", {{7, 0x02}, {8, 0x58}}, false, {"spinBox_addressModem_Slave_ORQ_SERO_r00", "20", {{3, 20}}}},
        {"ORQ_HOPR_r00", {{3, 0x02}, {4, 0x58}}, false, {"spinBox_adressModem", "20", {{5, 20}}}},
        {"ORQ_SEROLW_r00", {}, false, {"spinBox_Device1_Master", "20", {{12, 20}}}},
    };
    return edits;
}

// What a Write with no edit after an accepted restore sends beyond the device's
// defaults: the input/output pages keep their tab (the Master one, as the table's
// first image), inputs and meter-reading period over a restore; the LoRa twin's
// Master panel shows the factory channel 160 as its last, 26.
inline Bytes keptOverRestore(const char *model)
{
    Bytes out;
    if (qstrcmp(model, "PULSX_PS_r20") == 0 || qstrcmp(model, "ORQ_PULSIO_LoRa") == 0)
        out = {{10, 0x01}, {11, 0x5D}, {12, 30}, {13, 2}};
    if (qstrcmp(model, "ORQ_PULSIO_LoRa") == 0)
        out << qMakePair(14, 26);
    return out;
}

inline const OneEdit *oneEditOf(const char *model)
{
    for (const OneEdit &e : oneEdits()) {
        if (qstrcmp(e.model, model) == 0)
            return &e;
    }
    return nullptr;
}

// Whether the page shows the edit's control, so that a user can make it.
inline bool canEdit(QWidget *page, const Edit &edit)
{
    auto *control = page->findChild<QWidget *>(QLatin1String(edit.control));
    return control && control->isVisibleTo(page) && control->isEnabled();
}

// Makes the edit as a user does: false when the page does not show the control,
// or the edit changed nothing the control shows.
inline bool makeEdit(QWidget *page, const Edit &edit)
{
    if (!canEdit(page, edit))
        return false;
    auto *control = page->findChild<QWidget *>(QLatin1String(edit.control));
    const QString before = shownValue(control);
    if (!edit.typed) {
        QTest::keyClick(control, Qt::Key_Space);
    } else if (auto *box = qobject_cast<QAbstractSpinBox *>(control)) {
        userTypes(box, QLatin1String(edit.typed));
    } else if (auto *line = qobject_cast<QLineEdit *>(control)) {
        line->selectAll();
        QTest::keyClicks(line, QLatin1String(edit.typed));
        QTest::keyClick(line, Qt::Key_Return);
    } else {
        return false;
    }
    return shownValue(control) != before;
}

} // namespace OldSweep

#endif
