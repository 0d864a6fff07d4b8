#ifndef MODBUSFRAMETREEVIEW_H
#define MODBUSFRAMETREEVIEW_H

#include <QByteArray>
#include <QList>
#include <QModelIndex>
#include <QStandardItemModel>
#include <QStringList>
#include <QTreeView>
#include <QVariant>
#include <QVector>

#include <memory>

#include "device/OrqObject.h"
#include "device/OrqParam.h"

class QAction;
class QMenu;

// What the frame tables of both Modbus gateway generations share: radio frames as top
// rows (their header in column 0, their byte use in column 4) and their Modbus reads
// as child rows (function, slave, address, quantity, then what a generation adds).
// The cell texts are the state; records and payloads are computed from them. What a text
// stands for (a function, a send condition) is taken as the text is set, under the
// catalogue that made it, and kept with it: a catalogue installed later reads the
// rows as they were.
//
// The frame parameters read are kept slot by slot: until the rows change, the table
// is written back exactly as it was read, slots no row shows included; afterwards, or
// for a table read in another layout, the rows are written at the writer's ids and an
// untouched row still gives the bytes read when the rows cannot show them all.
//
// Texts go through the translation context of the generation's tree.
class ModbusFrameTreeView : public QTreeView
{
    Q_OBJECT
public:
    static constexpr int SlotCount = 49;
    static constexpr quint8 FirstFrameId = 15;

    ~ModbusFrameTreeView() override;

    void setMaxFrames(int frames) { m_maxFrames = frames; }
    void setMaxRadioPayload(int bytes) { m_maxRadioPayload = bytes; }
    int maxFrames() const { return m_maxFrames; }
    int maxRadioPayload() const { return m_maxRadioPayload; }

    int frameCount() const;
    int radioFrameCount() const;

    // One record a Modbus frame, ids from 15 + `idOffset`, padded with empty records up
    // to `count` parameters; never cut.
    QList<OrqParam> toParams(quint8 idOffset, quint8 count) const;

    // Shows the frame parameters read (ids 15 to 63, slot = id - 15).
    virtual void fromParams(const QList<OrqParam> &params) = 0;
    // What the last fromParams() could not take as it came (empty when all was fine).
    QStringList lastProblems() const { return m_problems; }

    // The table read is written from its rows, at the writer's ids, rather than slot
    // for slot: it came in another layout than the writer's.
    void writeFromRows();

    void clearFrames();
    // Removes the Modbus frames past the first `count`, in the tree's order, and the
    // radio frames left without any; the number removed.
    int keepFirstFrames(int count);
    void addRadioFrame();
    void updateByteUsed();

signals:
    void testModbusFrame(QByteArray frame);
    void nbFramChanged(int nbFrame);

public slots:
    void onCustomContextMenuRequested(const QPoint &pos);
    virtual void onMenuNewRadioModbus(bool checked = false) = 0;
    virtual void onMenuEditModbus(bool checked = false) = 0;
    virtual void onMenuNewModbus(bool checked = false) = 0;
    void onMenuDelete(bool checked = false);
    void onMenuTest(bool checked = false);
    void onNewRadioModbus() { onMenuNewRadioModbus(false); }
    void onEditModbus() { onMenuEditModbus(false); }
    void onNewModbus() { onMenuNewModbus(false); }
    void onDelete() { onMenuDelete(false); }
    void onTest() { onMenuTest(false); }

protected:
    enum Column { ColHeader = 0, ColFunction, ColDevice, ColAddress, ColQuantity };

    // `headers` names the columns; records are `recordSize` bytes, an unused frame
    // parameter is written as `fillerSize` zero bytes.
    ModbusFrameTreeView(const char *context, const QStringList &headers, int recordSize,
                        int fillerSize, QWidget *parent);

