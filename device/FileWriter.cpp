#include "device/FileWriter.h"

FileWriter::FileWriter(const QString &path) : m_file(path) {}

bool FileWriter::open()
{
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    m_error = m_file.errorString();
    return false;
}

bool FileWriter::setPermissions(QFileDevice::Permissions permissions)
{
    if (m_file.setPermissions(permissions))
        return true;
    m_error = m_file.errorString();
    return false;
}

bool FileWriter::commit(const QByteArray &bytes)
{
    if (!m_file.isOpen()) {
        m_error = QStringLiteral("not open");
        return false;
    }
    // A small content stays in QSaveFile's buffer until it commits, and a failed
    // write of that buffer does not stop the commit: the disk would get an empty or
    // cut file in place of the old one. Flush first and count what the disk holds.
    const bool whole = m_file.write(bytes) == bytes.size() && m_file.flush()
                       && m_file.error() == QFileDevice::NoError && m_file.size() == bytes.size();
    if (!whole) {
        m_error = m_file.errorString();
        m_file.cancelWriting();
        return false;
    }
    if (m_file.commit())
        return true;
    m_error = m_file.errorString();
    return false;
}

bool FileWriter::write(const QString &path, const QByteArray &bytes, QString *error)
{
    FileWriter writer(path);
    const bool ok = writer.open() && writer.commit(bytes);
    if (!ok && error)
        *error = writer.errorString();
    return ok;
}
