/*
 * Packs weekly programs into 6-byte records and carries them between the device's parameters and
 * the schedule dialog. Incoming values pass through decode() and merge() into m_programs, and
 * encode() packs them again for writing. For editing, createDialog() fills a dialog from
 * m_programs, and dialogClosed() takes the result back only if it was accepted.
 */
#include "pages/common/CalendarProgramRecord.h"

#include <QDialog>

#include "link/LogCategories.h"
#include "widgets/dlgOutCalendarCfg.h"

QByteArray CalendarProgramRecord::toBytes(const OutCalendarProgram &p)
{
    QByteArray b(Size, '\0');
    // Two 12-bit minutes share three bytes. Start 485 (0x1E5, 08:05) and stop 1080 (0x438, 18:00)
    // give 1E 54 38.
    b[0] = char((p.start >> 4) & 0xFF);
    b[1] = char(((p.start & 0x0F) << 4) | ((p.stop >> 8) & 0x0F));
    b[2] = char(p.stop & 0xFF);
    b[3] = char(p.days);
    b[4] = char(p.state1);
    b[5] = char(p.state2);
    return b;
}

bool CalendarProgramRecord::fromBytes(const QByteArray &bytes, OutCalendarProgram *program)
{
    if (bytes.size() != Size)
        return false;
    // The step through quint8 stops bytes from 0x80 up from turning negative before they are
    // shifted.
    const auto at = [&bytes](int i) { return quint16(quint8(bytes.at(i))); };
    program->start = quint16((at(0) << 4) | (at(1) >> 4));
    program->stop = quint16(((at(1) & 0x0F) << 8) | at(2));
    program->days = quint8(at(3));
    program->state1 = quint8(at(4));
    program->state2 = quint8(at(5));
    return true;
}

bool CalendarProgramRecord::merge(OutCalendarProgram *current, const QByteArray &chunk, int index)
{
    if (index < 0 || index >= Size || chunk.isEmpty())
        return false;
    // The current program supplies the bytes the chunk does not cover.
    QByteArray whole = toBytes(*current);
    // A 4-byte chunk at index 4 is cut to 2 bytes, which keeps the loop inside the record.
    const int n = qMin(chunk.size(), Size - index);
    for (int i = 0; i < n; ++i)
        whole[index + i] = chunk.at(i);
    // This cannot fail, since the merged array still has exactly Size bytes.
    return fromBytes(whole, current);
}

CalendarPrograms::CalendarPrograms(quint8 firstId) : m_firstId(firstId), m_programs(Count) {}

OutCalendarProgram CalendarPrograms::program(int index) const
{
    return index >= 0 && index < Count ? m_programs.at(index) : OutCalendarProgram();
}

void CalendarPrograms::setProgram(int index, const OutCalendarProgram &program)
{
    if (index >= 0 && index < Count)
        m_programs[index] = program;
}

OrqParam CalendarPrograms::encode(int number, bool buffered) const
{
    // The number counts from 1 while m_programs counts from 0. Callers must stay within 1 to 7,
    // because program() answers others with an empty program while the id would fall outside the
    // block.
    const quint8 id = quint8(m_firstId + number - 1);
    const QByteArray bytes = CalendarProgramRecord::toBytes(program(number - 1));
    return buffered ? OrqParam(id, bytes, quint8(0)) : OrqParam(id, bytes);
}

bool CalendarPrograms::decode(const OrqParam &param)
{
    if (!owns(param.param()))
        return false;
    // owns() has limited the id, so k is 0 to 6 and can index m_programs directly.
    const int k = param.param() - m_firstId;
    // A plain value counts as starting at byte 0. If it is short, say 3 bytes, it replaces start
    // and stop and leaves the days and states as they were.
    const int index = param.isBuf() ? param.index() : 0;
    if (!CalendarProgramRecord::merge(&m_programs[k], param.data(), index)) {
        qCWarning(lcRail) << "calendar program" << k + 1 << "of" << param.size()
                          << "bytes at index" << index << "ignored";
        return false;
    }
    return true;
}

void CalendarPrograms::showIn(wdgOutCalendar *editor) const
{
    for (int k = 0; k < Count; ++k) {
        const OutCalendarProgram &p = m_programs.at(k);
        editor->setProgramDays(k, p.days);
        editor->setProgramStart(k, p.start);
        editor->setProgramStop(k, p.stop);
        editor->setProgramState1(k, p.state1);
        editor->setProgramState2(k, p.state2);
    }
    editor->showProgram();
}

void CalendarPrograms::takeFrom(const wdgOutCalendar *editor)
{
    for (int k = 0; k < Count; ++k) {
        OutCalendarProgram &p = m_programs[k];
        editor->program(k, &p.days, &p.start, &p.stop, &p.state1, &p.state2);
    }
}

dlgOutCalendarCfg *CalendarPrograms::createDialog(QWidget *parent, const QString &title,
                                                  const QVector<OutCalendarEntry> &entries,
                                                  bool multiSelect, const QString &state1Title,
                                                  const QString &state2Title) const
{
    auto *dialog = new dlgOutCalendarCfg(parent);
    dialog->setWindowTitle(title);
    // The outputs and column titles are set before showIn() loads the programs and refreshes the
    // editor.
    dialog->widget()->setOutputs(entries.constData(), entries.size(), multiSelect, state1Title,
                                 state2Title);
    showIn(dialog->widget());
    return dialog;
}

void CalendarPrograms::dialogFinished(const dlgOutCalendarCfg *dialog, int result)
{
    // Cancel gives the page's programs back untouched.
    if (dialog && result == QDialog::Accepted)
        takeFrom(dialog->widget());
}

void CalendarPrograms::dialogClosed(dlgOutCalendarCfg *dialog, int result)
{
    // The editor has to be read before the dialog is scheduled for deletion. deleteLater() waits
    // for the event loop, so this can run from a signal of the dialog itself.
    dialogFinished(dialog, result);
    if (dialog)
        dialog->deleteLater();
}
