#ifndef WDGAQLEDTHOLDCFG_H
#define WDGAQLEDTHOLDCFG_H

#include <QByteArray>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include "widgets/LedZoneRecord.h"

class OrqObject;
class QSpinBox;

namespace Ui {
class wdgAQLedTholdCfg;
}

// CO2 levels at which an air-quality sensor's LED changes colour. The user edits
// the lower bounds; every upper bound stays one below the next zone's lower bound.
class wdgAQLedTholdCfg : public QWidget
{
    Q_OBJECT
public:
    explicit wdgAQLedTholdCfg(QWidget *parent = nullptr);
    ~wdgAQLedTholdCfg() override;

    // Takes the zone layout from the page's firmware revision, for good.
    void setDevice(OrqObject *page);
    LedZoneRecord::Layout layout() const { return m_layout; }

    QByteArray toBytes() const;
    // 0; -1 with nothing changed for a record that is not exactly 4 bytes.
    int fromBytes(const QByteArray &record);

private slots:
    void on_spinBox_excellentUpper_valueChanged(int value);
    void on_spinBox_goodUpper_valueChanged(int value);
    void on_spinBox_mediumUpper_valueChanged(int value);
    void on_spinBox_goodLower_editingFinished();
    void on_spinBox_mediumLower_editingFinished();
    void on_spinBox_badlower_editingFinished();

private:
    bool threeZones() const { return m_layout == LedZoneRecord::ThreeZones; }
    // The lower bounds as read, or as their rules last left them. Leaving a bound that
    // still shows that value is no edit: its rule (rounding, the zones put in order)
    // waits for a value the user changed, and zones a device holds out of order go
    // back as read.
    void settle();
    bool edited(const QSpinBox *box) const;

    Ui::wdgAQLedTholdCfg *ui;
    QPointer<OrqObject> m_page;
    LedZoneRecord::Layout m_layout = LedZoneRecord::FourZones;
    QHash<const QSpinBox *, int> m_settled;
};

#endif
