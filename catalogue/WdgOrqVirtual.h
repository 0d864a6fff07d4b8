#ifndef WDGORQVIRTUAL_H
#define WDGORQVIRTUAL_H

#include <QPointer>
#include <QWidget>

#include "device/OrqObject.h"

namespace Ui {
class WdgOrqVirtual;
}

// Frame of an offline page (a model picked on the start page or a file opened
// without a device). Its buttons only signal; the main window runs the commands.
class WdgOrqVirtual : public QWidget
{
    Q_OBJECT
public:
    explicit WdgOrqVirtual(QWidget *parent = nullptr);
    ~WdgOrqVirtual() override;

    // Attaches the page once; later calls leave the first page in place.
    void setOrq(OrqObject *page);
    OrqObject *orq() const { return m_orq; }

signals:
    void reload();
    void save();
    void close();

private slots:
    void on_pushButton_reload_clicked();
    void on_pushButton_save_clicked();
    void on_pushButton_close_clicked();

private:
    Ui::WdgOrqVirtual *ui;
    QPointer<OrqObject> m_orq;
};

#endif
