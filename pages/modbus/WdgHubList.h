#ifndef WDGHUBLIST_H
#define WDGHUBLIST_H

#include <QByteArray>
#include <QPoint>
#include <QString>
#include <QWidget>

class QAction;
class QMenu;
class QStandardItemModel;

namespace Ui {
class WdgHubList;
}

// The hub's allow list (concentrated devices) and deny list. Knows neither the
// device nor the register table: every change of the allow list goes out as a signal.
class WdgHubList : public QWidget
{
    Q_OBJECT
public:
    explicit WdgHubList(QWidget *parent = nullptr);
    ~WdgHubList() override;

    void addDevice(QString id);
    bool addToAllowList(QString id);
    quint32 deviceId(quint8 row) const;
    void setAllowDevice(quint32 id, quint8 row);
    void setDenyDevice(quint32 id, quint8 row);

signals:
    void deviceCreated(QString Id, int rowIndex, bool isUpdateNeeded);
    void deviceDeleted(QByteArray arr);
    void deviceAllDeleted();
    void clearBlackList();

public slots:
    void onCustomContextMenuRequested(QPoint pos);
    void onClicked();
    void onMenuAddDevice(bool checked = false);
    void onMenuRemoveDevice(bool checked = false);
    void onMenuRemoveAllDevice(bool checked = false);
    void onClearBlackList(bool checked = false);

private:
    static int maxDevices() { return 32; }
    void setAllowTitle(const QString &title);
    void setDenyTitle(const QString &title);
    void setAllowRow(int row, const QString &id);

    Ui::WdgHubList *ui;
    QStandardItemModel *m_allowModel;
    QStandardItemModel *m_denyModel;
    QMenu *m_menu;
    QAction *m_actionAdd;
    QAction *m_actionRemoveAll;
};

#endif
