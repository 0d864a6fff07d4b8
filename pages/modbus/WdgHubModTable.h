#ifndef WDGHUBMODTABLE_H
#define WDGHUBMODTABLE_H

#include <QByteArray>
#include <QString>
#include <QWidget>

class QGridLayout;
class QStandardItem;
class QStandardItemModel;
class QTreeView;

// Mirror of the hub's Modbus register table: the product count, then one row per
// concentrated device with its 17 registers decoded as child rows.
class WdgHubModTable : public QWidget
{
    Q_OBJECT
public:
    struct FieldRow
    {
        const char *name;
        const char *value;
        const char *unitKey; // selects the decoding
    };
    static constexpr int kFieldCount = 9;

    static const FieldRow headerFields[8];
    static const FieldRow typeFields16[kFieldCount];
    static const FieldRow typeFields18[kFieldCount];
    static const FieldRow typeFields19[kFieldCount];
    static const FieldRow typeFields21[kFieldCount];
    static const FieldRow typeFields22[kFieldCount];
    static const FieldRow typeFields24[kFieldCount];
    static const FieldRow typeFields25[kFieldCount];
    static const FieldRow typeFields26[kFieldCount];
    static const FieldRow genericFields[kFieldCount];

    explicit WdgHubModTable(QWidget *parent = nullptr);

    void updateDevice(quint8 index, const QByteArray &data);
    static QString decodeValue(const QByteArray &reg, const QString &unitKey);
    static quint16 registerAddress(int n) { return quint16(30011 + 17 * n); }
    static int registerCount() { return 17; }
    quint8 deviceCount() const { return m_deviceCount; }
    void renumberRows();

signals:
    void updateConf();

public slots:
    void onCreatedDevice(QString Id, int rowIndex, bool isUpdateNeeded);
    void onDeletedDevice(QByteArray arr);
    void onDeletedAll();

private:
    static const FieldRow *fieldsForModel(quint8 model);
    static QString unitKey(const FieldRow &row);
    // Device row `row` with its cells and child rows, or null for a gap row.
    QStandardItem *deviceItem(int row) const;
    void showCount(bool withDecoded);
    // Columns sized to their contents once the current batch of changes is in.
    void fitColumnsLater();

    QGridLayout *gridLayout = nullptr;
    QTreeView *treeView_ModTable = nullptr;
    QStandardItemModel *m_model = nullptr;
    quint8 m_deviceCount = 0;
    bool m_fitPending = false;
};

#endif
