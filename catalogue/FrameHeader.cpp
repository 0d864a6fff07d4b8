/*
 * Fills a page frame's header labels, either with a placeholder when there is no page or from the
 * page being placed in the container, and bounds each header picture's height.
 */
#include "catalogue/FrameHeader.h"

#include <QLabel>
#include <QVBoxLayout>

#include "device/OrqObject.h"

QPixmap FrameHeader::picture(const QString &path)
{
    QPixmap pixmap(path);
    // A height of 51 becomes 50, while 50 or less stays unscaled, as does the null pixmap of an
    // unreadable path, whose height is 0.
    if (pixmap.height() >= 51)
        pixmap = pixmap.scaledToHeight(50, Qt::SmoothTransformation);
    return pixmap;
}

void FrameHeader::showEmpty(QLabel *name, QLabel *description, QLabel *tech, QLabel *image)
{
    // Written without the slash and suffix; the image reader finds the PNG.
    image->setPixmap(picture(QStringLiteral(":MainWindow/img/velto_icon")));
    name->setText(QStringLiteral("ORQ"));
    description->clear();
    tech->clear();
}

void FrameHeader::attach(OrqObject *page, QWidget *container, QLabel *name, QLabel *description,
                         QLabel *tech, QLabel *image)
{
    page->setParent(container);
    QLayout *layout = container->layout();
    // A widget holds one layout, so an existing one is reused; pages already in it are not removed
    // here.
    if (!layout)
        layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(page);

    name->setText(page->fullName());
    description->setText(page->description());
    tech->setText(page->technologyName());

    const QString path = page->imagePath();
    // With no path, the label keeps the picture it had.
    if (!path.isEmpty())
        image->setPixmap(picture(path));
}
