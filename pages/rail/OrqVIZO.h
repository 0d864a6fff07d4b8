#ifndef ORQVIZO_H
#define ORQVIZO_H

#include <QPointer>
#include <QString>

#include "pages/common/CalendarProgramRecord.h"
#include "pages/common/OrqPage.h"

class dlgOutCalendarCfg;

namespace Ui {
class OrqVIZO;
}

// Page of the presence detector (model 39): presence detection mode, fixed or by seven
// weekly programs, vibration sensor, temperature and humidity thresholds and
// calibration, the product variant the device reports, and the live temperature,
// humidity and presence counter.
class OrqVIZO : public OrqPage
{
    Q_OBJECT
public:
    // Presence detection modes (parameter 39; 0 to 3 are also the programs' states).
    enum PresenceMode : quint8 {
        ModeDisabled = 0,
        ModeAlarm = 1,
        ModeCounter = 2,
        ModeMixed = 3,
        ModeCalendar = 4,
    };

    OrqVIZO(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
            QWidget *parent = nullptr);
    OrqVIZO(Comm *comm, QWidget *parent = nullptr);
    ~OrqVIZO() override;


    // Program n (1..7) as parameter 29 + n.
    OrqParam encodeCalendarProgram(int number) const;
    // 0 when the parameter is one of the programs and was taken, -1 otherwise.
    int decodeCalendarProgram(const OrqParam &param);
    const CalendarPrograms &programs() const { return m_programs; }

    // Name of a product variant (parameter 40), "Unknown product" for another code.
    static QString productName(quint8 code);

public slots:
    void on_presenceModeChanged(const QString &text);
    void on_pushButton_cfgOutCalendar_clicked();
    void outCalendarDialog_closed(int result);

protected:
    void writeOwnParams() override;
    Setup setupForm() override;
    void registerParams() override;
    void decodeValue(const OrqParam &param) override;
    void readLiveValues() override;

private:
    Ui::OrqVIZO *ui;
    CalendarPrograms m_programs;
    QPointer<dlgOutCalendarCfg> m_dialog;
};

#endif
