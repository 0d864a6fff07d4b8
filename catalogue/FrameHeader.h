#ifndef FRAMEHEADER_H
#define FRAMEHEADER_H

#include <QPixmap>
#include <QString>

class OrqObject;
class QLabel;
class QWidget;

// What the live and the offline page frames share: their header and the way a
// page goes into the frame's container.
class FrameHeader
{
public:
    // A picture for the header: at most 50 pixels high, aspect kept.
    static QPixmap picture(const QString &path);
    static void showEmpty(QLabel *name, QLabel *description, QLabel *tech, QLabel *image);
    static void attach(OrqObject *page, QWidget *container, QLabel *name, QLabel *description,
                       QLabel *tech, QLabel *image);
};

#endif
