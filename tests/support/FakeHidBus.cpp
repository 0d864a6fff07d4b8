/*
 * Implements the hidapi functions on top of a list of fake devices, so code written for the
 * library runs without hardware. Enumerating and opening search that list; an opened handle
 * remembers the device and its session, and is dead once the device is gone, unplugged or in
 * another session. Both read functions end in readReport(), which waits for input either by
 * blocking the thread or by running an event loop. Call counters and scripted failures live in one
 * shared state that tests set through FakeHidBus.
 */
#include "support/FakeHidBus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <hidapi/hidapi.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>

#include "link/DeviceWatch.h"
#include "support/FakeHidDevice.h"

// The library's header only declares this type, so the fake can define its own handle. The names
// are copied at opening, which lets them be read after the device has gone.
struct hid_device_
{
    QPointer<FakeHidDevice> device;
    quint64 session = 0;
    bool nonBlocking = false;
    hid_device_info info = {};
    std::wstring manufacturer;
    std::wstring product;
};

namespace {
// State shared by all handles and by the test's settings. The failure counts are used up one per
// failed call; openFails holds until it is changed.
struct BusState
{
    QList<QPointer<FakeHidDevice>> devices;
    int handles = 0;
    int reads = 0;
    int writes = 0;
    int opens = 0;
    int enumerations = 0;
    int paths = 0;
    bool announces = true;
    bool openFails = false;
    bool stringsCached = false;
    int enumerateFailures = 0;
    int readFailures = 0;
    int blockingLimitMs = 10000;
    bool waitsRunEventLoop = true;
};

BusState &bus()
{
    static BusState state;
    return state;
}

std::wstring wide(const QString &text)
{
    return text.toStdWString();
}

bool alive(hid_device *dev)
{
    // The session comparison keeps an old handle dead when the same device is plugged in again
    // under a new session.
    return dev && dev->device && dev->device->isPlugged() && dev->device->session() == dev->session;
}

int copyString(const std::wstring &text, wchar_t *out, size_t maxLength)
{
    if (!out || maxLength == 0)
        return -1;
    // One place is kept for the terminator: a 6-letter name with maxLength 4 gives 3 letters and
    // the null, and still counts as success.
    const size_t n = qMin(text.size(), maxLength - 1);
    wmemcpy(out, text.c_str(), n);
    out[n] = L'\0';
    return 0;
}

// Returns the number of bytes copied, 0 if no report came in time and -1 on failure. A negative
// time means a blocking read, which is still cut off at blockingLimitMs so that a test cannot hang
// for good.
int readReport(hid_device *dev, unsigned char *data, size_t length, int milliseconds)
{
    ++bus().reads;
    if (!alive(dev) || !data)
        return -1;
    // Used up only by reads on a live handle, since dead ones have returned above.
    if (bus().readFailures > 0) {
        --bus().readFailures;
        return -1;
    }
    FakeHidDevice *device = dev->device;
    if (!device->hasInput() && !bus().waitsRunEventLoop) {
        // As the library: the thread waits and nothing else runs meanwhile.
        const int limit = milliseconds < 0 ? bus().blockingLimitMs : milliseconds;
        QElapsedTimer waited;
        waited.start();
        // No events are processed here, so input that depends on this thread's event loop cannot
        // arrive before the limit.
        while (alive(dev) && !dev->device->hasInput() && !waited.hasExpired(limit))
            QThread::msleep(1);
    } else if (!device->hasInput()) {
        if (milliseconds == 0) {
            // Lets answers scheduled without delay come in, as a poll would see them.
            QCoreApplication::processEvents();
        } else {
            const int limit = milliseconds < 0 ? bus().blockingLimitMs : milliseconds;
            QEventLoop loop;
            QTimer timer;
            timer.setSingleShot(true);
            timer.setTimerType(Qt::PreciseTimer);
            QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
            // Input, a plug change and the device's destruction all end the wait early, so an
            // unplugged device fails the read without sitting out the limit.
            QObject::connect(device, &FakeHidDevice::inputQueued, &loop, &QEventLoop::quit);
            QObject::connect(device, &FakeHidDevice::plugChanged, &loop, &QEventLoop::quit);
            QObject::connect(device, &QObject::destroyed, &loop, &QEventLoop::quit);
            timer.start(limit);
            // A quit does not prove that input is there, so the conditions are tested again. The
            // single-shot timer turns inactive when it fires, which ends the loop at the limit.
            while (alive(dev) && !dev->device->hasInput() && timer.isActive())
                loop.exec();
        }
    }
    // Checked again because the device may have vanished during the wait; that must give -1, not
    // the 0 of a timeout.
    if (!alive(dev))
        return -1;
    if (!dev->device->hasInput()) {
        dev->device->readFoundNothing();
        return 0;
    }
    const QByteArray report = dev->device->takeInput();
    // A report longer than the buffer is cut: 64 bytes read into 32 return 32, and the rest is not
    // kept for the next read.
    const size_t n = qMin(size_t(report.size()), length);
    memcpy(data, report.constData(), n);
    return int(n);
}

const wchar_t *lastError = L"Success";
} // namespace

