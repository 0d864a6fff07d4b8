// Writes the default configuration files (".oqf") that the catalogue names for a model,
// each one saved from the page of that model built offline, so that a file always holds
// what the page itself starts with.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QSpinBox>
#include <cstdio>
#include <memory>

#include "app/AppStartup.h"
#include "catalogue/OrqFactory.h"
#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "pages/rail/OrqRailDio16.h"
#include "widgets/WdgDataLoggingCfg.h"

namespace {

// Catalogue rows whose default configuration is shipped; rows naming the same file
// share it.
struct Row
{
    quint32 orqType;
    quint32 orqSubType;
    quint32 minRev;
    quint32 nebType;
};
const Row rows[] = {
    {25, 0, 0x200, 14},
    {25, 0, 0x220, 14},
    {25, 0, 0x230, 14},
    {32, 0, 0x100, 14},
    {32, 0, 0x110, 14},
    {32, 1, 0x110, 14},
    {32, 2, 0x110, 14},
    {32, 3, 0x110, 14},
    {96, 4, 0x200, 14},
    {22, 0, 0x001, 5},
    {22, 0, 0x001, 4},
    {22, 0, 0x001, 3},
    {22, 0, 0x100, 5},
    {22, 0, 0x100, 4},
    {22, 0, 0x100, 3},
    {22, 0, 0x106, 5},
    {22, 0, 0x106, 4},
    {22, 0, 0x106, 3},
    {22, 0, 0x107, 5},
    {22, 0, 0x107, 4},
    {22, 0, 0x107, 3},
    {22, 0, 0x109, 13},
    {22, 0, 0x200, 14},
    {28, 0, 0x100, 14},
    {30, 0, 0x1, 14},
    {38, 0, 0x100, 14},
    {19, 0, 0x1, 5},
    {19, 0, 0x1, 3},
    {19, 0, 0x1, 4},
    {19, 0, 0x100, 5},
    {19, 0, 0x100, 4},
    {19, 0, 0x100, 3},
    {19, 0, 0x106, 5},
    {19, 0, 0x200, 14},
    {8, 0, 0x500, 3},
    {8, 0, 0x500, 4},
    {8, 0, 0x500, 5},
    {29, 0, 0x200, 14},
    {16, 0, 0x1, 3},
    {16, 0, 0x1, 4},
    {16, 0, 0x1, 5},
    {16, 0, 0x100, 3},
    {16, 0, 0x100, 4},
    {16, 0, 0x100, 5},
    {16, 0, 0x120, 3},
    {16, 0, 0x120, 4},
    {16, 0, 0x120, 5},
    {37, 0, 0x100, 13},
    {21, 0, 0x1, 3},
    {21, 0, 0x1, 4},
    {21, 0, 0x1, 5},
    {21, 0, 0x200, 14},
    {18, 0, 0x1, 5},
    {18, 0, 0x1, 3},
    {18, 0, 0x1, 4},
    {18, 0, 0x106, 13},
    {18, 0, 0x110, 14},
    // The 1.1.0 files serve 1.0.3 too.
    {18, 0, 0x100, 5},
    {18, 0, 0x100, 4},
    {18, 0, 0x100, 3},
    {3, 0, 0x700, 3},
    {3, 0, 0x700, 4},
    {3, 0, 0x700, 5},
    // DIN-rail digital I/O family.
    {17, 0, 0x133, 3},
    {17, 0, 0x133, 4},
    {17, 0, 0x133, 5},
    {17, 0, 0x140, 3},
    {17, 0, 0x140, 4},
    {17, 0, 0x140, 5},
    {14, 0, 0x130, 3},
    {14, 0, 0x130, 4},
    {14, 0, 0x130, 5},
    {14, 0, 0x140, 3},
    {14, 0, 0x140, 4},
    {14, 0, 0x140, 5},
    {11, 0, 0x120, 3},
    {11, 0, 0x120, 4},
    {11, 0, 0x120, 5},
    {11, 0, 0x140, 3},
    {11, 0, 0x140, 4},
    {11, 0, 0x140, 5},
    {15, 0, 0x130, 3},
    {15, 0, 0x130, 4},
    {15, 0, 0x130, 5},
    {15, 0, 0x140, 3},
    {15, 0, 0x140, 4},
    {15, 0, 0x140, 5},
    {9, 0, 0x100, 3},
    {9, 0, 0x120, 3},
    {9, 0, 0x140, 3},
    {9, 0, 0x100, 4},
    {9, 0, 0x120, 4},
    {9, 0, 0x140, 4},
    {9, 0, 0x110, 5},
    {9, 0, 0x120, 5},
    {9, 0, 0x140, 5},
    {13, 0, 0x122, 5},
    {12, 0, 0x122, 5},
    // The family from 1.5.0 on: LoRaWAN and worldwide Sigfox.
    {17, 0, 0x150, 5},
    {17, 0, 0x150, 11},
    {17, 0, 0x156, 5},
    {14, 0, 0x150, 5},
    {14, 0, 0x150, 11},
    {14, 0, 0x156, 5},
    {11, 0, 0x150, 5},
    {11, 0, 0x150, 11},
    {11, 0, 0x156, 5},
    {15, 0, 0x150, 5},
    {15, 0, 0x150, 11},
    {15, 0, 0x156, 5},
    {9, 0, 0x150, 5},
    {9, 0, 0x150, 11},
    {9, 0, 0x156, 5},
    // Water-leak detector: the 1.0.4 files only.
    {24, 0, 0x104, 3},
    {24, 0, 0x104, 4},
    {24, 0, 0x104, 5},
    // Irrigation controller.
    {41, 0, 0x100, 14},
    // First-generation Modbus gateway.
    {6, 0, 0x320, 3},
    {6, 0, 0x320, 4},
    {6, 0, 0x300, 5},
    // Presence and pilot-wire pages.
    {39, 0, 0x100, 14},
    {40, 0, 0x100, 14},
};

// The file of exactly that row: the catalogue's lookup by revision leaves the sub-type
// out, and several products of one model share a lowest revision.
QString rowConfig(const Row &row)
{
    const OrqList *list = OrqList::instance();
    for (int i = 0; i < list->count(); ++i) {
        if (list->orqTypeAt(i) == row.orqType && list->orqSubTypeAt(i) == row.orqSubType
            && list->minRevAt(i) == qint32(row.minRev) && list->nebTypeAt(i) == row.nebType)
            return list->defaultConfigAt(i);
    }
    return QString();
}

// The DIN-rail digital I/O family ships its files with settings of their own: every
// input reporting both edges, 250 ms bounce time, a statement every hour, a keep-alive
// every 4 days, OTAA pairing, no temperature offset and the shock alarm on.
void setRailDefaults(OrqRailDio16 *page)
{
    QList<OrqParam> params = {OrqParam(3, quint8(15)), OrqParam(30, quint8(250)),
                              OrqParam(31, quint16(60)), OrqParam(32, quint8(0)),
                              OrqParam(33, quint8(1)), OrqParam(41, quint8(1))};
    for (int n = 1; n <= page->inputCount(); ++n)
        params << OrqParam(quint8(9 + n), quint8(0xC0));
    page->setValues(params);
}

// Models whose files ship settings of their own, one parameter a line.
struct Setting
{
    quint32 orqType;
    quint8 id;
    const char *hex;
    bool buffered;
};
const Setting settings[] = {
    // Presence: keep-alive every day, data logging every hour, vibration on (5 s bounce,
    // 1 day dead time), 2 periods without presence, mixed mode; program 1 every day from
    // 08:00 to 18:00 UTC, mixed inside and alarm outside, the others with no weekday.
    {39, 3, "06", false},
    {39, 4, "00", true},
    {39, 11, "00", false},
    {39, 20, "003c00", true},
    {39, 22, "d007000032000000", true},
    {39, 23, "401fd007f4010000", true},
    {39, 24, "0000", false},
    {39, 25, "e803", false},
    {39, 5, "01", false},
    {39, 28, "8813", false},
    {39, 29, "a005", false},
    {39, 37, "0000", false},
    {39, 38, "02", false},
    {39, 39, "03", false},
    {39, 30, "1e04387f0301", true},
    {39, 31, "1e0438000000", true},
    {39, 32, "1e0438000000", true},
    {39, 33, "1e0438000000", true},
    {39, 34, "1e0438000000", true},
    {39, 35, "1e0438000000", true},
    {39, 36, "1e0438000000", true},
    {39, 13, "0000", true},
    // Pilot wire: keep-alive every day, data logging every hour, comfort mode with frost
    // protection as the calendar's default; program 1 every day from 08:00 to 18:00 UTC,
    // comfort then frost protection, the others with no weekday.
    {40, 3, "06", false},
    {40, 4, "00", true},
    {40, 11, "00", false},
    {40, 20, "003c00", true},
    {40, 22, "d007000032000000", true},
    {40, 23, "401fd007f4010000", true},
    {40, 24, "0000", false},
    {40, 25, "e803", false},
    {40, 14, "00", false},
    {40, 37, "01", false},
    {40, 38, "03", false},
    {40, 30, "1e04387f0103", true},
    {40, 31, "1e0438000303", true},
    {40, 32, "1e0438000303", true},
    {40, 33, "1e0438000303", true},
    {40, 34, "1e0438000303", true},
    {40, 35, "1e0438000303", true},
    {40, 36, "1e0438000303", true},
    {40, 13, "0000", true},
    {40, 5, "01", false},
    // Water leak and irrigation: a statement every hour, which needs no warning about
    // the radio's data rate.
    {24, 20, "003c00", true},
    {41, 20, "003c00", true},
};

// Where the page's own statement period makes its data-logging panel warn about the
// radio's data rate, the file holds a statement every hour, set as a user sets it.
void statementEveryHourIfWarned(OrqObject *page)
{
    for (WdgDataLoggingCfg *panel : page->findChildren<WdgDataLoggingCfg *>()) {
        const QLabel *warning = panel->findChild<QLabel *>(QStringLiteral("label_warning"));
        if (!warning || warning->isHidden())
            continue;
        panel->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodH"))->setValue(1);
        panel->findChild<QSpinBox *>(QStringLiteral("spinBox_StatemenPeriodM"))->setValue(0);
    }
}

void setModelDefaults(OrqObject *page, quint32 orqType)
{
    QList<OrqParam> params;
    for (const Setting &s : settings) {
        if (s.orqType != orqType)
            continue;
        const QByteArray data = QByteArray::fromHex(s.hex);
        params << (s.buffered ? OrqParam(s.id, data, quint8(0)) : OrqParam(s.id, data));
    }
    if (!params.isEmpty())
        page->setValues(params);
}

} // namespace

