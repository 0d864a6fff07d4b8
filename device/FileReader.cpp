#include "device/FileReader.h"

#include <QFileInfo>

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
    if (!m_file.open(QIODevice::ReadOnly))
        return refuse(Problem::CannotOpen);
    // The name may have been given to something else since it was asked about.
    if (m_file.isSequential())
        return refuse(Problem::NotRegular);
    m_size = m_file.size();
    if (m_size > m_limit)
        return refuse(Problem::TooLarge);
    return true;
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
