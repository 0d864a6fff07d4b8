#include "tools/bootloader/Update.h"

#include <QBluetoothAddress>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <cstring>

#include "device/FileReader.h"
#include "link/LogCategories.h"
#include "tools/bootloader/BltFirmware.h"
#include "tools/bootloader/BltSession.h"
#include "tools/bootloader/XcpProtect.h"
#include "tools/bootloader/Uart.h"

namespace {
const QString Ok = QStringLiteral("[OK]");
const QString Error = QStringLiteral("[ERROR]");
constexpr quint32 EraseStep = 4096;
constexpr int StartPauseMs = 100;
// A range whose answers could not all be paired with their commands, or whose bytes
// read back differ, is erased and programmed again; this many times in all.
constexpr int RangeAttempts = 3;
constexpr int ReadAttempts = 2;

QString hex32(quint32 value)
{
    return QStringLiteral("%1").arg(value, 8, 16, QLatin1Char('0'));
}

int percent(quint32 done, quint32 length)
{
    return int(quint64(done) * 100 / length);
}
}

Update::Update(int transport, const QString &firmwarePath, void *transportSettings,
               bool encrypted)
    : FirmwareJob(nullptr)
    , firmwarePath(firmwarePath)
    , transport(transport)
    , transportSettings(transportSettings)
{
    settings.timeoutT1 = 200;
    settings.timeoutT3 = 2000;
    settings.timeoutT4 = 10000;
    settings.timeoutT5 = 10000;
    settings.timeoutT6 = 2000;
    settings.seedKeyFile.clear();
    settings.connectMode = 0;
    settings.encrypted = encrypted ? 1 : 0;
}

Update::~Update() = default;

void Update::setAnswerTimeouts(quint16 t1, quint16 t3, quint16 t4, quint16 t5)
{
    settings.timeoutT1 = t1;
    settings.timeoutT3 = t3;
    settings.timeoutT4 = t4;
    settings.timeoutT5 = t5;
}

bool Update::prepare()
{
    cancelRequested = 0;
    m_prepared = false;
    BltFirmwareInit(0);
    emit printDialog(tr("Start Update\n"));
    emit printDialog(tr("Timeout T1 : %1\nTimeout T3 : %2\nTimeout T4 : %3\nTimeout T5 : %4\n"
                        "Timeout T7 : %5\nseedKeyFile : %6\nConnect Mode : %7\nEncrypted : %8\n")
                         .arg(settings.timeoutT1)
                         .arg(settings.timeoutT3)
                         .arg(settings.timeoutT4)
                         .arg(settings.timeoutT5)
                         // T7 is only known once the session starts; T6 stands in its place.
                         .arg(settings.timeoutT6)
                         .arg(settings.seedKeyFile)
                         .arg(settings.connectMode)
                         .arg(settings.encrypted ? 1 : 0));
    if (transport == 0) {
        const UartSettings *uart = static_cast<const UartSettings *>(transportSettings);
        emit printDialog(uart ? tr("%1\nBaudrate %2\n").arg(uart->portName).arg(uart->baudrate)
                              : QString());
    } else {
        emit printDialog(QString());
    }
    if (loadFirmware() != 0 || cancelRequested) {
        finish(true);
        return false;
    }
    m_prepared = true;
    return true;
}

void Update::finish(bool failed)
{
    m_prepared = false;
    BltSessionTerminate();
    BltFirmwareTerminate();
    emit updateProgressBar(0);
    // Last act: the receiver may delete this job.
    if (cancelRequested || failed)
        emit updateAbort();
    else
        emit updateDone();
}

