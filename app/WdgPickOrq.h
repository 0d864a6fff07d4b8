#ifndef WDGPICKORQ_H
#define WDGPICKORQ_H

#include <QList>
#include <QWidget>

class QVBoxLayout;
class WdgPickOrqDevice;

namespace Ui {
class WdgPickOrq;
}

// Offline model picker: one card per model number of the catalogue, in a scrollable
// column. Reads nothing from devices or files.
class WdgPickOrq : public QWidget
{
    Q_OBJECT
public:
    explicit WdgPickOrq(QWidget *parent = nullptr);
    ~WdgPickOrq() override;

    void buildDeviceList();
    void addDevice(quint32 orqType, quint32 orqSubType, quint32 minRev, quint32 nebType,
                   const QString &description, const QString &picture);

signals:
    void OnOrqPicked(int orqType, int orqSubType, int orqRev, int nebType);

private slots:
    void _onOrqPickedFromWdgPickOrqDevice(int orqType, int orqSubType, int orqRev, int nebType);

private:
    static quint32 cardType(quint32 orqType);
    void addRows(const QList<int> &rows);
    void addPendingRows();

    Ui::WdgPickOrq *ui;
    QVBoxLayout *m_cardLayout;
    QList<WdgPickOrqDevice *> m_cards;
    QList<int> m_pendingRows;
    bool m_building = false;
};

#endif
