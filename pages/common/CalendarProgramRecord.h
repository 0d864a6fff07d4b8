#ifndef CALENDARPROGRAMRECORD_H
#define CALENDARPROGRAMRECORD_H

#include <QByteArray>
#include <QString>
#include <QVector>

#include "device/OrqParam.h"
#include "widgets/wdgOutCalendar.h"

class dlgOutCalendarCfg;
class QWidget;

// One weekly program as the calendar-driven devices carry it, 6 bytes:
//   byte 0      start minute, bits 11-4
//   byte 1      start minute bits 3-0 in bits 7-4, stop minute bits 11-8 in bits 3-0
//   byte 2      stop minute, bits 7-0
//   byte 3      weekday mask, bit 0 Monday .. bit 6 Sunday
//   byte 4, 5   state at start, state at stop (their meaning belongs to the page)
// Minutes are minutes of the UTC day.
class CalendarProgramRecord
{
public:
    static constexpr int Size = 6;

    static QByteArray toBytes(const OutCalendarProgram &program);
    // Exactly Size bytes; false, with `program` untouched, for anything else.
    static bool fromBytes(const QByteArray &bytes, OutCalendarProgram *program);
    // `current` with the chunk's bytes laid over it from the chunk's index on; bytes
    // beyond the record are ignored. False, and `current` unchanged, when the chunk
    // starts past the record or carries nothing.
    static bool merge(OutCalendarProgram *current, const QByteArray &chunk, int index);
};

// The seven programs of a page, travelling as seven consecutive parameters, and their
// hand-over to the schedule dialog.
class CalendarPrograms
{
public:
    static constexpr int Count = wdgOutCalendar::ProgramCount;

    // Programs 1..7 in parameters firstId .. firstId + 6.
    explicit CalendarPrograms(quint8 firstId);

    quint8 firstId() const { return m_firstId; }
    bool owns(quint8 id) const { return id >= m_firstId && id < m_firstId + Count; }

    // Index 0..6; an index outside gives an empty program and sets nothing.
    OutCalendarProgram program(int index) const;
    void setProgram(int index, const OutCalendarProgram &program);

    // Program n (1..7) as its parameter: one chunk at index 0 when `buffered`, else a
    // plain value.
    OrqParam encode(int number, bool buffered) const;
    // A parameter of the programs, whole or a chunk at its index, taken into its
    // program; false, with nothing changed, for another id or a malformed value.
    bool decode(const OrqParam &param);

    // The dialog's editor shows the programs; the page then runs the dialog.
    void showIn(wdgOutCalendar *editor) const;
    // The editor's programs become the page's (the dialog was accepted).
    void takeFrom(const wdgOutCalendar *editor);

    // A new dialog, child of `parent`, titled and filled with the entries and programs.
    dlgOutCalendarCfg *createDialog(QWidget *parent, const QString &title,
                                    const QVector<OutCalendarEntry> &entries, bool multiSelect,
                                    const QString &state1Title, const QString &state2Title) const;
    // Keeps what the dialog holds when it was accepted; any other result keeps the
    // programs as they were.
    void dialogFinished(const dlgOutCalendarCfg *dialog, int result);
    // As dialogFinished, then the dialog goes: one dialog a click.
    void dialogClosed(dlgOutCalendarCfg *dialog, int result);

private:
    quint8 m_firstId;
    QVector<OutCalendarProgram> m_programs;
};

#endif