int main(int argc, char **argv)
{
    // Pages that convert times to the device's UTC write the same files everywhere.
    qputenv("TZ", "UTC");
    QApplication app(argc, argv);
    AppStartup::setIdentity();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <resources/configs>\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QString prefix = QStringLiteral(":/orq/configs/");

    int failures = 0;
    for (const Row &row : rows) {
        const QString resource = rowConfig(row);
        // Built the way the tool builds a page for a model opened without a device; the
        // model 96 is opened as the model 32 it varies.
        const quint32 orqType = row.orqType == 96 ? 32 : row.orqType;
        std::unique_ptr<OrqObject> page(createOfflinePage(nullptr, orqType, row.orqSubType,
                                                          row.minRev, row.nebType));
        if (!resource.startsWith(prefix) || !page) {
            std::fprintf(stderr, "no default configuration for model %u revision %x radio %u\n",
                         row.orqType, row.minRev, row.nebType);
            ++failures;
            continue;
        }
        if (auto *rail = qobject_cast<OrqRailDio16 *>(page.get()))
            setRailDefaults(rail);
        setModelDefaults(page.get(), row.orqType);
        statementEveryHourIfWarned(page.get());
        const QString path = out.filePath(resource.mid(prefix.size()));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (page->saveToFile(&file) != 0) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            ++failures;
            continue;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return failures == 0 ? 0 : 1;
}
