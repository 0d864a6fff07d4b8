#ifndef FILECHOOSER_H
#define FILECHOOSER_H

#include <QString>
#include <functional>

class QWidget;

// Every file name the tool asks the user for goes through here. A test answers in
// place of the dialog: a real file dialog loads its folder in a thread of its own,
// and a pick made before that folder arrives can be lost.
class FileChooser
{
public:
    enum class Mode { Open, Save };
    struct Request
    {
        Mode mode = Mode::Open;
        QWidget *parent = nullptr;
        QString caption;
        // The folder to start in, or the file name proposed.
        QString suggested;
        // Name filters separated by ";;", as QFileDialog takes them.
        QString filter;
    };
    // Gives the chosen name, or a null string when the user cancelled.
    using Answer = std::function<QString(const Request &)>;

    static QString openFileName(QWidget *parent, const QString &caption,
                                const QString &suggested = QString(),
                                const QString &filter = QString());
    static QString saveFileName(QWidget *parent, const QString &caption,
                                const QString &suggested = QString(),
                                const QString &filter = QString());

    // Answers every request instead of the dialogs; null brings the dialogs back.
    static void replace(Answer answer);

private:
    static QString ask(const Request &request);
};

#endif
