#ifndef MAINWINDOWOLD_H
#define MAINWINDOWOLD_H

#include <QPointer>
#include <QWidget>

class QStatusBar;

// Window of the older device generation, driven by the main window's poll.
class MainWindowOld : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindowOld(QWidget *parent = nullptr);
    ~MainWindowOld() override;

    bool isConnected() const { return m_productId != 0; }
    QStatusBar *statusBar() const { return m_statusBar; }

public slots:
    // One detection step: latch an old device that appeared, or let go of one that left.
    void Connexion();

private:
    // The main window may install the status bar as its own and delete it.
    QPointer<QStatusBar> m_statusBar;
    quint32 m_productId = 0;
};

#endif
