#ifndef ORQSCHEDULEPAGE_H
#define ORQSCHEDULEPAGE_H

#include <QPointer>
#include <QString>
#include <QVector>

#include "pages/common/CalendarProgramRecord.h"
#include "pages/common/OrqPage.h"

class dlgOutCalendarCfg;

// A sensor page whose device runs seven weekly programs, kept in parameters from the
// page's first program id on and edited in the schedule dialog. The page registers and
// writes them through registerCalendarPrograms() and writeCalendarPrograms(), hands
// them to decodeCalendarProgram() and opens the dialog with openCalendarDialog().
class OrqSchedulePage : public OrqPage
{
    Q_OBJECT
public:
    // Program n (1..7).
    OrqParam encodeCalendarProgram(int number) const;
    // 0 when the parameter is one of the programs and was taken, -1 otherwise.
    int decodeCalendarProgram(const OrqParam &param);
    const CalendarPrograms &programs() const { return m_programs; }

public slots:
    void outCalendarDialog_closed(int result);

protected:
    using OrqPage::OrqPage;

    // The programs' first parameter; set in setupForm().
    void setFirstProgram(quint8 id) { m_programs = CalendarPrograms(id); }

    void registerCalendarPrograms();
    void writeCalendarPrograms();
    // The states a program may start in are `modes`; an empty `outsideTitle` leaves the
    // state at stop to pass through unchanged.
    void openCalendarDialog(const QString &title, const QVector<OutCalendarEntry> &modes,
                            const QString &outsideTitle);

private:
    CalendarPrograms m_programs{0};
    QPointer<dlgOutCalendarCfg> m_dialog;
};

#endif