QList<FakeHidDevice *> FakeHidBus::devices()
{
    QList<FakeHidDevice *> out;
    for (const auto &d : bus().devices) {
        if (d)
            out.append(d);
    }
    return out;
}

int FakeHidBus::openHandles() { return bus().handles; }
int FakeHidBus::readCalls() { return bus().reads; }
int FakeHidBus::writeCalls() { return bus().writes; }
int FakeHidBus::openCalls() { return bus().opens; }
int FakeHidBus::enumerateCalls() { return bus().enumerations; }

void FakeHidBus::resetCounters()
{
    // Open handles, path numbers and scripted failures are left as they are.
    bus().reads = 0;
    bus().writes = 0;
    bus().opens = 0;
    bus().enumerations = 0;
}

void FakeHidBus::setOpenFails(bool fails) { bus().openFails = fails; }
void FakeHidBus::setBlockingReadLimitMs(int ms) { bus().blockingLimitMs = ms; }
void FakeHidBus::setWaitsRunEventLoop(bool runs) { bus().waitsRunEventLoop = runs; }
void FakeHidBus::setAnnouncesChanges(bool announces) { bus().announces = announces; }
void FakeHidBus::setStringsCached(bool cached) { bus().stringsCached = cached; }
void FakeHidBus::failEnumerations(int count) { bus().enumerateFailures = count; }
void FakeHidBus::failReads(int count) { bus().readFailures = count; }
int FakeHidBus::readFailuresLeft() { return bus().readFailures; }

void FakeHidBus::attach(FakeHidDevice *device)
{
    // Drops entries whose device was destroyed, so the list does not gather null pointers.
    bus().devices.removeAll(QPointer<FakeHidDevice>());
    bus().devices.append(device);
    // Announced after the list has changed, so an enumeration made in response sees the new
    // device.
    if (bus().announces)
        DeviceWatch::changed();
}

void FakeHidBus::detach(FakeHidDevice *device)
{
    bus().devices.removeAll(QPointer<FakeHidDevice>(device));
    bus().devices.removeAll(QPointer<FakeHidDevice>());
    if (bus().announces)
        DeviceWatch::changed();
}

QString FakeHidBus::newPath()
{
    // The number is never reset, so a path is not used twice in one run: fakehid:1, fakehid:2 and
    // so on.
    return QStringLiteral("fakehid:%1").arg(++bus().paths);
}

// ---- The hidapi functions --------------------------------------------------

static hid_device *openDevice(FakeHidDevice *device)
{
    auto *dev = new hid_device_;
    dev->device = device;
    dev->session = device->session();
    dev->manufacturer = wide(device->manufacturer());
    dev->product = wide(device->product());
    dev->info.vendor_id = device->vendorId();
    dev->info.product_id = device->productId();
    dev->info.bus_type = HID_API_BUS_USB;
    // Balanced by hid_close(), so openHandles() shows handles that were not closed.
    ++bus().handles;
    return dev;
}

