#ifndef WDGMAIN_H
#define WDGMAIN_H

#include <QString>
#include <QWidget>

namespace Ui {
class WdgMain;
}

// Start page: how to reach a device, the Bluetooth LE scan list and the offline
// model picker. It only passes the user's picks on to the main window.
class WdgMain : public QWidget
{
    Q_OBJECT
public:
    explicit WdgMain(QWidget *parent = nullptr);
    ~WdgMain() override;

signals:
    void OnOrqPicked(int orqType, int orqSubType, int orqRev, int nebType);
    void OnOrqBlePicked(QString address);
    void OnNebBlePicked(QString address);

private slots:
    void _onOrqPicked(int orqType, int orqSubType, int orqRev, int nebType);
    void _onOrqBlePicked(QString address);
    void _onNebBlePicked(QString address);

private:
    Ui::WdgMain *ui;
};

#endif