void Update::run()
{
    if (!m_prepared && !prepare())
        return;
    m_prepared = false;
    bool failed = false;
    if (!cancelRequested) {
        qCDebug(lcTools, "sessionStart");
        failed = startSession() != 0;
    }
    if (!failed && !cancelRequested) {
        qCDebug(lcTools, "eraseOperation");
        const quint32 count = BltFirmwareGetSegmentCount();
        for (quint32 i = 0; i < count && !failed; ++i) {
            if (cancelRequested) {
                failed = true;
                break;
            }
            emit updateProgressBar(0);
            quint32 base = 0;
            quint32 length = 0;
            if (!BltFirmwareGetSegment(i, &base, &length) || length == 0) {
                emit printDialog(Error);
                failed = true;
                break;
            }
            emit printDialog(tr("Erasing %1 bytes starting at 0x%2...").arg(length).arg(hex32(base)));
            // A cancelled erase is not reported as done.
            failed = eraseRange(base, length, true) != 0;
            if (!failed)
                emit printDialog(Ok);
        }
    }
    if (!failed && !cancelRequested) {
        qCDebug(lcTools, "programOperation");
        failed = programSegments() != 0;
    }
    if (!failed && !cancelRequested) {
        qCDebug(lcTools, "sessionStops");
        // Without the bootloader's word the image may never be started.
        failed = BltSessionStop() != 0;
        emit printDialog(tr("Finishing programming session...")
                         + (failed ? Error + tr(" The device did not confirm the end of programming.")
                                   : Ok));
    }

    finish(failed);
}

int Update::loadFirmware()
{
    const QByteArray path = firmwarePath.toUtf8();
    if (BltFirmwareLoadFromFile(path.constData(), 0) != 0) {
        quint32 line = 0;
        QString reason;
        switch (BltFirmwareLastError(&line)) {
        case BltFirmwareError::BadChecksum:
            reason = tr(" Wrong checksum on line %1 of the firmware file.").arg(line);
            break;
        case BltFirmwareError::MalformedRecord:
            reason = tr(" Damaged record on line %1 of the firmware file.").arg(line);
            break;
        case BltFirmwareError::StoreFailed:
            reason = tr(" The firmware data of line %1 cannot be stored.").arg(line);
            break;
        case BltFirmwareError::CountMismatch:
            reason = tr(" The record count on line %1 of the firmware file does not match its "
                        "data records: records are missing.")
                         .arg(line);
            break;
        case BltFirmwareError::MissingEnd:
            reason = tr(" The firmware file has no end record after its data: it is cut short.");
            break;
        case BltFirmwareError::NotPlainFile:
            reason = tr(" The firmware file cannot be read.") + QLatin1Char(' ')
                + FileReader::reasonFor(FileReader::Problem::NotRegular, 0);
            break;
        case BltFirmwareError::TooLarge:
            reason = tr(" The firmware file cannot be read.") + QLatin1Char(' ')
                + FileReader::reasonFor(FileReader::Problem::TooLarge, FileReader::SRecordLimit);
            break;
        case BltFirmwareError::NoFile:
        case BltFirmwareError::None:
            reason = tr(" The firmware file cannot be read.");
            break;
        }
        emit printDialog(Error + reason);
        return 1;
    }
    const quint32 count = BltFirmwareGetSegmentCount();
    if (count == 0) {
        emit printDialog(tr("Loading firmware data from file...") + Error);
        return 1;
    }
    emit printDialog(tr("Loading firmware data from file...") + Ok);
    quint32 firstBase = 0;
    quint64 total = 0;
    for (quint32 i = 0; i < count; ++i) {
        quint32 base = 0;
        quint32 length = 0;
        if (BltFirmwareGetSegment(i, &base, &length)) {
            if (i == 0)
                firstBase = base;
            total += length;
        }
    }
    emit printDialog(tr("Number of Segments: %1\nBase memory address: 0x%2\nTotal data size: %3 bytes\n")
                         .arg(count)
                         .arg(hex32(firstBase))
                         .arg(total));
    return 0;
}

