#ifndef WDGAUTOCFG_H
#define WDGAUTOCFG_H

#include <QWidget>

namespace Ui {
class wdgAutoCfg;
}

// Batch auto-configuration tool, shown in place of the start page while the
// main window's device poll is stopped.
class wdgAutoCfg : public QWidget
{
    Q_OBJECT
public:
    explicit wdgAutoCfg(QWidget *parent = nullptr);
    ~wdgAutoCfg() override;

signals:
    void close();

private slots:
    void on_pushButton_close_clicked();

private:
    Ui::wdgAutoCfg *ui;
};

#endif
