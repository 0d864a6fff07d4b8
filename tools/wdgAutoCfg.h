#ifndef WDGAUTOCFG_H
#define WDGAUTOCFG_H

#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class OrqObject;

namespace Ui {
class wdgAutoCfg;
}

// Batch auto-configuration: writes one configuration file into every device
// plugged on USB HID, one after another, and logs each result. A device is served
// once per plugging; its unplugging lets the next one be served.
class wdgAutoCfg : public QWidget
{
    Q_OBJECT
public:
    explicit wdgAutoCfg(QWidget *parent = nullptr);
    ~wdgAutoCfg() override;

    // A device is being looked for or configured.
    bool isRunning() const { return m_running; }

signals:
    void close();

private slots:
    void onTime();
    void on_pushButton_close_clicked();
    void on_toolButton_selectFile_clicked();

private:
    void serveDevice();
    void configure();
    void dropPage();

    Ui::wdgAutoCfg *ui;
    QFile file;
    QTimer timer;
    // Owned; a nested event loop of the page's own work may outlive a tick.
    QPointer<OrqObject> page;
    bool m_running = false;
};

#endif
