#ifndef TERMVIEW_H
#define TERMVIEW_H

#include <QString>

class QTextBrowser;

// A terminal's view as text, one line a block: green runs in <>, red runs in {},
// white runs as they stand, any other colour in ??.
QString renderTermView(const QTextBrowser *view);

#endif
