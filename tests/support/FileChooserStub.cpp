/*
 * Installs a handler that records each request and takes queued names in order; the destructor
 * removes it, as it captures this object.
 */
#include "support/FileChooserStub.h"

FileChooserStub::FileChooserStub()
{
    FileChooser::replace([this](const FileChooser::Request &request) {
        m_requests.append(request);
        const QString name = m_answers.isEmpty() ? QString() : m_answers.takeFirst();
        return name.isEmpty() ? QString() : name;
    });
}

FileChooserStub::~FileChooserStub()
{
    FileChooser::replace(nullptr);
}