int Update::startSession()
{
    if (transport == 1) {
        settings.timeoutT7 = 200;
    } else if (transport == 0) {
        const UartSettings *uart = static_cast<const UartSettings *>(transportSettings);
        const quint32 baud = uart ? uart->baudrate : 0;
        settings.timeoutT7 = quint16(quint16(baud ? 30000 / baud : 0) + 20);
    }
    emit printDialog(tr("Connecting to target bootloader..."));
    // Without an address there is no device to reach; trying again would not help.
    if (transport == 1) {
        const QString *address = static_cast<const QString *>(transportSettings);
        if (!address || QBluetoothAddress(*address).isNull()) {
            emit printDialog(Error + tr(" No Bluetooth LE address for the device."));
            return 1;
        }
    } else if (transport != 0 || !transportSettings) {
        emit printDialog(Error);
        return 1;
    }
    // A stop ends the try under way; a bootloader that keeps silent is said so.
    settings.cancelRequested = &cancelRequested;
    settings.noAnswer = [this](int attempt, int tries) {
        emit printDialog(tr("The bootloader does not answer: try %1 of %2.").arg(attempt).arg(tries));
    };
    BltSessionInit(0, &settings, quint32(transport), transportSettings);

    QElapsedTimer clock;
    clock.start();
    qCDebug(lcTools, "BltSessionStart");
    quint32 result = BltSessionStart();
    while ((result == 1 || result == 0x20) && !cancelRequested
           && clock.elapsed() < startRetryLimitMs) {
        QEventLoop pause;
        QTimer::singleShot(StartPauseMs, Qt::PreciseTimer, &pause, &QEventLoop::quit);
        pause.exec();
        if (cancelRequested)
            break;
        qCDebug(lcTools, "BltSessionStart");
        result = BltSessionStart();
    }
    qCDebug(lcTools, "BltSessionStart finished with status %u", result);

    switch (result) {
    case 0:
        emit printDialog(Ok);
        return 0;
    case 2:
        // Without the key transform nothing here can unlock the bootloader.
        emit printDialog(Error + (XCPProtectHasKeyTransform()
                                      ? tr(" (Authentification failed. Need -sk option.)")
                                      : tr(" The bootloader is locked and this tool cannot unlock it.")));
        break;
    case BltSessionTransportUnusable:
        emit printDialog(Error + QLatin1Char(' ') + BltSessionTransportError());
        break;
    case 1:
    case 0x20:
        // Retries are bounded: a bootloader that never gets ready ends the update.
        if (!cancelRequested)
            emit printDialog(Error + tr(" The bootloader did not answer in time."));
        break;
    case 3:
        emit printDialog(Error + tr(" Wrong seednkey Lib. Bootloader has rejected the key."));
        break;
    case 0x32:
        emit printDialog(Error + tr(" The provided firmware needs to be an encrypted one."));
        break;
    default:
        // Any other error code of the bootloader's answer to CONNECT.
        emit printDialog(Error + tr(" The bootloader refused the connection."));
        break;
    }
    return 1;
}

int Update::programSegments()
{
    for (int attempt = 1;; ++attempt) {
        const int result = programPass(attempt);
        if (result != 2)
            return result;
        // Every segment is erased again, not only those programmed so far: flash is
        // erased by whole sectors, which the segment in doubt may share with earlier
        // ones, and an address set by a command whose answer was not its own may have
        // stayed where the last erase put it, in a later segment, with bytes programmed
        // there.
        const quint32 count = BltFirmwareGetSegmentCount();
        for (quint32 i = 0; i < count; ++i) {
            quint32 base = 0;
            quint32 length = 0;
            if (!BltFirmwareGetSegment(i, &base, &length) || eraseRange(base, length, false) != 0)
                return 1;
        }
    }
}

int Update::programPass(int attempt)
{
    const quint32 count = BltFirmwareGetSegmentCount();
    for (quint32 i = 0; i < count; ++i) {
        if (cancelRequested)
            return 1;
        emit updateProgressBar(0);
        quint32 base = 0;
        quint32 length = 0;
        const quint8 *data = BltFirmwareGetSegment(i, &base, &length);
        if (!data || length == 0) {
            emit printDialog(Error);
            return 1;
        }
        emit printDialog(tr("Programming %1 bytes starting at 0x%2...").arg(length).arg(hex32(base)));
        // A packet of fewer than 4 bytes leaves no room for data.
        const quint8 ctoLen = BltSessionGetCtoLen();
        if (ctoLen < 4) {
            emit printDialog(Error);
            return 1;
        }
        if (programRange(base, length, data, quint32(ctoLen - 3)) != 0)
            return 1;
        // Done only once a check shows that every answer was its command's own (and
        // the bytes read back, where they can be, are the image's).
        int result = checkRange(attempt, programAgainText());
        if (result == 0)
            result = readBack(base, length, data, attempt);
        if (result != 0)
            return result;
        emit printDialog(Ok);
    }
    return 0;
}

