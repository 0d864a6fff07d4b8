#ifndef ORQZENTA_H
#define ORQZENTA_H

#include <QString>

#include <functional>

#include "device/OrqObject.h"

class QDoubleSpinBox;

namespace Ui {
class OrqZenta;
}

// One choice of the period combos: its label and the hours and minutes it stands for.
struct OrqZentaPeriod
{
    QString label;
    quint8 hours = 0;
    quint8 minutes = 0;

    int totalMinutes() const { return hours * 60 + minutes; }
};

// Page of the first-generation temperature sensor (model 8): operating mode, sampling
// and statement periods, temperature thresholds as raw sensor codes, comfort-zone delta,
// offset, keep-alive period and the LoRaWAN pairing. No live values, no clock.
class OrqZenta : public OrqObject
{
    Q_OBJECT
public:
    OrqZenta(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
             QWidget *parent = nullptr);
    OrqZenta(Comm *comm, QWidget *parent = nullptr);
    ~OrqZenta() override;

    void setValues(QList<OrqParam> &params) override;
    void getValues() override;

    // The periods the combos offer, in their order.
    static const QVector<OrqZentaPeriod> &periodTable();
    // Hours and minutes last received for each period: a period comes in two halves
    // (hours, then minutes), matched against the table after each.
    static OrqZentaPeriod pendingStatementPeriod;
    static OrqZentaPeriod pendingSamplingPeriod;

    // The sensor's own temperature code.
    static quint16 rawCode(double celsius);
    static double temperature(quint16 code);

public slots:
    void on_doubleSpinBox_Seuil_haut_ZENTA_r20_valueChanged(double arg1);
    void on_doubleSpinBox_Seuil_bas_ZENTA_r20_valueChanged(double arg1);

protected:
    // The values kept as read, the periods held and what the ranges keep.
    std::function<void()> shownMemory() override;

private:
    // A device value the form cannot show as it is (no item for it, a value rounded or
    // clipped by its spin box): written back as read until the user changes that control.
    struct Held
    {
        bool on = false;
        quint32 raw = 0;
        double shown = 0;
    };
    // The other limit's minimum (else maximum) set to the bound.
    void linkThreshold(QDoubleSpinBox *other, bool minimum, double bound, bool otherListed);
    // Each limit bounds the other, the one named first before the other.
    void boundEachOther(bool lowFirst);
    // The two limits' values and ranges, low first.
    struct LimitsShown
    {
        double value[2] = {0, 0};
        double minimum[2] = {0, 0};
        double maximum[2] = {0, 0};
    };
    LimitsShown limitsShown() const;
    void restoreLimits(const LimitsShown &limits);

    void init();
    void decode(const OrqParam &param);
    void decodePeriod(bool statement);
    void holdSpin(Held &held, quint32 raw, quint32 shownRaw, double shown);
    quint32 spinValue(const Held &held, double shown, quint32 value) const;
    bool isEnergySaver() const;
    OrqZentaPeriod row(int index) const;
    OrqZentaPeriod samplingPeriod() const;
    OrqZentaPeriod statementPeriod() const;

    Ui::OrqZenta *ui;
    bool m_decoding = false;
    Held m_keepAlive;
    Held m_mode;
    Held m_pairing;
    Held m_delta;
    Held m_low;
    Held m_high;
    Held m_offset;
    bool m_samplingHeld = false;
    bool m_statementHeld = false;
    OrqZentaPeriod m_heldSampling;
    OrqZentaPeriod m_heldStatement;
    // The user set the periodical page's one period, or picked a mode: in the periodical
    // mode the statement period follows the sampling period from then on.
    bool m_statementFollowsSampling = false;
    // Each limit shows the value a list gave it, not yet edited by the user.
    bool m_lowListed = false;
    bool m_highListed = false;
};

#endif
