#include "pages/counter/OrqNudra4.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include "app/LogCategories.h"

namespace {
// System sub-command that presets a counter.
const quint8 SubCommandCounterSet = 0x11;
const int CounterAnswerSize = 16;

// Items that one input at a time may show.
const char *const ExclusiveItems[] = {
    QT_TRANSLATE_NOOP("OrqNudra4", "Counter 1"), QT_TRANSLATE_NOOP("OrqNudra4", "Counter 2"),
    QT_TRANSLATE_NOOP("OrqNudra4", "Counter 3"), QT_TRANSLATE_NOOP("OrqNudra4", "Counter 4"),
    QT_TRANSLATE_NOOP("OrqNudra4", "Wirecut"),
};

const char *const CounterWord = QT_TRANSLATE_NOOP("OrqNudra4", "Counter");
const char *const AnalogWord = "Analog";
} // namespace

// ---- Input configuration byte ----------------------------------------------------------

OrqNudra4::InputByte::InputByte(quint8 id, QComboBox *mode, QComboBox *pull, QComboBox *trigger,
                                const char *context, Rules rules)
    : m_id(id), m_mode(mode), m_pull(pull), m_trigger(trigger), m_context(context), m_rules(rules)
{
    // Any change of a combo, the user's or a later decoding's, drops what it held.
    const auto drop = [this](QComboBox *combo, Held *held) {
        if (combo)
            m_connections << QObject::connect(combo, QOverload<int>::of(&QComboBox::currentIndexChanged),
                                              combo, [held](int) { held->on = false; });
    };
    drop(m_mode, &m_heldMode);
    drop(m_pull, &m_heldPull);
    drop(m_trigger, &m_heldEdge);
}

OrqNudra4::InputByte::~InputByte()
{
    for (const QMetaObject::Connection &c : qAsConst(m_connections))
        QObject::disconnect(c);
}

QString OrqNudra4::InputByte::translated(const char *text) const
{
    return QCoreApplication::translate(m_context, text);
}

const char *OrqNudra4::InputByte::modeText(quint8 mode, Rules rules)
{
    if (rules == Rules::Nudra1) {
        switch (mode) {
        case ModeEdge:
            return QT_TRANSLATE_NOOP("OrqNudra1", "Edge");
        case ModeCounter1:
            return QT_TRANSLATE_NOOP("OrqNudra1", "Counter");
        default:
            return nullptr;
        }
    }
    switch (mode) {
    case ModeDisable:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Disable");
    case ModeEdge:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Edge");
    case ModeCounter1:
    case ModeCounter2:
    case ModeCounter3:
    case ModeCounter4:
        return ExclusiveItems[mode - ModeCounter1];
    case ModeAnalog:
        return rules == Rules::Omnix ? AnalogWord : nullptr;
    case ModeWirecut:
        return ExclusiveItems[4];
    default:
        return nullptr;
    }
}

const char *OrqNudra4::InputByte::pullText(quint8 pull)
{
    switch (pull) {
    case PullUp:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Up");
    case PullDown:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Down");
    case PullHiZ:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Hi-Z");
    default:
        return nullptr;
    }
}

const char *OrqNudra4::InputByte::edgeText(quint8 edge)
{
    switch (edge) {
    case EdgeRising:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Rising");
    case EdgeFalling:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Falling");
    case EdgeBoth:
        return QT_TRANSLATE_NOOP("OrqNudra4", "Rising/falling");
    default:
        return nullptr;
    }
}

const char *OrqNudra4::InputByte::kindText(quint8 kind)
{
    switch (kind) {
    case Analog4to20mA:
        return "Analog 4-20 mA";
    case Analog0to10V:
        return "Analog 0-10 V";
    case Analog0to100Pct:
        return "Analog 0-100 %";
    default:
        return nullptr;
    }
}

