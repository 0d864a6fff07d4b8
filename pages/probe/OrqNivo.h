#ifndef ORQNIVO_H
#define ORQNIVO_H

#include <QList>

#include "pages/common/OrqPage.h"

class QSpinBox;

namespace Ui {
class OrqNivo;
}

// Page of the level sensor (model 16): level threshold, level offset, the detection
// zones of the time-of-flight sensor, its maximum distance, data logging and the live
// level with a filling bar.
class OrqNivo : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Firmware revisions that change the page.
    static bool hasDetection(int orqRev);
    static bool hasMaxDistance(int orqRev);
    // From 1.0.6 on the live level comes in millimetres.
    static bool levelInMillimetres(int orqRev);

    int lastLevel() const { return m_lastLevel; }

public slots:
    void on_spinBoxDepthOfTankMin_valueChanged(int arg1);
    void on_spinBoxDepthOfTankMax_valueChanged(int arg1);

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void writeOwnParams() override;
    void readLiveValues() override;
    bool timestampOn() const override;

private:
    void updateFillingBar();

    Ui::OrqNivo *ui = nullptr;
    quint16 m_lastLevel = 0;
    QList<QSpinBox *> m_rangeSpins;
    QList<QSpinBox *> m_amplitudeSpins;
};

#endif
