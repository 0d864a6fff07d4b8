#ifndef ORQTHERV_H
#define ORQTHERV_H

#include "pages/common/OrqPage.h"

namespace Ui {
class OrqTherv;
}

// Page of the two-probe temperature sensor (model 34): one probe on a pull-up input and
// one on a pull-down input, each with its threshold and live reading. A live page asks
// the device which probes are fitted and hides the controls of a missing one.
class OrqTherv : public OrqPage
{
    Q_OBJECT
public:
    using OrqPage::OrqPage;

    // Probes the device reported: bit 0 pull-up, bit 1 pull-down; 0 until it answered.
    quint8 probes() const { return probeMask; }
    bool probesKnown() const { return m_probesKnown; }

protected:
    Setup setupForm() override;
    void registerParams() override;
    void hideControls() override;
    void readLiveValues() override;

private:
    void readProbes();

    Ui::OrqTherv *ui = nullptr;
    quint8 probeMask = 0;
    bool m_probesKnown = false;
};

#endif
