#ifndef KEEPALIVECODE_H
#define KEEPALIVECODE_H

#include <QByteArray>
#include <QString>

// One-byte keep-alive period code. Every page that has a keep-alive setting uses
// this table; its texts are translated in one context so that the general panel's
// combo and the pages always agree on them.
class KeepAliveCode
{
public:
    struct Entry
    {
        quint8 code;
        const char *text;
        int comboIndex; // item of the general panel's combo, -1 when it has none
    };

    explicit KeepAliveCode(quint8 code = 0) : m_code(code) {}

    quint8 code() const { return m_code; }
    bool hasText() const { return entry(m_code) != nullptr; }
    QString text() const { return text(m_code); }
    QString trText() const { return trText(m_code); }
    int comboIndex() const { return comboIndex(m_code); }

    QByteArray toBytes() const { return QByteArray(1, char(m_code)); }
    // False unless the value is exactly one byte.
    static bool fromBytes(const QByteArray &bytes, KeepAliveCode *out);

    static const Entry *table(int *count);
    static const Entry *entry(quint8 code);
    // Source text of a code; empty when the code has none.
    static QString text(quint8 code);
    // Text of a code as the user sees it; empty when the code has none.
    static QString trText(quint8 code);
    static int comboIndex(quint8 code);
    // Code of a shown (translated) text, compared exactly; false when no code has it.
    static bool fromText(const QString &shownText, quint8 *code);

    static const char *context() { return "WdgGeneralCfg"; }

private:
    quint8 m_code;
};

#endif
