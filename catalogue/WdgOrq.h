#ifndef WDGORQ_H
#define WDGORQ_H

#include <QPointer>
#include <QWidget>
#include <functional>

#include "catalogue/LinkKind.h"
#include "device/OrqObject.h"

namespace Ui {
class WdgOrq;
}

// Frame of a connected device's page: identity header and the device commands.
// The main window owns the page; the frame only hosts its widget.
class WdgOrq : public QWidget
{
    Q_OBJECT
public:
    explicit WdgOrq(QWidget *parent = nullptr);
    ~WdgOrq() override;

    // Attaches the page once; later calls leave the first page in place.
    void setOrq(OrqObject *page, LinkKind kind);
    OrqObject *orq() const { return m_orq; }
    // Asked before each device command: false refuses it, because something else
    // runs. None: every command runs.
    void setGate(std::function<bool()> gate) { m_gate = std::move(gate); }

signals:
    void close();

private slots:
    void on_pushButton_default_clicked();
    void on_pushButton_apply_clicked();
    void on_pushButton_reload_clicked();
    void on_pushButton_close_clicked();

private:
    bool admitted() const { return m_orq && (!m_gate || m_gate()); }

    Ui::WdgOrq *ui;
    std::function<bool()> m_gate;
    // Guarded: the main window may delete the page while a command of it runs.
    QPointer<OrqObject> m_orq;
};

#endif
