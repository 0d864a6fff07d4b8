#ifndef DLGOUTCALENDARCFG_H
#define DLGOUTCALENDARCFG_H

#include <QDialog>

class QAbstractButton;
class wdgOutCalendar;

namespace Ui {
class dlgOutCalendarCfg;
}

// Modal dialog around the calendar editor. Ok keeps every edit; Cancel, Escape
// or closing the window drops every edit, those of programs left by switching too.
class dlgOutCalendarCfg : public QDialog
{
    Q_OBJECT
public:
    explicit dlgOutCalendarCfg(QWidget *parent = nullptr);
    ~dlgOutCalendarCfg() override;

    wdgOutCalendar *widget() const;

    void done(int result) override;

public slots:
    void okButtonClicked(QAbstractButton *button);

private:
    Ui::dlgOutCalendarCfg *ui;
};

#endif
