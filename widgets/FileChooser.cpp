/*
 * Turns both kinds of file question into one Request, which goes to the installed answer if there
 * is one and to the matching Qt dialog otherwise.
 */
#include "widgets/FileChooser.h"

#include <QFileDialog>

namespace {
FileChooser::Answer &replacement()
{
    // Built on the first call, so it is ready whenever it is first needed; while it is empty, the
    // real dialogs are used.
    static FileChooser::Answer answer;
    return answer;
}
}

QString FileChooser::openFileName(QWidget *parent, const QString &caption,
                                  const QString &suggested, const QString &filter)
{
    // The braces fill Request by position, so this list must follow the order of its members.
    return ask({Mode::Open, parent, caption, suggested, filter});
}

QString FileChooser::saveFileName(QWidget *parent, const QString &caption,
                                  const QString &suggested, const QString &filter)
{
    return ask({Mode::Save, parent, caption, suggested, filter});
}

void FileChooser::replace(Answer answer)
{
    replacement() = std::move(answer);
}

QString FileChooser::ask(const Request &request)
{
    // A copy: the answer may replace itself.
    if (const Answer answer = replacement())
        return answer(request);
    if (request.mode == Mode::Save)
        return QFileDialog::getSaveFileName(request.parent, request.caption, request.suggested,
                                            request.filter);
    return QFileDialog::getOpenFileName(request.parent, request.caption, request.suggested,
                                        request.filter);
}
