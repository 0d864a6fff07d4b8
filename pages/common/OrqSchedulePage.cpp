/*
 * Moves a page's weekly programs between m_programs, the parameter list and the schedule dialog,
 * keeping no copy of a program itself; setFirstProgram() has to run before registration, which
 * takes its ids from m_programs.
 */
#include "pages/common/OrqSchedulePage.h"

#include "widgets/dlgOutCalendarCfg.h"

OrqParam OrqSchedulePage::encodeCalendarProgram(int number) const
{
    return m_programs.encode(number, true);
}

int OrqSchedulePage::decodeCalendarProgram(const OrqParam &param)
{
    return m_programs.decode(param) ? 0 : -1;
}

void OrqSchedulePage::registerCalendarPrograms()
{
    // Numbers start at 1, so program n has id firstId() + n - 1: from a first id of 40, program 3
    // is parameter 42.
    for (int n = 1; n <= CalendarPrograms::Count; ++n)
        defineParam(quint8(m_programs.firstId() + n - 1), tr("Calendar program %1").arg(n),
                    tr("Bad calendar program %1").arg(n), true);
}

void OrqSchedulePage::writeCalendarPrograms()
{
    for (int n = 1; n <= CalendarPrograms::Count; ++n)
        addParam(encodeCalendarProgram(n));
}

void OrqSchedulePage::openCalendarDialog(const QString &title,
                                         const QVector<OutCalendarEntry> &modes,
                                         const QString &outsideTitle)
{
    dlgOutCalendarCfg *dialog = m_programs.createDialog(
        this, title, modes, false, tr("Mode inside program range"), outsideTitle);
    // Stored before the dialog runs, as outCalendarDialog_closed() falls back on it when sender()
    // is no such dialog.
    m_dialog = dialog;
    execCalendarDialog(dialog);
}

void OrqSchedulePage::outCalendarDialog_closed(int result)
{
    auto *dialog = qobject_cast<dlgOutCalendarCfg *>(sender());
    m_programs.dialogClosed(dialog ? dialog : m_dialog.data(), result);
}
