#include "device/FileReader.h"

#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {
// Each read takes at most this much, so one read never holds the window for long.
constexpr qint64 SliceBytes = 256 * 1024;
}

FileReader::FileReader(const QString &path, qint64 limit) : m_file(path), m_limit(limit)
{
}

bool FileReader::refuse(Problem problem)
{
    m_problem = problem;
    if (m_file.isOpen())
        m_file.close();
    return false;
}

bool FileReader::open()
{
    m_problem = Problem::None;
    m_size = 0;
    if (m_file.isOpen())
        m_file.close();
    // Asked before the open: opening a pipe waits for a writer that may never come.
    const QFileInfo info(m_file.fileName());
    if (!info.exists())
        return refuse(Problem::CannotOpen);
    if (!info.isFile())
        return refuse(Problem::NotRegular);
    if (info.size() > m_limit)
        return refuse(Problem::TooLarge);
    const Problem opened = openFile();
    if (opened != Problem::None)
        return refuse(opened);
    // The name may have been given to something else since it was asked about.
    if (m_file.isSequential())
        return refuse(Problem::NotRegular);
    m_size = m_file.size();
    if (m_size > m_limit)
        return refuse(Problem::TooLarge);
    return true;
}

FileReader::Problem FileReader::openFile()
{
#ifdef Q_OS_UNIX
    // Resources are no pipes, and only the file's own open reaches them.
    if (!m_file.fileName().startsWith(QLatin1Char(':'))) {
        // The name may have been given to a pipe since it was asked about: an open that
        // waits for no writer, and a look at what was opened before anything is read.
        const int fd = ::open(QFile::encodeName(m_file.fileName()).constData(),
                              O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            return Problem::CannotOpen;
        struct stat status;
        if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
            ::close(fd);
            return Problem::NotRegular;
        }
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags != -1)
            ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
        if (!m_file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            return Problem::CannotOpen;
        }
        return Problem::None;
    }
#endif
    return m_file.open(QIODevice::ReadOnly) ? Problem::None : Problem::CannotOpen;
}

bool FileReader::readAll(QByteArray *bytes)
{
    bytes->clear();
    if (!m_file.isOpen() && !open())
        return false;
    QByteArray content;
    content.reserve(int(m_size));
    // One byte past the limit tells a file that grew since it was opened.
    while (content.size() <= m_limit) {
        const qint64 want = qMin(SliceBytes, m_limit + 1 - content.size());
        const QByteArray slice = m_file.read(want);
        if (slice.isEmpty())
            break;
        content.append(slice);
    }
    const bool failed = m_file.error() != QFileDevice::NoError;
    m_file.close();
    if (failed)
        return refuse(Problem::ReadError);
    if (content.size() > m_limit)
        return refuse(Problem::TooLarge);
    *bytes = content;
    return true;
}

QString FileReader::reasonFor(Problem problem, qint64 limit)
{
    switch (problem) {
    case Problem::NotRegular:
        return tr("It is not a plain file but a folder, a pipe or a device.");
    case Problem::TooLarge:
        return tr("It is larger than %1 MB, more than such a file can be.")
            .arg(limit / (1024 * 1024));
    case Problem::None:
    case Problem::CannotOpen:
    case Problem::ReadError:
        break;
    }
    return QString();
}

QString FileReader::told(const QString &message) const
{
    const QString why = reason();
    if (why.isEmpty())
        return message;
    // The reason is a sentence of its own.
    const bool ended = !message.isEmpty() && message.back().isPunct();
    return message + (ended ? QStringLiteral(" ") : QStringLiteral(". ")) + why;
}

bool FileReader::read(const QString &path, qint64 limit, QByteArray *bytes,
                      FileReader::Problem *problem)
{
    FileReader reader(path, limit);
    const bool ok = reader.readAll(bytes);
    if (problem)
        *problem = reader.problem();
    return ok;
}
