/*
 * Detects added or removed device nodes by comparing the modification time and inode of /dev with
 * those last seen. create() takes the first reading, so takeReports() tells of changes since then;
 * several between two calls count as one.
 */
#include "link/udev/DevNodeWatch.h"

#ifdef Q_OS_LINUX

#include <sys/stat.h>

namespace {
const char DevFolder[] = "/dev";
}

std::unique_ptr<DeviceWatch> DevNodeWatch::create()
{
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<DevNodeWatch> watch(new DevNodeWatch);
    if (!watch->readState(&watch->m_seconds, &watch->m_nanoseconds, &watch->m_inode))
        return nullptr;
    return watch;
}

bool DevNodeWatch::readState(qint64 *seconds, qint64 *nanoseconds, quint64 *inode) const
{
    struct stat st {};
    if (stat(DevFolder, &st) != 0)
        return false;
    *seconds = qint64(st.st_mtim.tv_sec);
    *nanoseconds = qint64(st.st_mtim.tv_nsec);
    *inode = quint64(st.st_ino);
    return true;
}

bool DevNodeWatch::takeReports()
{
    qint64 seconds = 0;
    qint64 nanoseconds = 0;
    quint64 inode = 0;
    // A folder that cannot be read tells nothing: count it as a change.
    if (!readState(&seconds, &nanoseconds, &inode))
        return true;
    // The inode tells apart another folder put in its place with the same time.
    if (seconds == m_seconds && nanoseconds == m_nanoseconds && inode == m_inode)
        return false;
    m_seconds = seconds;
    m_nanoseconds = nanoseconds;
    m_inode = inode;
    return true;
}

#endif
