/*
 * Turns on Qt's test paths, then aims user-scope settings at m_dir and clears them on both ends of
 * its life.
 */
#include "support/SettingsSandbox.h"

#include <QSettings>
#include <QStandardPaths>

SettingsSandbox::SettingsSandbox()
{
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_dir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_dir.path());
    QSettings().clear();
}

SettingsSandbox::~SettingsSandbox()
{
    QSettings().clear();
    QSettings().sync();
}