    // The function of a row's function text.
    virtual int functionIndexOf(const QString &text) const = 0;
    // What the text of a cell of `column` stands for, in the catalogue installed now
    // (the function of a function text by default); null for a text that is all it says.
    virtual QVariant meaningOf(int column, const QString &text) const;
    // What a cell's text stood for when it was set.
    QVariant meaningAt(const QStandardItem *item, int column) const;
    // Sets a cell's text with its meaning `meaning` (null: read from the text now).
    void setCell(QStandardItem *item, int column, const QString &text,
                 const QVariant &meaning = QVariant()) const;
    // The function of Modbus frame `child` of `radio`.
    int functionAt(const QStandardItem *radio, int child) const;
    // The record of a row as its cells give it.
    virtual QByteArray builtRecord(const QStandardItem *radio, int child) const = 0;
    // Called after every change of the rows, before nbFramChanged.
    virtual void rowsUpdated() {}
    // The record written for a row changed since the read: `built` as its cells give
    // it now, with what a table keeps as read (`held`) where the row still gives what
    // it gave at the read (`shown`). By default nothing is kept.
    virtual QByteArray keptAsRead(const QByteArray &held, const QByteArray &shown,
                                  const QByteArray &built) const;

    QString trTree(const char *text) const;
    static QStandardItem *cell(const QString &text);
    static int numberOf(const QString &text);

    // Cells of a Modbus frame from column 1 on.
    QStringList cellsOf(const QStandardItem *radio, int child) const;
    int childBytes(const QStandardItem *radio, int child) const;
    // Data bytes of the Modbus frames of `radio`, `exceptChild` left out.
    int radioBytes(const QStandardItem *radio, int exceptChild = -1) const;
    // Bytes a radio frame gives its Modbus frames (payload less 2), less what the
    // radio row of `index` uses, plus what `index`'s own Modbus frame uses.
    int bytesLeft(const QModelIndex &index) const;
    QStandardItem *radioItemOf(const QModelIndex &index) const;
    QList<QStandardItem *> frameRow(const QStringList &cells) const;
    QList<QStandardItem *> radioRow(const QString &text) const;
    // The cells whose text changes; the others keep theirs and what it stood for.
    void setFrameCells(QStandardItem *radio, int child, const QStringList &cells);
    // Appends a radio row with its first Modbus frame and selects that frame.
    QStandardItem *appendRadioFrame(const QString &text, const QStringList &cells);
    // Appends a Modbus frame to a radio row and selects it.
    void appendFrame(QStandardItem *radio, const QStringList &cells);

    // A Modbus frame read from a device that holds more than its radio frame can carry
    // (`room` below 0) is reported and deleted; true when that happened.
    bool dropOverfull(const QModelIndex &index, int room);

    // The frame parameters laid into the slots, each `recordSize` bytes; what does not
    // fit is told in `problems`. The slots are kept as read.
    QVector<QByteArray> readSlots(const QList<OrqParam> &params, QStringList *problems);
    // The last Modbus frame of `radio` came from slot `slot`.
    void holdSlot(QStandardItem *radio, int slot);
    // The rows are as read: written back as read until they change.
    void rowsRead();
    // Byte use, nbFramChanged and column widths after a change of the rows.
    void rowsChanged();

    void information(const QString &title, const QString &text);
    void select(const QModelIndex &index);
    // Holds the page the tree sits on busy while one of its boxes is open.
    std::unique_ptr<OrqObject::BusyGuard> busyPage();

    QStandardItemModel m_model;
    int m_maxFrames = 0;
    int m_maxRadioPayload = 0;
    QStringList m_problems;

private:
    QByteArray recordOf(const QStandardItem *radio, int child) const;

    const char *m_context;
    int m_recordSize;
    int m_fillerSize;
    QMenu *m_menu = nullptr;
    QAction *m_actNewRadio = nullptr;
    QAction *m_actEdit = nullptr;
    QAction *m_actNewModbus = nullptr;
    QAction *m_actDelete = nullptr;
    QAction *m_actTest = nullptr;
    // The frame parameters as last read, slot by slot (empty: not read), and whether
    // the rows are still as they were built from them.
    QVector<QByteArray> m_readSlots;
    bool m_asRead = false;
};

#endif
