/*
 * Shows the modem's MQTT settings and three certificate or key files for editing, and hands back
 * what the user changed. A pull arrives in on_confSet, which parses the settings into the fields,
 * fills the text boxes and remembers both as received. A push rebuilds the same data from the
 * editor, compares it with what was remembered and emits confTerminated, with null standing for
 * "unchanged". A push before the first pull does nothing. Settings that could not be parsed stay
 * out of the push, while the three files still take part.
 */
#include "widgets/WdgConfigMQTT.h"
#include "ui_WdgConfigMQTT.h"

#include <QFile>
#include <QMessageBox>
#include <QValidator>

#include "device/FileReader.h"
#include "device/FileWriter.h"
#include "widgets/FileChooser.h"

namespace {

// Keeps a field within what device.conf can carry, counted in UTF-8 bytes.
class TokenLengthValidator : public QValidator
{
public:
    using QValidator::QValidator;
    // The limit counts bytes, so an accented letter may take two of the 254. Returning Invalid
    // rather than Intermediate makes the line edit refuse the keystroke at once.
    State validate(QString &input, int &) const override
    {
        return input.toUtf8().size() <= WdgConfigMQTT::MaxTokenBytes ? Acceptable : Invalid;
    }
};

// The keys of device.conf in the order of sim7070_mqttConfig_t.
const char *const kKeys[] = {"ClientId", "UserName", "Password", "Host", "PublishTopic",
                             "SubscribeTopic", "PORT", "TLS_Version", "APN"};

// The index follows the order of kKeys, so the two lists must be changed together. It is not
// checked here: the caller passes 0 to 8.
QString *field(sim7070_mqttConfig_t *record, int key)
{
    QString *const fields[] = {&record->ClientId, &record->UserName, &record->Password,
                               &record->Host, &record->PublishTopic, &record->SubscribeTopic,
                               &record->PORT, &record->TLS_Version, &record->APN};
    return fields[key];
}

// Compares with fixed characters, so the locale has no say and the bytes of a multi-byte UTF-8
// character are not blank.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// An untouched text, or one equal to what the modem holds, is not sent again.
template <typename Text>
bool sameAsPulled(const Text &now, const Text &pulled)
{
    if (now.isEmpty() && pulled.isEmpty())
        return true;
    return now == pulled;
}

// Bytes that a text box shows as they are: UTF-8 without control characters other
// than tabs and line ends, after a byte order mark if any (the box does not show
// it). A DER file, or text cut by a zero byte, is not.
bool isShowableText(const QByteArray &bytes)
{
    static const QByteArray bom("\xef\xbb\xbf");
    const QByteArray body = bytes.startsWith(bom) ? bytes.mid(bom.size()) : bytes;
    const QString text = QString::fromUtf8(body);
    // Decoding turns invalid UTF-8 into replacement characters, so the way back gives other bytes:
    // a lone FF returns as EF BF BD. Such a file must not be edited as text.
    if (text.toUtf8() != body)
        return false;
    for (const QChar ch : text) {
        if (ch.category() == QChar::Other_Control && ch != QLatin1Char('\t')
            && ch != QLatin1Char('\n') && ch != QLatin1Char('\r'))
            return false;
    }
    return true;
}

} // namespace

WdgConfigMQTT::WdgConfigMQTT(QWidget *parent) : QWidget(parent), ui(new Ui::WdgConfigMQTT)
{
    ui->setupUi(this);
    // The validator is a child of its field and is deleted with it.
    for (QLineEdit *edit : {ui->URL, ui->Port, ui->ClientID, ui->Username, ui->Password,
                            ui->PublishTopic, ui->SubscribeTopic, ui->APN})
        edit->setValidator(new TokenLengthValidator(edit));
    connect(this, &WdgConfigMQTT::signal_PushInSimcom, this, &WdgConfigMQTT::on_PushInSimcom_signal);
    ui->progressBar->setValue(0);
}

WdgConfigMQTT::~WdgConfigMQTT()
{
    delete ui;
}

QPlainTextEdit *WdgConfigMQTT::box(int file) const
{
    // This order is shared by m_pulledFiles, m_filled, m_shown and the arguments of
    // confTerminated: 0 authority certificate, 1 client certificate, 2 client key. The index must
    // be one of these.
    QPlainTextEdit *const boxes[] = {ui->AuthorityCertificate, ui->ClientCertificate,
                                     ui->ClientKey};
    return boxes[file];
}

