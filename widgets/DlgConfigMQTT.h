#ifndef DLGCONFIGMQTT_H
#define DLGCONFIGMQTT_H

#include <QDialog>

class QAbstractButton;
class WdgConfigMQTT;

namespace Ui {
class DlgConfigMQTT;
}

// Dialog around the MQTT editor; OK pushes the edited files to the modem.
class DlgConfigMQTT : public QDialog
{
    Q_OBJECT
public:
    explicit DlgConfigMQTT(QWidget *parent = nullptr);
    ~DlgConfigMQTT() override;

    WdgConfigMQTT *widget() const;

public slots:
    void okButtonClicked(QAbstractButton *button);

protected:
    void showEvent(QShowEvent *event) override;

private:
    Ui::DlgConfigMQTT *ui;
};

#endif
