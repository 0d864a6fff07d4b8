#ifndef WDGOUTCALENDAR_H
#define WDGOUTCALENDAR_H

#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

class QListWidget;
class QListWidgetItem;

namespace Ui {
class wdgOutCalendar;
}

// One selectable output or mode of a calendar program: its name in the state
// lists and its value (a code, or a bit mask with multiple choice).
struct OutCalendarEntry
{
    QString name;
    quint8 value = 0;
};

// One weekly program: weekdays (bit 0 Monday .. bit 6 Sunday), start and stop in
// minutes of the UTC day, state inside the range and second state.
struct OutCalendarProgram
{
    quint8 days = 0;
    quint16 start = 0;
    quint16 stop = 0;
    quint8 state1 = 0;
    quint8 state2 = 0;

    bool operator==(const OutCalendarProgram &o) const
    {
        return days == o.days && start == o.start && stop == o.stop && state1 == o.state1
            && state2 == o.state2;
    }
    bool operator!=(const OutCalendarProgram &o) const { return !(*this == o); }
};

// Editor of the seven weekly programs of a device, shown one at a time. It works
// on a copy of the programs the page gave; the hosting dialog keeps or drops the
// edits as a whole.
class wdgOutCalendar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ProgramCount = 7;

    explicit wdgOutCalendar(QWidget *parent = nullptr);
    ~wdgOutCalendar() override;

    // A second call replaces the entries of the first.
    void setOutputs(const OutCalendarEntry *entries, int count, bool multiSelect,
                    const QString &state1Title, const QString &state2Title);

    // Indexes 0..6; another index is ignored.
    void setProgramDays(int index, quint8 mask) { give(index, &OutCalendarProgram::days, mask); }
    void setProgramStart(int index, quint16 minutes) { give(index, &OutCalendarProgram::start, minutes); }
    void setProgramStop(int index, quint16 minutes) { give(index, &OutCalendarProgram::stop, minutes); }
    void setProgramState1(int index, quint8 state) { give(index, &OutCalendarProgram::state1, state); }
    void setProgramState2(int index, quint8 state) { give(index, &OutCalendarProgram::state2, state); }

    // Shows the program whose number the program spin box holds.
    void showProgram();
    // False, and every field 0, for an index outside 0..6.
    bool program(int index, quint8 *days, quint16 *start, quint16 *stop, quint8 *state1,
                 quint8 *state2) const;

    // Back to the programs as the page gave them, every edit dropped.
    void revertEdits();
    // The edited programs become the ones a later revert returns to.
    void commitEdits();

    // Stores the form into the program shown (Ok of the dialog).
    void on_saveCfgFromUI_signal();

signals:
    void signal_saveCfgFromUi();

public slots:
    void spinboxPrgmIdValueChanged(int i);
    void spinboxStartHourChanged(int i);
    void spinboxStopHourChanged(int i);
    void on_listWidget_State1_itemClicked(QListWidgetItem *item);
    void on_listWidget_State2_itemClicked(QListWidgetItem *item);

private:
    // A field of a program as the page gives it: shown and the one a revert returns to.
    template<typename T>
    void give(int index, T OutCalendarProgram::*field, T value)
    {
        if (validIndex(index))
            m_programs[index].*field = m_given[index].*field = value;
    }
    void saveUiToProgram(int number);
    quint8 stateFromList(const QListWidget *list, quint8 shown) const;
    void showStateInList(QListWidget *list, quint8 state);
    void singleChoiceClicked(QListWidget *list, QListWidgetItem *item);
    void singleChoiceChanged(QListWidget *list, QListWidgetItem *item);
    QListWidgetItem *findItem(const QListWidget *list, const QString &name) const;
    static bool validIndex(int index) { return index >= 0 && index < ProgramCount; }
    quint16 startOnForm() const;
    quint16 stopOnForm() const;

    Ui::wdgOutCalendar *ui;
    QVector<OutCalendarProgram> m_programs;
    QVector<OutCalendarProgram> m_given;
    QVector<OutCalendarEntry> m_entries;
    bool m_multiSelect = false;
    QStringList m_dayNames;
    int m_shown = 1;
    // Start and stop as the form showed them for the program shown: a time it cannot
    // show stays as given until one of its spin boxes changes.
    quint16 m_startShown = 0;
    quint16 m_stopShown = 0;
    // A stored state is being put on a list: no choice of the user's.
    bool m_showingState = false;
};

#endif
