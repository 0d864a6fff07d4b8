/*
 * Switches the running application between translators so that a test can change the language
 * under open widgets. Both translators are built once and kept for the life of the object. use()
 * takes out the current one before it installs the next, so at most one of the two is active.
 */
#include "support/Catalogues.h"

#include <QCoreApplication>
#include <QTranslator>

namespace {

class ShiftedCatalogue : public QTranslator
{
public:
    // A QTranslator without a loaded file counts as empty, and Qt sends no LanguageChange event
    // when an empty one is installed.
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        QString text = QString::fromUtf8(source);
        for (QChar &c : text) {
            const ushort u = c.unicode();
            // Only ASCII letters move and the alphabet wraps round: "Port 2" becomes "Cbeg 2".
            if (u >= 'a' && u <= 'z')
                c = QChar(ushort('a' + (u - 'a' + 13) % 26));
            else if (u >= 'A' && u <= 'Z')
                c = QChar(ushort('A' + (u - 'A' + 13) % 26));
        }
        return text;
    }
};

} // namespace

Catalogues::Catalogues() : m_french(new QTranslator), m_shifted(new ShiftedCatalogue)
{
    m_french->load(QStringLiteral(":/translations/orq_cfg_fr.qm"));
}

Catalogues::~Catalogues()
{
    use(QString());
}

bool Catalogues::frenchLoaded() const
{
    return !m_french->isEmpty();
}

void Catalogues::use(const QString &name)
{
    if (m_current)
        QCoreApplication::removeTranslator(m_current);
    // "en", an empty name and an unknown one install nothing.
    m_current = name == QLatin1String("fr")        ? m_french.get()
                : name == QLatin1String("shifted") ? m_shifted.get()
                                                   : nullptr;
    if (m_current)
        QCoreApplication::installTranslator(m_current);
}

const QList<QPair<QString, QString>> &Catalogues::switches()
{
    static const QList<QPair<QString, QString>> all = {
        {"fr", "en"}, {"en", "fr"}, {"shifted", "en"}, {"en", "shifted"}};
    return all;
}
