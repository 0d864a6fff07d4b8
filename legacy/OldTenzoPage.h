#ifndef OLDTENZOPAGE_H
#define OLDTENZOPAGE_H

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>

#include "legacy/OldHeldValue.h"
#include "legacy/OldModelPage.h"
#include "legacy/OldTenzoScale.h"

class MainWindowOld;
class OldSendTimes;
class QAbstractButton;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLCDNumber;
class QLineEdit;
class QPushButton;

// The pages of the old analog transmitters: TENZO (current or voltage by product,
// two digital inputs) and TENZO_r20 (signal type chosen in the image). Both read
// and write the same 40-byte image with a two-point calibration.
class OldTenzoPage : public OldModelPage
{
    Q_OBJECT
public:
    enum class Generation { Tenzo, TenzoR20 };

    OldTenzoPage(MainWindowOld *window, Generation generation);

    // Edge type of digital input 1 or 2 (0 none, 1 rising, 2 falling, 3 both).
    int edge(int input) const { return m_edges[input - 1]; }

private:
    OldTenzoScale scaleOf(double y1, double y2) const;
    bool current() const;
    void setUp() override;
    void decode(const quint8 *image) override;
    // The thresholds as every read finds them, so what a read shows depends on the image only.
    void resetThresholds();
    // Calibration, thresholds and offset of an image, their codes held.
    void showCalibration(const quint8 *image);
    // Thresholds and offset from the image read, with the scale of the signal now chosen.
    void decodeScaled(const quint8 *image);
    void showMeasurement(const quint8 *image) override;
    QString encode(quint8 *image) override;
    void yChanged();
    void showUnit(const QString &unit);
    void showReportingType(int type);
    void setEdge(int input, int type);
    void signalTypeChanged(int index);
    void setOffsetRange(const OldTenzoScale &scale);
    // The scale a write sends: Y1 and Y2 as they go into the image.
    OldTenzoScale writtenScale() const;
    // The code a scaled field sends under `s`: as held when nothing moved, else the
    // value in the scale's units; -1 when it does not fit (offset: -1 on failure too).
    bool scaledCode(const OldHeld<QDoubleSpinBox> &held, bool offset, const OldTenzoScale &s, int *code) const;
    // A scaled box and the code it stands for.
    struct Snapped
    {
        QDoubleSpinBox *box = nullptr;
        bool offset = false;
        double last = 0;
        int code = 0;
        bool known = false;
        bool typed = false;
        OldHeld<QDoubleSpinBox> *held = nullptr;
        // Moved by the user since the last read or write.
        bool touched = false;
        // The value the read or the user gave the box, which limits may clamp for a while.
        double wanted = std::numeric_limits<double>::quiet_NaN();
    };
    // Thresholds and offset back to the values read or set, as far as the limits allow.
    void showWanted();
    // A box moved by the user shows a value a code of its field has, so it writes what
    // it shows. A step moves from that code, so the opposite step comes back to it.
    void snap(Snapped &field, bool stepped);
    void written(bool accepted);

    const Generation m_generation;
    OldSendTimes *m_sendTimes = nullptr;

    QDoubleSpinBox *m_y1, *m_y2, *m_low, *m_high, *m_offset;
    QLineEdit *m_unit;
    QList<QLabel *> m_unitLabels;
    QLabel *m_x1, *m_x2;
    QLabel *m_resolution = nullptr;
    QLCDNumber *m_lcd;
    QLabel *m_lcdUnit;
    QComboBox *m_signal = nullptr;

    int m_edges[2] = {0, 0};
    // Fields the boxes may show rounded or clamped: written back as read until edited.
    OldHeld<QDoubleSpinBox> m_heldY1, m_heldY2, m_heldLow, m_heldHigh, m_heldOffset;
    // The scale the held threshold and offset codes were read or written with.
    OldTenzoScale m_heldScale = OldTenzoScale::voltage(0, 0);
    // Values put on the boxes by the page, not by the user: never snapped.
    bool m_showing = false;
    // Y1 and Y2 as the boxes last showed them.
    double m_shownY[2] = {0, 0};
    Snapped m_snapped[3];
    QByteArray m_heldUnit;
    QString m_shownUnit;
    // The unit text and the signal type (-1: none) the last write was built from.
    QString m_builtUnit;
    int m_builtSignal = -1;
};

#endif
