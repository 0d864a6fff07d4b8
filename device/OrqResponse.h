#ifndef ORQRESPONSE_H
#define ORQRESPONSE_H

#include <QByteArray>

// One response frame as read by the frame layer: status 0 means no usable frame arrived.
struct OrqResponse
{
    static constexpr int MaxData = 1024;

    quint8 status = 0;
    QByteArray data;
};

#endif