// The inverse of box(). For a box that is not one of the three it gives -1, on which loading and
// saving return without doing anything.
int WdgConfigMQTT::fileOf(const QPlainTextEdit *target) const
{
    for (int i = 0; i < 3; ++i)
        if (box(i) == target)
            return i;
    return -1;
}

void WdgConfigMQTT::showFile(int file, const QByteArray &bytes)
{
    if (isShowableText(bytes))
        box(file)->setPlainText(QString::fromUtf8(bytes));
    else
        box(file)->setPlainText(
            tr("[Binary file of %1 bytes: it cannot be shown as text and is kept exactly as it "
               "is. Load a file, or type a text in place of this note, to replace it.]")
                .arg(bytes.size()));
    m_filled[file] = bytes;
    // Read back from the box instead of reusing the text set: the box turns CR LF into a plain
    // line end, so the two can differ, and fileBytes would then take an untouched box for an
    // edited one.
    m_shown[file] = box(file)->toPlainText();
}

QByteArray WdgConfigMQTT::fileBytes(int file) const
{
    const QString now = box(file)->toPlainText();
    // Text typed and then undone compares equal again, so the original bytes return with their CR
    // LF or byte order mark. After a real edit the whole text goes out in UTF-8 with the line ends
    // the box gives.
    QByteArray bytes = now == m_shown[file] ? m_filled[file] : now.toUtf8();
    // An empty box still stands for a file: an empty one, not none.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

// Walks the text byte by byte; quoted tokens are in turn a key and a value. For "PORT":"8883" the
// first closing quote sets key to 6 and keyWaiting, the second stores 8883 in PORT and clears
// keyWaiting. Gives 0 on success and -1 on a refusal, when the record may already be partly filled
// and must not be used. If a key comes twice, the later value stays.
int WdgConfigMQTT::parseDeviceConf(const QString &text, sim7070_mqttConfig_t *record)
{
    // Bytes that were not UTF-8 arrive as replacement characters; a value read so
    // would be written back as other bytes.
    if (text.contains(QChar::ReplacementCharacter))
        return -1;
    // Working on UTF-8 keeps the count in bytes. The bytes of a multi-byte character are all 0x80
    // or above, so none can pass for a quote or a backslash.
    const QByteArray bytes = text.toUtf8();
    bool keyWaiting = false;
    bool colonSeen = false;
    bool inQuotes = false;
    int key = -1;
    QByteArray token;

    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (!inQuotes) {
            if (c == '"') {
                inQuotes = true;
                token.clear();
            } else if (c == ':') {
                // A colon is accepted once after a key; one before a key, or a second one, refuses
                // the text.
                if (!keyWaiting || colonSeen)
                    return -1;
                colonSeen = true;
            } else if (!isBlank(c)) {
                return -1;
            }
            continue;
        }
        if (c == '\\') {
            if (++i >= bytes.size())
                break;
            switch (bytes.at(i)) {
            case '"': token.append('"'); break;
            case '\'': token.append('\''); break;
            case '\\': token.append('\\'); break;
            case 'b': token.append('\b'); break;
            case 'f': token.append('\f'); break;
            case 'n': token.append('\n'); break;
            case 'r': token.append('\r'); break;
            case 't': token.append('\t'); break;
            case 'v': token.append('\v'); break;
            default: return -1;
            }
        } else if (c == '"') {
            inQuotes = false;
            if (!keyWaiting) {
                key = -1;
                for (int k = 0; k < 9; ++k)
                    if (token == kKeys[k])
                        key = k;
                // An unknown key waits too; its value is dropped.
                keyWaiting = true;
                colonSeen = false;
            } else {
                if (key >= 0)
                    *field(record, key) = QString::fromUtf8(token);
                keyWaiting = false;
            }
            continue;
        } else {
            token.append(c);
        }
        // Longer tokens are refused rather than cut: a cut value would be written back cut.
        if (token.size() > MaxTokenBytes)
            return -1;
    }
    return 0;
}

