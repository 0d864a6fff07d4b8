/*
 * Declares a dialog around a terminal widget, which callers reach through widget() to set it up
 * beforehand.
 */
#ifndef DLGUARTTERM_H
#define DLGUARTTERM_H

#include <QDialog>

class OrqObject;
class WdgUartTerm;

namespace Ui {
class DlgUartTerm;
}

// Modal dialog hosting one radio-module terminal.
class DlgUartTerm : public QDialog
{
    Q_OBJECT
public:
    DlgUartTerm(QWidget *parent, OrqObject *page);
    ~DlgUartTerm() override;

    WdgUartTerm *widget() const;

private:
    Ui::DlgUartTerm *ui;
};

#endif
