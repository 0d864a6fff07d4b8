#include <QtTest>
#include <QRandomGenerator>
#include <QTranslator>

#include <memory>

#include "catalogue/OrqList.h"
#include "device/OrqObject.h"
#include "PageConfigs.h"
#include "support/ModalHelper.h"
#include "support/SettingsSandbox.h"

// A catalogue installed under an open page (the system's locale changed) changes none of
// the bytes it writes. Every catalogue row's page is built in one language, reads lists in
// which each parameter holds another value, then the catalogue changes: what the page
// writes with no edit stays as it was, and a list read in the new language is written as
// the same list read in the old one. Besides the French catalogue, one in which every
// text with letters reads otherwise finds texts that French leaves as they are.
using namespace PageConfigs;

class TestCatalogueSwitch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void everyRow_data();
    void everyRow();

private:
    std::unique_ptr<SettingsSandbox> settings;
    std::unique_ptr<ModalHelper> boxes;
};

namespace {

// Every letter thirteen places on: each text reads otherwise, the same way wherever it
// is found, and digits, signs and place markers stay.
class ShiftedCatalogue : public QTranslator
{
public:
    bool isEmpty() const override { return false; }
    QString translate(const char *, const char *source, const char *, int) const override
    {
        QString text = QString::fromUtf8(source);
        for (QChar &c : text) {
            const ushort u = c.unicode();
            if (u >= 'a' && u <= 'z')
                c = QChar(ushort('a' + (u - 'a' + 13) % 26));
            else if (u >= 'A' && u <= 'Z')
                c = QChar(ushort('A' + (u - 'A' + 13) % 26));
        }
        return text;
    }
};

// The catalogues a page meets: none (English), French, shifted.
class Catalogues
{
public:
    Catalogues() { m_french.load(QStringLiteral(":/translations/orq_cfg_fr.qm")); }
    ~Catalogues() { use(QString()); }
    bool frenchLoaded() const { return !m_french.isEmpty(); }
    void use(const QString &name)
    {
        if (m_current)
            QCoreApplication::removeTranslator(m_current);
        m_current = name == QLatin1String("fr") ? static_cast<QTranslator *>(&m_french)
                    : name == QLatin1String("shifted") ? static_cast<QTranslator *>(&m_shifted)
                                                       : nullptr;
        if (m_current)
            QCoreApplication::installTranslator(m_current);
    }

private:
    QTranslator m_french;
    ShiftedCatalogue m_shifted;
    QTranslator *m_current = nullptr;
};

bool railFamily(quint32 orqType)
{
    static const QList<quint32> types = {9, 11, 12, 13, 14, 15, 17};
    return types.contains(orqType);
}

// Lists in which every parameter holds another value: small codes first, each byte
// parameter its own one (so that combos show their items), then any bytes.
Config listOf(const Config &base, quint32 orqType, int k)
{
    QRandomGenerator rnd(quint32(orqType) * 1000 + quint32(k));
    Config c;
    int j = 0;
    for (const OrqParam &p : base) {
        QByteArray v = p.data();
        const int n = v.size();
        // DIN-rail inputs sharing a counter would ask which keeps it.
        const bool input = railFamily(orqType) && p.param() >= 10 && p.param() <= 25;
        for (int b = 0; b < n; ++b) {
            if (k < 16)
                v[b] = char(input ? (k + j) % 3 : (k + j + b) % 16);
            else if (!input)
                v[b] = char(rnd.bounded(256));
            else
                v[b] = char(rnd.bounded(3) | (rnd.bounded(8) << 5));
        }
        ++j;
        c[p.param()] = p.isBuf() ? OrqParam(p.param(), v, quint8(0)) : OrqParam(p.param(), v);
    }
    return c;
}

QList<OrqParam> asList(const Config &c)
{
    QList<OrqParam> list;
    for (const OrqParam &p : c)
        list << p;
    return list;
}

QStringList compare(OrqObject *page, const Config &before, const Config &after, const QString &what)
{
    QStringList out;
    for (const OrqParam &p : before) {
        if (isRuled(page->orqType() == 96 ? 32 : page->orqType(), p.param()))
            continue;
        const QByteArray now = after.contains(p.param()) ? after.value(p.param()).data() : QByteArray("<none>");
        if (now != p.data())
            out << QStringLiteral("%1 id %2 (%3): %4 -> %5")
                       .arg(what)
                       .arg(p.param())
                       .arg(page->paramName(p.param()), QString::fromLatin1(p.data().toHex()),
                            QString::fromLatin1(now.toHex()));
    }
    return out;
}

} // namespace

void TestCatalogueSwitch::initTestCase()
{
    settings = std::make_unique<SettingsSandbox>();
    boxes = std::make_unique<ModalHelper>();
}

void TestCatalogueSwitch::cleanupTestCase()
{
    boxes.reset();
    settings.reset();
}

void TestCatalogueSwitch::everyRow_data()
{
    addRowData(rowsWithForm());
}

void TestCatalogueSwitch::everyRow()
{
    QFETCH(int, row);
    const Row r = rowAt(row);
    Catalogues catalogues;
    QVERIFY(catalogues.frenchLoaded());
    const QList<QPair<QString, QString>> switches = {
        {"fr", "en"}, {"en", "fr"}, {"shifted", "en"}, {"en", "shifted"}};
    QStringList differences;
    for (const auto &s : switches) {
        catalogues.use(s.first);
        auto page = offlinePage(r);
        QVERIFY(page);
        const Config base = whole(written(page.get()));
        for (int k = 0; k < 24; ++k) {
            catalogues.use(s.first);
            const Config list = listOf(base, r.orqType, k);
            QList<OrqParam> l = asList(list);
            page->setValues(l);
            const Config before = whole(written(page.get()));
            catalogues.use(s.second);
            const QString what = QStringLiteral("%1 -> %2, list %3").arg(s.first, s.second).arg(k);
            differences << compare(page.get(), before, whole(written(page.get())), what);
            // Read again in the new language: written as read in the old one.
            QList<OrqParam> again = asList(list);
            page->setValues(again);
            differences << compare(page.get(), before, whole(written(page.get())),
                                   what + QStringLiteral(" read again"));
        }
    }
    catalogues.use(QString());
    QVERIFY2(differences.isEmpty(), qPrintable(differences.mid(0, 16).join(QLatin1Char('\n'))
                                                + QStringLiteral("\n(%1 differences)").arg(differences.size())));
}

QTEST_MAIN(TestCatalogueSwitch)
#include "tst_catalogueswitch.moc"
