#include "tools/bootloader/Update.h"

Update::Update(int transport, const QString &firmwarePath, void *transportSettings,
               bool encrypted)
    : QObject(nullptr)
    , firmwarePath(firmwarePath)
    , transport(transport)
    , transportSettings(transportSettings)
{
    settings.encrypted = encrypted ? 1 : 0;
}

Update::~Update() = default;

void Update::run()
{
    cancelRequested = 0;
    emit updateProgressBar(0);
    emit updateAbort();
}

int Update::loadFirmware() { return 1; }
int Update::startSession() { return 1; }
int Update::programSegments() { return 1; }
