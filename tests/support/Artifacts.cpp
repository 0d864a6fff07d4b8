/*
 * Saves pictures of widgets as PNG files in a folder created on demand; a folder that cannot be
 * made or a failed save gives an empty path.
 */
#include "support/Artifacts.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

QString Artifacts::dir()
{
    const QString fromEnv = qEnvironmentVariable("ORQ_TEST_ARTIFACTS");
    return fromEnv.isEmpty() ? QDir::tempPath() : fromEnv;
}

QString Artifacts::grab(QWidget *widget, const QString &name)
{
    const QDir folder(dir());
    if (!QDir().mkpath(folder.path()))
        return QString();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    return widget->grab().save(path, "PNG") ? path : QString();
}