// Must escape the same set that parseDeviceConf unescapes, since the parser refuses an escape it
// does not know. One pass over the input means that added backslashes are not escaped again: a"b
// becomes a\"b.
QString WdgConfigMQTT::escapeValue(const QString &value)
{
    QString out;
    out.reserve(value.size() + 8);
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        case '\\': out += QLatin1String("\\\\"); break;
        case '"': out += QLatin1String("\\\""); break;
        case '\'': out += QLatin1String("\\'"); break;
        case '\n': out += QLatin1String("\\n"); break;
        case '\r': out += QLatin1String("\\r"); break;
        case '\t': out += QLatin1String("\\t"); break;
        case '\b': out += QLatin1String("\\b"); break;
        case '\f': out += QLatin1String("\\f"); break;
        case '\v': out += QLatin1String("\\v"); break;
        default: out += ch; break;
        }
    }
    return out;
}

// Takes over one pull from the modem. If the settings cannot be parsed, the fields keep their
// former text but are disabled, and the files are shown all the same.
void WdgConfigMQTT::on_confSet(QString deviceConfiguration, QByteArray authorityCertificate,
                               QByteArray deviceCertificate, QByteArray deviceKey)
{
    sim7070_mqttConfig_t record;
    const bool parsed = parseDeviceConf(deviceConfiguration, &record) == 0;
    // Cleared on each pull, so that a version left from an earlier one is not written into this
    // configuration.
    m_unlistedTls = QString();
    if (!parsed) {
        QMessageBox::critical(this, tr("Configuration error"),
                              tr("The MQTT configuration cannot be parsed."));
    } else {
        ui->URL->setText(record.Host);
        ui->Port->setText(record.PORT);
        ui->ClientID->setText(record.ClientId);
        ui->Username->setText(record.UserName);
        ui->Password->setText(record.Password);
        ui->PublishTopic->setText(record.PublishTopic);
        ui->SubscribeTopic->setText(record.SubscribeTopic);
        ui->APN->setText(record.APN);
        // Item 0 stands for "None" whatever its label says; the others are matched by their text,
        // so the search starts at 1. The push translates back in the same way.
        if (record.TLS_Version == QLatin1String("None")) {
            ui->Encryption->setCurrentIndex(0);
        } else {
            int index = -1;
            for (int i = 1; i < ui->Encryption->count(); ++i)
                if (ui->Encryption->itemText(i) == record.TLS_Version)
                    index = i;
            if (index >= 0) {
                ui->Encryption->setCurrentIndex(index);
            } else if (!record.TLS_Version.isEmpty()) {
                // Shown as no selection and written back as read unless the user picks one.
                m_unlistedTls = record.TLS_Version;
                ui->Encryption->setCurrentIndex(-1);
            }
        }
    }
    // Fields that were not read from the modem are never written to it.
    for (QWidget *w : {static_cast<QWidget *>(ui->URL), static_cast<QWidget *>(ui->Port),
                       static_cast<QWidget *>(ui->ClientID), static_cast<QWidget *>(ui->Username),
                       static_cast<QWidget *>(ui->Password),
                       static_cast<QWidget *>(ui->PublishTopic),
                       static_cast<QWidget *>(ui->SubscribeTopic),
                       static_cast<QWidget *>(ui->Encryption), static_cast<QWidget *>(ui->APN)})
        w->setEnabled(parsed);

    // Kept as received, not as shown: the push compares its result with these.
    m_pulledConf = deviceConfiguration;
    m_pulledFiles[0] = authorityCertificate;
    m_pulledFiles[1] = deviceCertificate;
    m_pulledFiles[2] = deviceKey;
    for (int i = 0; i < 3; ++i)
        showFile(i, m_pulledFiles[i]);
    ui->progressBar->setValue(0);
    m_pulled = true;
    m_confParsed = parsed;
}

