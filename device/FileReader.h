#ifndef FILEREADER_H
#define FILEREADER_H

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>

// Reads a file the user picked or named. Only a regular file within the size its kind
// can have is opened: a pipe would wait for a writer for good, a device never ends,
// a folder holds no content, and a huge file would be taken whole into memory. Every
// refusal comes before the file is opened, and no read goes past the limit.
class FileReader
{
    Q_DECLARE_TR_FUNCTIONS(FileReader)
public:
    // The largest file of each kind that is taken, far above the largest real one.
    static constexpr qint64 ConfigurationLimit = 2 * 1024 * 1024;     // ".oqf": a few KB
    static constexpr qint64 CertificateLimit = 1024 * 1024;           // keys, certificates
    static constexpr qint64 FirmwareImageLimit = 32 * 1024 * 1024;    // ".sfb" images
    static constexpr qint64 SRecordLimit = 64 * 1024 * 1024;          // S-record text

    enum class Problem
    {
        None,
        CannotOpen, // missing, or not readable
        NotRegular, // a folder, pipe, socket or device
        TooLarge,
        ReadError,
    };

    FileReader(const QString &path, qint64 limit);
    FileReader(const FileReader &) = delete;
    FileReader &operator=(const FileReader &) = delete;

    // Opens the file for reading when it is a regular file within the limit.
    bool open();
    // Opens the file and reads all of it, in slices; false and nothing when any of it
    // could not be read or there was more than the limit.
    bool readAll(QByteArray *bytes);
    // The opened file, for readers that take it piece by piece.
    QFile &file() { return m_file; }
    // Size of the opened file.
    qint64 size() const { return m_size; }
    void close() { m_file.close(); }

    Problem problem() const { return m_problem; }
    QString fileName() const { return m_file.fileName(); }
    // Why the file was refused, as a sentence to put after the caller's own message;
    // empty when it simply could not be opened or read.
    QString reason() const { return reasonFor(m_problem, m_limit); }
    static QString reasonFor(Problem problem, qint64 limit);
    // The caller's message, followed by the reason when there is one.
    QString told(const QString &message) const;

    // All of one file at once, for callers with one message for every failure.
    static bool read(const QString &path, qint64 limit, QByteArray *bytes,
                     FileReader::Problem *problem = nullptr);

private:
    bool refuse(Problem problem);
    Problem openFile();

    QFile m_file;
    qint64 m_limit;
    qint64 m_size = 0;
    Problem m_problem = Problem::None;
};

#endif
