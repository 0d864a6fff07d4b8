#include "widgets/wdgOutCalendar.h"

#include "ui_wdgOutCalendar.h"
#include "widgets/RangeKeeper.h"

#include <QListWidgetItem>
#include <QScopedValueRollback>

wdgOutCalendar::wdgOutCalendar(QWidget *parent)
    : QWidget(parent),
      ui(new Ui::wdgOutCalendar),
      m_programs(ProgramCount),
      m_given(ProgramCount)
{
    ui->setupUi(this);

    m_dayNames = QStringList{tr("Monday"), tr("Tuesday"), tr("Wednesday"), tr("Thursday"),
                             tr("Friday"), tr("Saturday"), tr("Sunday")};
    for (const QString &name : qAsConst(m_dayNames)) {
        auto *item = new QListWidgetItem(name, ui->listWidget_weekdays);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_shown = ui->spinBox_prgmID->value();

    connect(ui->spinBox_prgmID, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &wdgOutCalendar::spinboxPrgmIdValueChanged);
    connect(ui->spinBox_start_hours, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &wdgOutCalendar::spinboxStartHourChanged);
    connect(ui->spinBox_stop_hours, QOverload<int>::of(&QSpinBox::valueChanged), this,
            &wdgOutCalendar::spinboxStopHourChanged);
    connect(this, &wdgOutCalendar::signal_saveCfgFromUi, this,
            &wdgOutCalendar::on_saveCfgFromUI_signal);
    // One choice stays one however the check changes: a click on the box, the space
    // bar on the current entry, or the program itself.
    for (QListWidget *list : {ui->listWidget_State1, ui->listWidget_State2})
        connect(list, &QListWidget::itemChanged, this,
                [this, list](QListWidgetItem *item) { singleChoiceChanged(list, item); });
}

wdgOutCalendar::~wdgOutCalendar()
{
    delete ui;
}

void wdgOutCalendar::setOutputs(const OutCalendarEntry *entries, int count, bool multiSelect,
                                const QString &state1Title, const QString &state2Title)
{
    const QScopedValueRollback<bool> showing(m_showingState, true);
    m_entries.clear();
    ui->listWidget_State1->clear();
    ui->listWidget_State2->clear();
    m_multiSelect = multiSelect;
    for (int i = 0; entries && i < count; ++i) {
        m_entries.append(entries[i]);
        for (QListWidget *list : {ui->listWidget_State1, ui->listWidget_State2}) {
            auto *item = new QListWidgetItem(entries[i].name, list);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }

    const QString titles[2] = {state1Title, state2Title};
    for (int tab = 0; tab < 2; ++tab) {
        ui->tabWidget->setTabEnabled(tab, !titles[tab].isNull());
        ui->tabWidget->setTabText(tab, titles[tab].isNull() ? QString() : titles[tab]);
    }
}

void wdgOutCalendar::showProgram()
{
    const int number = ui->spinBox_prgmID->value();
    const OutCalendarProgram &p = m_programs.at(number - 1);

    // Hours before minutes: the hour fixes the minutes' maximum (0 at 24 h).
    ui->spinBox_start_hours->setValue(p.start / 60);
    ui->spinBox_start_minutes->setValue(p.start % 60);
    ui->spinBox_stop_hours->setValue(p.stop / 60);
    ui->spinBox_stop_minutes->setValue(p.stop % 60);
    // The program's own times, whatever the hours before cut on the way.
    for (QSpinBox *minutes : {ui->spinBox_start_minutes, ui->spinBox_stop_minutes})
        RangeKeeper::of(minutes)->forget();

    for (int i = 0; i < m_dayNames.size(); ++i) {
        if (QListWidgetItem *item = findItem(ui->listWidget_weekdays, m_dayNames.at(i)))
            item->setCheckState((p.days >> i) & 1 ? Qt::Checked : Qt::Unchecked);
    }
    showStateInList(ui->listWidget_State1, p.state1);
    showStateInList(ui->listWidget_State2, p.state2);
    m_shown = number;
    m_startShown = startOnForm();
    m_stopShown = stopOnForm();
}

quint16 wdgOutCalendar::startOnForm() const
{
    return quint16(ui->spinBox_start_hours->value() * 60 + ui->spinBox_start_minutes->value());
}

quint16 wdgOutCalendar::stopOnForm() const
{
    return quint16(ui->spinBox_stop_hours->value() * 60 + ui->spinBox_stop_minutes->value());
}

bool wdgOutCalendar::program(int index, quint8 *days, quint16 *start, quint16 *stop,
                             quint8 *state1, quint8 *state2) const
{
    const OutCalendarProgram p = validIndex(index) ? m_programs.at(index) : OutCalendarProgram();
    if (days)
        *days = p.days;
    if (start)
        *start = p.start;
    if (stop)
        *stop = p.stop;
    if (state1)
        *state1 = p.state1;
    if (state2)
        *state2 = p.state2;
    return validIndex(index);
}

void wdgOutCalendar::revertEdits()
{
    m_programs = m_given;
    showProgram();
}

void wdgOutCalendar::commitEdits()
{
    m_given = m_programs;
}

void wdgOutCalendar::on_saveCfgFromUI_signal()
{
    saveUiToProgram(m_shown);
}

void wdgOutCalendar::spinboxPrgmIdValueChanged(int i)
{
    // The program left keeps its edits; the dialog's Cancel drops them all.
    saveUiToProgram(m_shown);
    showProgram();
    m_shown = i;
}

// 24:00 is the latest time; minutes 24 h cut come back with an earlier hour.
void wdgOutCalendar::spinboxStartHourChanged(int i)
{
    RangeKeeper::of(ui->spinBox_start_minutes)->setMaximum(i < 24 ? 59 : 0);
}

void wdgOutCalendar::spinboxStopHourChanged(int i)
{
    RangeKeeper::of(ui->spinBox_stop_minutes)->setMaximum(i < 24 ? 59 : 0);
}

void wdgOutCalendar::on_listWidget_State1_itemClicked(QListWidgetItem *item)
{
    singleChoiceClicked(ui->listWidget_State1, item);
}

void wdgOutCalendar::on_listWidget_State2_itemClicked(QListWidgetItem *item)
{
    singleChoiceClicked(ui->listWidget_State2, item);
}

void wdgOutCalendar::saveUiToProgram(int number)
{
    if (!validIndex(number - 1))
        return;
    OutCalendarProgram &p = m_programs[number - 1];
    // A time past the day's end shows clipped: it is the program's only once edited.
    if (number != m_shown || startOnForm() != m_startShown)
        p.start = startOnForm();
    if (number != m_shown || stopOnForm() != m_stopShown)
        p.stop = stopOnForm();
    // Bits past Sunday have no box and stay as they were.
    quint8 days = quint8(p.days & ~quint8((1u << m_dayNames.size()) - 1));
    for (int i = 0; i < m_dayNames.size(); ++i) {
        const QListWidgetItem *item = findItem(ui->listWidget_weekdays, m_dayNames.at(i));
        if (item && item->checkState() == Qt::Checked)
            days |= quint8(1u << i);
    }
    p.days = days;
    p.state1 = stateFromList(ui->listWidget_State1, p.state1);
    p.state2 = stateFromList(ui->listWidget_State2, p.state2);
}

quint8 wdgOutCalendar::stateFromList(const QListWidget *list, quint8 shown) const
{
    if (m_multiSelect) {
        // Bits that no entry offers cannot be edited here and stay as they were.
        quint8 offered = 0;
        for (const OutCalendarEntry &e : m_entries)
            offered |= e.value;
        quint8 state = shown & quint8(~offered);
        for (const OutCalendarEntry &e : m_entries) {
            const QListWidgetItem *item = findItem(list, e.name);
            if (!item)
                continue;
            if (item->checkState() == Qt::Checked)
                state |= e.value;
            else
                state &= quint8(~e.value);
        }
        return state;
    }

    bool known = false;
    for (const OutCalendarEntry &e : m_entries) {
        const QListWidgetItem *item = findItem(list, e.name);
        if (item && item->checkState() == Qt::Checked)
            return e.value;
        known = known || e.value == shown;
    }
    // A code the list has no entry for shows nothing checked; it goes back as it
    // came rather than as 0, so Ok without an edit changes nothing.
    return known ? 0 : shown;
}

void wdgOutCalendar::showStateInList(QListWidget *list, quint8 state)
{
    // A stored state is shown as it is, also one that checks no entry.
    const QScopedValueRollback<bool> showing(m_showingState, true);
    for (const OutCalendarEntry &e : qAsConst(m_entries)) {
        QListWidgetItem *item = findItem(list, e.name);
        if (!item)
            continue;
        const bool on = m_multiSelect ? (state & e.value) == e.value : state == e.value;
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
}

void wdgOutCalendar::singleChoiceClicked(QListWidget *list, QListWidgetItem *item)
{
    if (m_multiSelect || !item)
        return;
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setCheckState(list->item(i) == item ? Qt::Checked : Qt::Unchecked);
}

void wdgOutCalendar::singleChoiceChanged(QListWidget *list, QListWidgetItem *item)
{
    if (m_multiSelect || m_showingState || !item)
        return;
    if (item->checkState() == Qt::Checked) {
        // The entry checked last is the choice.
        singleChoiceClicked(list, item);
        return;
    }
    // The chosen entry is left for another one, never for none.
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->checkState() == Qt::Checked)
            return;
    }
    item->setCheckState(Qt::Checked);
}

QListWidgetItem *wdgOutCalendar::findItem(const QListWidget *list, const QString &name) const
{
    const QList<QListWidgetItem *> found = list->findItems(name, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.first();
}
