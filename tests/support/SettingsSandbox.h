#ifndef SETTINGSSANDBOX_H
#define SETTINGSSANDBOX_H

#include <QTemporaryDir>

// Points the application's settings at a fresh temporary folder for as long as it lives.
class SettingsSandbox
{
public:
    SettingsSandbox();
    ~SettingsSandbox();
    QString path() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

#endif
