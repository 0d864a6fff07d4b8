#ifndef FILEWRITER_H
#define FILEWRITER_H

#include <QByteArray>
#include <QSaveFile>
#include <QString>

// Replaces a file the user owns with new content only once every byte of it is on
// the disk: the bytes go to a temporary file beside it, are flushed and counted, and
// only then renamed over the old file. Anything short leaves the old file as it was.
class FileWriter
{
public:
    explicit FileWriter(const QString &path);
    FileWriter(const FileWriter &) = delete;
    FileWriter &operator=(const FileWriter &) = delete;

    // Makes the temporary file; false when the folder does not allow it.
    bool open();
    // Permissions the file will have once replaced.
    bool setPermissions(QFileDevice::Permissions permissions);
    // Writes the whole content and puts it in place of the old file; false, with
    // the old file untouched, when any byte did not reach the disk.
    bool commit(const QByteArray &bytes);
    QString errorString() const { return m_error; }

    // open() and commit() at once, for callers with one message for every failure.
    static bool write(const QString &path, const QByteArray &bytes, QString *error = nullptr);

private:
    QSaveFile m_file;
    QString m_error;
};

#endif