quint8 OrqNudra4::InputByte::modeFromText(const QString &text) const
{
    if (text == translated(modeText(ModeEdge, m_rules)))
        return ModeEdge;
    if (m_rules == Rules::Nudra1)
        return text == translated(modeText(ModeCounter1, m_rules)) ? ModeCounter1 : ModeDisable;
    for (quint8 m = ModeCounter1; m <= ModeCounter4; ++m) {
        if (text == translated(modeText(m, m_rules)))
            return m;
    }
    if (m_rules == Rules::Omnix && text.contains(translated(AnalogWord))) {
        for (quint8 kind : {Analog4to20mA, Analog0to10V, Analog0to100Pct}) {
            if (text.contains(translated(kindText(kind))))
                return quint8(ModeAnalog | kind);
        }
        return ModeAnalog;
    }
    if (text == translated(modeText(ModeWirecut, m_rules)))
        return ModeWirecut;
    return ModeDisable;
}

quint8 OrqNudra4::InputByte::pullFromText(const QString &text) const
{
    if (text == translated(pullText(PullUp)))
        return PullUp;
    if (text == translated(pullText(PullDown)))
        return PullDown;
    return PullHiZ;
}

quint8 OrqNudra4::InputByte::edgeFromText(const QString &text) const
{
    for (quint8 edge : {EdgeBoth, EdgeRising, EdgeFalling}) {
        if (text == translated(edgeText(edge)))
            return edge;
    }
    return EdgeNone;
}

quint8 OrqNudra4::InputByte::value() const
{
    const quint8 mode = m_heldMode.on ? m_heldMode.value
                                      : modeFromText(m_mode ? m_mode->currentText() : QString());
    // An analog byte is whole: its upper bits are the kind, not pull and edge.
    if (m_rules == Rules::Omnix && (mode & ModeMask) == ModeAnalog)
        return mode;
    const quint8 pull = m_heldPull.on ? m_heldPull.value
                                      : pullFromText(m_pull ? m_pull->currentText() : QString());
    const quint8 edge = m_heldEdge.on
                            ? m_heldEdge.value
                            : edgeFromText(m_trigger ? m_trigger->currentText() : QString());
    return quint8(mode | pull | edge);
}

OrqParam OrqNudra4::InputByte::encode() const
{
    return OrqParam(m_id, value());
}

int OrqNudra4::InputByte::selectText(QComboBox *combo, const QString &text)
{
    if (!combo)
        return -1;
    // An item the combo does not hold (removed for older firmware) leaves it empty.
    const int index = combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(index);
    return index;
}

int OrqNudra4::InputByte::decode(quint8 byte)
{
    int result = 0;
    const quint8 mode = byte & ModeMask;
    const quint8 pull = byte & PullMask;
    const quint8 edge = byte & EdgeMask;

    if (m_rules == Rules::Omnix && mode == ModeAnalog) {
        selectText(m_mode, translated(AnalogWord));
        const char *kind = kindText(byte & KindMask);
        if (kind)
            selectText(m_mode, translated(kind));
        else
            result = -1;
        m_heldPull.on = false;
        m_heldEdge.on = false;
        holdWhereNotShown(byte);
        return result;
    }

    if (m_rules == Rules::Nudra1) {
        // Bits 0-2 only; a value without item leaves the combo as it was.
        const char *text = modeText(byte & 0x07, m_rules);
        if (text)
            selectText(m_mode, translated(text));
        if (pull == PullUp || pull == PullDown)
            selectText(m_pull, translated(pullText(pull)));
    } else {
        const char *text = modeText(mode, m_rules);
        if (!text || mode == ModeAnalog)
            text = modeText(ModeDisable, m_rules);
        selectText(m_mode, translated(text));
        if (pull != PullMask)
            selectText(m_pull, translated(pullText(pull)));
    }
    if (edge != EdgeNone)
        selectText(m_trigger, translated(edgeText(edge)));

    holdWhereNotShown(byte);
    return result;
}

void OrqNudra4::InputByte::holdWhereNotShown(quint8 byte)
{
    // Kept after the selections above, whose change signals drop what was held.
    const bool analog = m_rules == Rules::Omnix && (byte & ModeMask) == ModeAnalog;
    const quint8 mode = analog ? byte : quint8(byte & ModeMask);
    const quint8 shownMode = modeFromText(m_mode ? m_mode->currentText() : QString());
    m_heldMode = {shownMode != mode, mode};
    if (analog)
        return;
    const quint8 pull = byte & PullMask;
    m_heldPull = {pullFromText(m_pull ? m_pull->currentText() : QString()) != pull, pull};
    const quint8 edge = byte & EdgeMask;
    m_heldEdge = {edgeFromText(m_trigger ? m_trigger->currentText() : QString()) != edge, edge};
    if (m_heldMode.on || m_heldPull.on || m_heldEdge.on)
        qCDebug(lcCounter) << "input" << m_id << "byte" << Qt::hex << byte
                           << "kept as read where the combos cannot show it";
}