int Update::eraseRange(quint32 base, quint32 length, bool showProgress)
{
    for (int attempt = 1;; ++attempt) {
        quint32 address = base;
        quint32 remaining = length;
        while (remaining > 0 && !cancelRequested) {
            const quint32 step = qMin(remaining, EraseStep);
            if (BltSessionClearMemory(address, step) != 0) {
                if (!cancelRequested)
                    emit printDialog(Error);
                return 1;
            }
            address += step;
            remaining -= step;
            if (showProgress)
                emit updateProgressBar(percent(length - remaining, length));
        }
        if (remaining > 0)
            return 1;
        const int result = checkRange(attempt, tr("Some answers of the bootloader were not its "
                                                  "commands' own: erasing this range again..."));
        if (result != 2)
            return result;
    }
}

int Update::programRange(quint32 base, quint32 length, const quint8 *data, quint32 chunkMax)
{
    quint32 address = base;
    quint32 remaining = length;
    while (remaining > 0 && !cancelRequested) {
        const quint32 chunk = qMin(remaining, chunkMax);
        if (BltSessionWriteData(address, chunk, data) != 0) {
            if (!cancelRequested)
                emit printDialog(Error);
            return 1;
        }
        address += chunk;
        data += chunk;
        remaining -= chunk;
        emit updateProgressBar(percent(length - remaining, length));
    }
    return remaining > 0 ? 1 : 0;
}

QString Update::programAgainText() const
{
    return tr("Some answers of the bootloader were not its commands' own: erasing and "
              "programming this range again...");
}

// A range whose answers went astray is done again, a few times at most.
int Update::inDoubt(int attempt, const QString &again)
{
    if (attempt < RangeAttempts) {
        emit printDialog(again);
        return 2;
    }
    emit printDialog(Error + tr(" The bootloader's answers stayed out of step with its "
                                "commands: the device may not hold the image."));
    return 1;
}

int Update::checkRange(int attempt, const QString &again)
{
    switch (BltSessionCheckInStep()) {
    case BltSessionInStep:
        return 0;
    case BltSessionInDoubt:
    case BltSessionRefusals:
        return inDoubt(attempt, again);
    default:
        if (!cancelRequested)
            emit printDialog(Error + tr(" The bootloader stopped answering."));
        return 1;
    }
}

// The stronger check, where it can be made: an enciphered image is deciphered by the
// bootloader, so its bytes say nothing of what the device should hold, and a
// bootloader may refuse to hand its memory over. The checks of the answers stand
// either way.
int Update::readBack(quint32 base, quint32 length, const quint8 *data, int attempt)
{
    if (settings.encrypted || !settings.checkSteps)
        return 0;
    QByteArray held(int(length), '\0');
    // A read the bootloader refuses (or leaves unanswered) twice means it does not hand
    // this range over. The next range is read all the same: two refusals or lost
    // answers may have been passing faults. A read with an answer that went astray says
    // nothing of the memory either way: it is made again, and when it keeps going
    // astray the range is in doubt.
    int refused = 0;
    int astray = 0;
    for (;;) {
        const bool read = BltSessionReadData(base, length,
                                             reinterpret_cast<quint8 *>(held.data())) == 0;
        // The reads change no memory: what a check finds after them is about them
        // alone, but the exchange has to be in step again.
        const quint32 check = BltSessionCheckInStep();
        if (check == BltSessionNoAnswer || cancelRequested) {
            if (!cancelRequested)
                emit printDialog(Error + tr(" The bootloader stopped answering."));
            return 1;
        }
        if (read && check == BltSessionInStep)
            break;
        if (!read && check != BltSessionInDoubt) {
            if (++refused < ReadAttempts)
                continue;
            qCDebug(lcTools, "The bootloader does not read this range back: its answers' "
                             "checks alone");
            return 0;
        }
        if (++astray > ReadAttempts)
            return inDoubt(attempt, programAgainText());
    }
    if (memcmp(held.constData(), data, length) == 0)
        return 0;
    if (attempt < RangeAttempts) {
        emit printDialog(tr("The device holds other bytes than the image: erasing and "
                            "programming this range again..."));
        return 2;
    }
    emit printDialog(Error + tr(" The device does not hold the image."));
    return 1;
}