int HID_API_EXPORT HID_API_CALL hid_init(void)
{
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_exit(void)
{
    return 0;
}

struct hid_device_info HID_API_EXPORT *HID_API_CALL hid_enumerate(unsigned short vendor_id,
                                                                 unsigned short product_id)
{
    ++bus().enumerations;
    // The caller gets a null list, just as when no device matches.
    if (bus().enumerateFailures > 0) {
        --bus().enumerateFailures;
        return nullptr;
    }
    hid_device_info *first = nullptr;
    hid_device_info **next = &first;
    for (FakeHidDevice *d : FakeHidBus::devices()) {
        // An id of 0 matches every device, as in the library.
        if ((vendor_id && d->vendorId() != vendor_id) || (product_id && d->productId() != product_id))
            continue;
        // Zeroed memory leaves the unset fields null and ends the list. The strings come from
        // malloc-based calls too, because hid_free_enumeration() releases them with free().
        auto *info = static_cast<hid_device_info *>(calloc(1, sizeof(hid_device_info)));
        info->path = strdup(d->path().toUtf8().constData());
        info->vendor_id = d->vendorId();
        info->product_id = d->productId();
        info->serial_number = wcsdup(L"");
        info->manufacturer_string = wcsdup(wide(d->manufacturer()).c_str());
        info->product_string = wcsdup(wide(d->product()).c_str());
        info->bus_type = HID_API_BUS_USB;
        *next = info;
        // Points at the link to fill next, so the list keeps the order of the devices without a
        // special case for the first.
        next = &info->next;
    }
    return first;
}

void HID_API_EXPORT HID_API_CALL hid_free_enumeration(struct hid_device_info *devs)
{
    while (devs) {
        // Fetched before the node that holds it is freed.
        hid_device_info *next = devs->next;
        free(devs->path);
        free(devs->serial_number);
        free(devs->manufacturer_string);
        free(devs->product_string);
        free(devs);
        devs = next;
    }
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open(unsigned short vendor_id, unsigned short product_id,
                                                const wchar_t *serial_number)
{
    Q_UNUSED(serial_number)
    ++bus().opens;
    if (bus().openFails)
        return nullptr;
    for (FakeHidDevice *d : FakeHidBus::devices()) {
        // Here 0 is no wildcard: both ids must match, and the first such device is opened.
        if (d->vendorId() == vendor_id && d->productId() == product_id)
            return openDevice(d);
    }
    lastError = L"No such device";
    return nullptr;
}

HID_API_EXPORT hid_device *HID_API_CALL hid_open_path(const char *path)
{
    ++bus().opens;
    if (bus().openFails || !path)
        return nullptr;
    for (FakeHidDevice *d : FakeHidBus::devices()) {
        if (d->path() == QString::fromUtf8(path))
            return openDevice(d);
    }
    lastError = L"No such device";
    return nullptr;
}

int HID_API_EXPORT HID_API_CALL hid_write(hid_device *dev, const unsigned char *data, size_t length)
{
    ++bus().writes;
    if (!alive(dev) || !data)
        return -1;
    return dev->device->write(QByteArray(reinterpret_cast<const char *>(data), int(length)));
}

int HID_API_EXPORT HID_API_CALL hid_read_timeout(hid_device *dev, unsigned char *data,
                                                 size_t length, int milliseconds)
{
    return readReport(dev, data, length, milliseconds);
}

int HID_API_EXPORT HID_API_CALL hid_read(hid_device *dev, unsigned char *data, size_t length)
{
    // A non-blocking handle polls with 0, a blocking one waits with -1. A null handle also passes
    // -1 and is refused in readReport().
    return readReport(dev, data, length, dev && dev->nonBlocking ? 0 : -1);
}

int HID_API_EXPORT HID_API_CALL hid_set_nonblocking(hid_device *dev, int nonblock)
{
    if (!dev)
        return -1;
    dev->nonBlocking = nonblock != 0;
    return 0;
}

int HID_API_EXPORT HID_API_CALL hid_send_feature_report(hid_device *, const unsigned char *, size_t)
{
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_get_feature_report(hid_device *, unsigned char *, size_t)
{
    return -1;
}

int HID_API_EXPORT HID_API_CALL hid_get_input_report(hid_device *, unsigned char *, size_t)
{
    return -1;
}

void HID_API_EXPORT HID_API_CALL hid_close(hid_device *dev)
{
    if (!dev)
        return;
    // Works for a dead handle too: after an unplug the caller still has to close it.
    --bus().handles;
    delete dev;
}

int HID_API_EXPORT_CALL hid_get_manufacturer_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    // With stringsCached the copy taken at opening is still served after the device has gone;
    // otherwise a dead handle fails.
    if (!dev || (!alive(dev) && !bus().stringsCached))
        return -1;
    return copyString(dev->manufacturer, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_product_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    if (!dev || (!alive(dev) && !bus().stringsCached))
        return -1;
    return copyString(dev->product, string, maxlen);
}

int HID_API_EXPORT_CALL hid_get_serial_number_string(hid_device *dev, wchar_t *string, size_t maxlen)
{
    // Needs a live handle even with stringsCached set.
    if (!alive(dev))
        return -1;
    return copyString(std::wstring(), string, maxlen);
}

struct hid_device_info HID_API_EXPORT *HID_API_CALL hid_get_device_info(hid_device *dev)
{
    // Points into the handle, so it is valid only until hid_close() and must not be freed by the
    // caller.
    return alive(dev) ? &dev->info : nullptr;
}

int HID_API_EXPORT_CALL hid_get_indexed_string(hid_device *, int, wchar_t *, size_t)
{
    return -1;
}

HID_API_EXPORT const wchar_t *HID_API_CALL hid_error(hid_device *dev)
{
    // A dead handle reports its own state; otherwise the text is the one shared by the whole bus,
    // which a later success does not reset.
    if (dev && !alive(dev))
        return L"Device disconnected";
    return lastError;
}

HID_API_EXPORT const struct hid_api_version *HID_API_CALL hid_version(void)
{
    // Static, so the returned pointer stays valid after the call.
    static const hid_api_version version = {0, 13, 1};
    return &version;
}

HID_API_EXPORT const char *HID_API_CALL hid_version_str(void)
{
    return "0.13.1-fake";
}