void WdgConfigMQTT::on_PushInSimcom_signal()
{
    // Nothing was read from the modem: writing now would overwrite it blindly.
    if (!m_pulled)
        return;

    // Stays null if the settings were not parsed or have not changed.
    QString deviceConf;
    if (m_confParsed) {
        QString encryption;
        const int index = ui->Encryption->currentIndex();
        if (index < 0)
            encryption = m_unlistedTls;
        else if (index == 0)
            encryption = QStringLiteral("None");
        else
            encryption = ui->Encryption->currentText();
        // One arg() call with all nine texts replaces the markers in a single pass. Chained calls
        // would also replace a marker inside a value already put in, such as a password holding
        // "%4". The arguments follow the order of kKeys, with the URL field as Host.
        deviceConf = QStringLiteral("\"ClientId\":\"%1\"\r\n\"UserName\":\"%2\"\r\n"
                                    "\"Password\":\"%3\"\r\n\"Host\":\"%4\"\r\n"
                                    "\"PublishTopic\":\"%5\"\r\n\"SubscribeTopic\":\"%6\"\r\n"
                                    "\"PORT\":\"%7\"\r\n\"TLS_Version\":\"%8\"\r\n"
                                    "\"APN\":\"%9\"\r\n")
                         .arg(escapeValue(ui->ClientID->text()), escapeValue(ui->Username->text()),
                              escapeValue(ui->Password->text()), escapeValue(ui->URL->text()),
                              escapeValue(ui->PublishTopic->text()),
                              escapeValue(ui->SubscribeTopic->text()),
                              escapeValue(ui->Port->text()), escapeValue(encryption),
                              escapeValue(ui->APN->text()));
        // Compares whole texts: a pulled file with equal values but other spacing or key order
        // counts as changed and goes out in the form above.
        if (sameAsPulled(deviceConf, m_pulledConf))
            deviceConf = QString();
    }

    QByteArray files[3];
    for (int i = 0; i < 3; ++i) {
        // An emptied box still goes out (empty, not null): the staging file is removed.
        const QByteArray now = fileBytes(i);
        if (!sameAsPulled(now, m_pulledFiles[i]))
            files[i] = now;
    }
    // Emitted even if nothing changed, then with four null arguments.
    emit confTerminated(deviceConf, files[0], files[1], files[2]);
}

void WdgConfigMQTT::updateProgressBar(int percent)
{
    ui->progressBar->setValue(percent);
}

// The box is filled through showFile, so a binary file gets its note and its bytes are remembered.
// m_pulledFiles is left alone, which is why the next push sees a loaded file as changed, unless
// its bytes equal the pulled ones.
void WdgConfigMQTT::loadFileInto(QPlainTextEdit *target)
{
    const int index = fileOf(target);
    if (index < 0)
        return;
    const QString path = FileChooser::openFileName(this, tr("Select file to load"));
    if (path.isEmpty())
        return;
    FileReader file(path, FileReader::CertificateLimit);
    QByteArray bytes;
    // A failed read returns before showFile, so the box keeps its content.
    if (!file.readAll(&bytes)) {
        QMessageBox::critical(this, tr("File error"), file.told(tr("Cannot load this file.")));
        return;
    }
    showFile(index, bytes);
}

// Writes what the box stands for, not what it shows: for an unedited binary file that is the
// original bytes and not the note.
void WdgConfigMQTT::saveFileFrom(QPlainTextEdit *source)
{
    const int index = fileOf(source);
    if (index < 0)
        return;
    const QString path = FileChooser::saveFileName(this, tr("Select file to save"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = fileBytes(index);
    FileWriter file(path);
    // The order matters: the key's permissions are narrowed before commit receives its bytes, and
    // if that fails nothing is committed.
    bool ok = file.open();
    // A private key is for its owner's eyes only, also where an older file was open to all.
    if (ok && source == ui->ClientKey)
        ok = file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!ok || !file.commit(bytes)) {
        QMessageBox::critical(this, tr("File error"), tr("Cannot save to this file."));
        return;
    }
}

// This slot and the five below are connected by setupUi through their names, so renaming one
// without its button loses the connection with no compile error.
void WdgConfigMQTT::on_pushButton_Load_AuthorityCertificate_clicked()
{
    loadFileInto(ui->AuthorityCertificate);
}

void WdgConfigMQTT::on_pushButton_Load_ClientCertificate_clicked()
{
    loadFileInto(ui->ClientCertificate);
}

void WdgConfigMQTT::on_pushButton_Load_ClientKey_clicked()
{
    loadFileInto(ui->ClientKey);
}

void WdgConfigMQTT::on_pushButton_Save_AuthorityCertificate_clicked()
{
    saveFileFrom(ui->AuthorityCertificate);
}

void WdgConfigMQTT::on_pushButton_Save_ClientCertificate_clicked()
{
    saveFileFrom(ui->ClientCertificate);
}

void WdgConfigMQTT::on_pushButton_Save_ClientKey_clicked()
{
    saveFileFrom(ui->ClientKey);
}
