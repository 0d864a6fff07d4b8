#ifndef CATALOGUES_H
#define CATALOGUES_H

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

class QTranslator;

// The program's catalogues as a test installs them under open pages, as the main window
// does when the computer's regional settings change: "en" (none, the source texts),
// "fr" (the compiled French catalogue) and "shifted", in which every letter of every text
// is thirteen places on, so that each text with letters reads otherwise, the same way
// wherever it is found, digits, signs and place markers kept. It finds the texts French
// leaves as they are. The catalogue in use is removed when the object goes.
class Catalogues
{
public:
    Catalogues();
    ~Catalogues();
    Catalogues(const Catalogues &) = delete;
    Catalogues &operator=(const Catalogues &) = delete;

    bool frenchLoaded() const;
    // Installs the named catalogue in place of the one in use.
    void use(const QString &name);

    // The changes a sweep makes: from the first catalogue to the second.
    static const QList<QPair<QString, QString>> &switches();

private:
    std::unique_ptr<QTranslator> m_french;
    std::unique_ptr<QTranslator> m_shifted;
    QTranslator *m_current = nullptr;
};

#endif
