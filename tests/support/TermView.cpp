/*
 * Walks the document block by block and wraps each fragment in the marks of its exact foreground
 * colour, so green "ok" followed by white " done" reads "<ok> done".
 */
#include "support/TermView.h"

#include <QStringList>
#include <QTextBlock>
#include <QTextBrowser>

QString renderTermView(const QTextBrowser *view)
{
    QStringList lines;
    for (QTextBlock b = view->document()->begin(); b.isValid(); b = b.next()) {
        QString line;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const QColor c = f.charFormat().foreground().color();
            if (c == QColor(0, 255, 0))
                line += "<" + f.text() + ">";
            else if (c == QColor(255, 0, 0))
                line += "{" + f.text() + "}";
            else if (c == QColor(255, 255, 255))
                line += f.text();
            else
                line += "?" + f.text() + "?";
        }
        lines << line;
    }
    // Trailing empty blocks are dropped, while empty ones before or between text stay as blank
    // lines.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines.join('\n');
}
