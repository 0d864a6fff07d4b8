#pragma once

// Configurations the cross-page suites read into every catalogue row's page: the
// row's defaults, and seeded lists in which every parameter holds another value.

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

#include "device/OrqObject.h"
#include "support/EmulatedDevice.h"
#include "support/TestShard.h"

class EmulatorPty;
class ModalHelper;
class QObject;

namespace PageConfigs {

struct Row
{
    int index;
    quint32 orqType;
    quint32 orqSubType;
    quint32 orqRev;
    quint32 nebType;
};

QString tagOf(const Row &r);
Row rowAt(int i);
// The row as a page opens it: devices reporting 96 are variants of the model 32.
Row openedRow(int i);
std::unique_ptr<OrqObject> offlinePage(const Row &r);
QList<OrqParam> written(OrqObject *page);
// Whether the page of model `orqType` writes parameter `id` from a rule of its model
// (a clock, a fixed period), whatever it read or loaded.
bool isRuled(quint32 orqType, quint8 id);
// The rows whose page writes something.
QList<int> rowsWithForm();
// The last row of each page class: it has the most parameters of its family.
QList<int> classRows();
// The same, by the page class's name.
QMap<QString, int> classRowsByName();
// The last row of every page class by its name, pages that write nothing included.
QMap<QString, int> everyClassRowByName();

// One parameter a whole: chunks of a buffered value laid over each other.
using Config = QMap<quint8, OrqParam>;

// The column "row" and a data row of each of `rows` in this run's share.
void addRowData(const QList<int> &rows);
// A device of the row holding `held`, whose live values read as zeros (pages take their
// first live reading as they are built).
std::unique_ptr<EmulatedDevice> deviceOf(const Row &r, const Config &held);

Config whole(const QList<OrqParam> &params);
// `under` with every value of `over` in place of its own.
Config overlay(Config under, const Config &over);
// The ids whose value differs between two lists (held by one of them only, or with
// other bytes), in order.
QList<quint8> differingIds(const Config &a, const Config &b);
// The value of `id` in hex, "<none>" where the list has none.
QString hexOf(const Config &c, quint8 id);
Config fileConfig(const QString &path);
Config defaults(int row, OrqObject *page);

// Values given by parameter id.
using Edits = QMap<int, QByteArray>;
// The last catalogue row of a model with that revision and radio module, -1 if none.
int rowOf(quint32 orqType, quint32 rev, quint32 neb);
// A page of the row that has read the row's defaults with `values` laid over them.
std::unique_ptr<OrqObject> readPage(int row, const Edits &values);
// "id: expected -> written" of every parameter the page writes otherwise than `before`,
// those in `edited` excepted, which must be written as given. The date some pages write
// is their clock's, not the device's.
QStringList differences(OrqObject *page, const Config &before, const Edits &edited);
QList<qint64> formLimits(const QObject *page);
QByteArray littleEndian(qint64 v, int size);
Config allVaried(const Config &base, quint32 orqType, const QList<qint64> &limits, quint32 seed);
// List `k` of those in which every parameter of `base` holds another value: below 16,
// small codes, each byte parameter its own one (so that combos show their items); from
// 16 on, any bytes. DIN-rail inputs never share a counter.
Config distinctValues(const Config &base, quint32 orqType, int k);

// A device of the row holding `held`, behind the serial link, and the page the serial
// factory made for it once that page read it; `page` stays null when no page was made
// or the read failed. Live commands are answered with zeros.
struct SerialDevice
{
    SerialDevice(const Row &r, const Config &held);
    ~SerialDevice();
    // What the device holds, as the page's registry has it (buffered ones from index 0).
    Config store() const;

    EmulatedDevice dev{'u'};
    std::unique_ptr<EmulatorPty> pty;
    std::unique_ptr<OrqObject> page;
};

// The row's defaults with every value its page writes: what a device of the row holds.
Config deviceConfig(int row);

// How the user gives a page values: a file opened, or frames imported.
enum class Source { File, Frames };
// Loads `params` into the page as the user does, the file written into `dir`; false
// when the page refused them.
bool loadAsUser(OrqObject *page, const QList<OrqParam> &params, Source source,
                const QString &dir);
// "id: a -> b" of each value of `after` other than in `before`, ids the model's rules
// write aside.
QStringList storeChanges(quint32 orqType, const Config &before, const Config &after);

// The last row of each page class whose page writes a buffered record of 2 bytes or more.
QList<int> rowsWithBufferedRecords();
// A device of the row behind the serial link, read by its page; then, for each buffered
// record the page writes, chunks of it given by `source` and applied (its tail; a head
// and the tail with a byte between them missing; every byte, out of order or overlapping;
// the tail with a byte past the end), once on the page that read the record and once on the page that did not: "what: fault"
// of each write that changed the device otherwise than the chunks, or sent the record
// the page knows only in part.
QStringList chunkFaults(int row, Source source);

// A device of the row behind the serial link, read by its page, then values of other
// bytes for every parameter the page registers and does not write, given by `source`
// and applied: "fault" of each such value that went out, or was not said (in the boxes
// `boxes` answers) to stay.
QStringList unwrittenFaults(int row, Source source, ModalHelper *boxes);

// The columns "row" and "technology", and a data row in this run's share for the last
// row of each page class whose page registers two ids under one name: as the row's
// defaults have it (technology -1), and on LTE-M (2), where the extended record is written.
void addSharedNameData();
// A device of the row behind the serial link, read by its page; then values of other
// bytes, given by `source`, for the ids the page does not write under a name it gives
// another id too; Save, Open, Save, Open, Apply: "fault" of each value a file lost or
// changed, and of each write that changed the device. The device holds radio technology
// `technology` where it is not -1.
QStringList sharedNameFaults(int row, Source source, int technology);

// What a device holding `store` answers to a read: the DIN-rail I/O devices before 1.5.4
// send their radio record behind its chunk index, which the emulator does not add.
Config asDeviceAnswers(const OrqObject *page, Config store);

// Lines against the golden file at `path`: empty when they agree, else the first
// differences. With ORQ_WRITE_GOLDEN=1 the file is written from the lines instead and
// *recorded set.
QString goldenDifferences(const QString &path, const QStringList &lines, bool *recorded);

} // namespace PageConfigs
