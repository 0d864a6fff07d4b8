#ifndef ARTIFACTS_H
#define ARTIFACTS_H

#include <QString>

class QWidget;

// Pictures that a test keeps for a reviewer to look at; never compared.
class Artifacts
{
public:
    // The folder named by ORQ_TEST_ARTIFACTS, else the temporary folder.
    static QString dir();
    // Renders the widget off screen and saves it as <name>.png; the path, or empty.
    static QString grab(QWidget *widget, const QString &name);
};

#endif
