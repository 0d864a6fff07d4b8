#ifndef FILECHOOSERSTUB_H
#define FILECHOOSERSTUB_H

#include <QList>
#include <QStringList>

#include "widgets/FileChooser.h"

// Answers the tool's file-name questions in place of the dialogs for as long as it
// lives, and records what was asked. Queue names with answer(); with none queued,
// the question is cancelled.
class FileChooserStub
{
public:
    FileChooserStub();
    ~FileChooserStub();
    FileChooserStub(const FileChooserStub &) = delete;
    FileChooserStub &operator=(const FileChooserStub &) = delete;

    // A null or empty name cancels.
    void answer(const QString &name) { m_answers.append(name); }
    const QList<FileChooser::Request> &requests() const { return m_requests; }
    int count() const { return m_requests.size(); }
    FileChooser::Request last() const
    {
        return m_requests.isEmpty() ? FileChooser::Request() : m_requests.last();
    }

private:
    QStringList m_answers;
    QList<FileChooser::Request> m_requests;
};

#endif