void OrqNudra4::InputByte::applyExclusiveItems(const QList<QComboBox *> &modeCombos,
                                               const QComboBox *sender, const QString &text,
                                               const char *context)
{
    const auto setSelectable = [](QComboBox *combo, const QString &item, bool on) {
        const int index = combo->findText(item, Qt::MatchExactly | Qt::MatchCaseSensitive);
        auto *model = qobject_cast<QStandardItemModel *>(combo->model());
        if (index < 0 || !model || !model->item(index))
            return;
        model->item(index)->setEnabled(on);
    };

    for (const char *source : ExclusiveItems) {
        const QString item = QCoreApplication::translate(context, source);
        if (text.contains(item)) {
            for (QComboBox *combo : modeCombos) {
                if (combo && combo != sender)
                    setSelectable(combo, item, false);
            }
            continue;
        }
        bool shown = false;
        for (QComboBox *combo : modeCombos)
            shown = shown || (combo && combo->currentText() == item);
        if (shown)
            continue;
        for (QComboBox *combo : modeCombos) {
            if (combo)
                setSelectable(combo, item, true);
        }
    }
}

int OrqNudra4::InputByte::counterNumber(const QString &modeText, const char *context)
{
    static const QRegularExpression pattern(QStringLiteral("^(?<word>\\w+) (?<number>\\d+)$"));
    const QRegularExpressionMatch match = pattern.match(modeText);
    if (!match.hasMatch()
        || match.captured(QStringLiteral("word")) != QCoreApplication::translate(context, CounterWord))
        return 0;
    bool ok = false;
    const int n = match.captured(QStringLiteral("number")).toInt(&ok);
    return ok ? n : 0;
}

bool OrqNudra4::InputByte::showCounters(const QByteArray &answer,
                                        const QList<QComboBox *> &modeCombos,
                                        const QList<QLabel *> &labels, const char *context,
                                        const QString &na)
{
    if (answer.size() != CounterAnswerSize)
        return false;
    const int positions = qMin(qMin(modeCombos.size(), labels.size()), CounterAnswerSize / 4);
    for (int k = 0; k < positions; ++k) {
        if (!labels[k])
            continue;
        const int n = modeCombos[k] ? counterNumber(modeCombos[k]->currentText(), context) : 0;
        if (n < 1 || n > labels.size()) {
            labels[k]->setText(na);
            continue;
        }
        const quint32 v = quint32(quint8(answer[4 * k])) | quint32(quint8(answer[4 * k + 1])) << 8
                          | quint32(quint8(answer[4 * k + 2])) << 16
                          | quint32(quint8(answer[4 * k + 3])) << 24;
        labels[k]->setText(QString::number(v));
    }
    return true;
}

QByteArray OrqNudra4::InputByte::counterSetRequest(quint8 counter, quint32 value)
{
    QByteArray data;
    data.append(char(SubCommandCounterSet));
    data.append(char(counter));
    for (int i = 0; i < 4; ++i)
        data.append(char((value >> (8 * i)) & 0xFF));
    return data;
}

bool OrqNudra4::InputByte::parseCounterValue(const QString &text, quint32 *value)
{
    bool ok = false;
    const uint v = text.toUInt(&ok, 10);
    if (ok && value)
        *value = v;
    return ok;
}

// ---- Page ------------------------------------------------------------------------------

OrqNudra4::OrqNudra4(quint32 orqType, quint32 orqSubType, quint32 orqRev, quint32 nebType,
         QWidget *parent)
    : OrqObject(orqType, orqSubType, orqRev, nebType, parent)
{
    init();
}

OrqNudra4::OrqNudra4(Comm *comm, QWidget *parent) : OrqObject(comm, parent, true)
{
    init();
}

void OrqNudra4::init()
{
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(fullName(), this);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    layout->addStretch();
}
