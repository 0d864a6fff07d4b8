#ifndef OLDPAGECYCLE_H
#define OLDPAGECYCLE_H

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>

#include "device/EditFreeze.h"
#include "legacy/OldCutOutcome.h"
#include "legacy/OldHidFrame.h"
#include "legacy/OldStartingValues.h"
#include "legacy/radio/OldRadioPanel.h"

class MainWindowOld;
class QAbstractButton;
class QComboBox;
class QLabel;
class QProgressBar;
class QWidget;

// The life of an old-generation model page, the same for every page: set-up and
// configuration read when its device is found, the live measurement every 2 s,
// the progress bar and the acknowledged write with the PC clock, and the
// disabling when the device leaves. A page states only what differs (Page).
class OldPageCycle : public QObject
{
    Q_OBJECT
public:
    static constexpr int ProgressIntervalMs = 30;
    static constexpr int MeasurementIntervalMs = 2000;

    struct Page
    {
        // The page of the window's stack and the reports of each of its exchanges.
        QWidget *page = nullptr;
        int reports = 0;
        // Hidden by the set-up and shown once the page is read.
        QList<QWidget *> frames;
        bool hidesLogo = true;
        QProgressBar *progressBar = nullptr;
        QAbstractButton *writeButton = nullptr;
        QLabel *resultLabel = nullptr;
        int progressIntervalMs = ProgressIntervalMs;
        // First measurement tick after the enabling; 0: no periodic measurement,
        // the page calls measure() itself.
        int measurementIntervalMs = MeasurementIntervalMs;
        // Brings the page's widgets to their starting values (combos, ranges,
        // defaults, the write button's state).
        std::function<void()> setUp;
        // Shows a complete configuration image.
        std::function<void(const quint8 *image)> decode;
        // Shows a complete measurement image; none: the page has no live value.
        std::function<void(const quint8 *image)> showMeasurement;
        // The write sends the PC clock in bytes 2 to 9; false: the image has no
        // clock and its fields start at byte 2.
        bool clock = true;
        // Fills the configuration fields of a write image (from byte 10 on) and
        // returns the text of the warning that refuses the write, empty when the
        // fields are valid.
        std::function<QString(quint8 *image)> encode;
        // Runs before each configuration read (a page that reads more than its image).
        std::function<void()> beforeRead;
        // Told the outcome once a write has been answered (or not).
        std::function<void(bool accepted)> written;
        // The page's own words for a refused and a failed write.
        QString invalidTitle = QStringLiteral("Configuration invalide");
        QString invalidResult = QStringLiteral("Invalide");
        QString failedResult = QStringLiteral("Echec");

        // Where the page sits on the form: its stack page, the reports of its
        // exchanges, its frames, its progress bar, write button and result label.
        void place(QWidget *stackPage, int reportCount, const QList<QWidget *> &pageFrames, QProgressBar *bar,
                   QAbstractButton *button, QLabel *result);
    };

    // An acknowledged exchange started by a button of the page: the write, a
    // counter reset, a restore of the factory configuration.
    struct Command
    {
        quint8 command = OldHidFrame::WriteConfiguration;
        QAbstractButton *button = nullptr;
        int progressIntervalMs = ProgressIntervalMs;
        // The PC clock goes into bytes 2 to 9.
        bool withClock = true;
        // As Page::encode; none: the request carries only its command (and clock).
        std::function<QString(quint8 *image)> encode;
        QString invalidTitle = QStringLiteral("Configuration invalide");
        std::function<void(bool accepted)> done;
        // A restore's: the image the device holds once it is accepted; empty when
        // the page does not know it.
        QByteArray factory;
    };

    explicit OldPageCycle(MainWindowOld *window);

    // Enabling with true sets the page up, reads it and makes it current;
    // with false stops its timers and hides its frames.
    void enable(const Page &page, bool on);
    // The progress timer's step: one more up to 100, then back to 0.
    void progress();
    // The measurement timer's step.
    void measure();
    // The write button: checks, writes the configuration with the clock, and
    // shows "OK", "Echec" or "Invalide".
    void write();
    // Any acknowledged exchange of the page, with the write's checks and results.
    void run(const Command &command);

    // Reads the configuration again and shows it; false when the answer is not
    // complete: the page keeps what it shows and refuses to write a configuration
    // until a read succeeds.
    bool readConfiguration();
    // Clears the request image and sends a command without data, then reads its
    // reply into the receive image; true when both directions were complete.
    // With pumpEvents the window stays usable while the reply is awaited.
    bool request(quint8 command, bool pumpEvents = false);
    // As request(); while the handle is out of step, a second request must get the
    // same reply.
    bool requestAgreed(quint8 command, bool pumpEvents = false);

    // A write (or its warning box) is under way: the measurement and the
    // detection wait.
    bool isBusy() const { return m_writing; }
    // The last complete configuration read, empty after a failed one; after an
    // accepted write the image written, after an accepted restore the factory
    // image its command gave (or empty): the only device bytes a page may write
    // back unchanged.
    const QByteArray &configuration() const { return m_configuration; }
    QTimer *progressTimer() const { return m_progressTimer; }
    QTimer *measurementTimer() const { return m_measurementTimer; }

    // The local date and time a write sends; tests set their own.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }

    // The warning that refuses to write a configuration the page could not read.
    static void refuseUnread(QWidget *parent);

    // What a page says of a request the device took only part of, until its rest
    // goes out (result label, then the status bar's account), and once it went out
    // with no answer telling what the device did.
    static QString pendingResult();
    static QString unknownResult();
    static QString cutText(int taken, int reports);
    static QString behindCutText();
    static QString cutAnsweredText(bool accepted, bool known);
    // The device still waits for the rest of a cut request: an operation started now
    // is refused before it changes anything, and the page says so. True when refused.
    bool refusedBehindCut();

    // The page and its frames beside it take no edit for as long as the hold lives
    // (an operation clicked that starts once an exchange under way ends).
    std::shared_ptr<EditFreeze::Hold> holdEdits();

    // Makes a combo hold exactly these items, index 0 selected, whatever it held before.
    static void fillCombo(QComboBox *combo, const QStringList &items, int visibleItems = -1);
    // Gives a widget this style sheet unless it has it already: set again, a sheet
    // polishes the widget and everything in it anew, most of a page's enabling.
    static void setStyleSheet(QWidget *widget, const QString &sheet);

private:
    int complete() const;
    // Concludes the cut operation whose rest went out: what the device took,
    // the texts. `idle`: no operation is held, a read may check the device.
    void concludeCut(bool idle);
    // What an operation's request sent, as its after-write steps need it.
    struct Sent
    {
        quint8 command = 0;
        QByteArray image;
        QByteArray factory;
        // A Write that changes what the device holds.
        bool changes = false;
        // The held values each radio panel sent with it.
        QList<QPair<QPointer<OldRadioPanel>, OldRadioPanel::Sent>> panels;
    };
    // The after-write steps of an answered request, with what it sent: the same
    // whether its answer came at once or once the rest of a cut request went out.
    void answered(const Sent &sent, bool accepted);
    // What the operation whose request was cut built and sent, and its after-write
    // steps with it.
    OldCutOutcome::Built builtForCut(const Command &command, const Sent &sent);
    // What the device holds once the rest of a cut request was answered with a reply
    // that tells nothing; none when it could not be read.
    std::optional<QByteArray> readBack(const OldCutOutcome::Built &built);
    // The page and its frames beside it: where the user edits.
    QList<QWidget *> editAreas() const;
    void showStatus(const QString &text);
    // request() within an operation already held.
    bool exchange(quint8 command, bool pumpEvents);
    // A configuration read now holds `expected` from byte `from` on.
    bool holdsOnDevice(const QByteArray &expected, int from);
    void deleteTimers();

    MainWindowOld *m_window;
    Page m_page;
    // Each page's controls as the form gives them, taken at its first enabling.
    QHash<QWidget *, OldStartingValues> m_starting;
    QPointer<QTimer> m_progressTimer;
    QPointer<QTimer> m_measurementTimer;
    QByteArray m_configuration;
    // The last configuration read failed: the page writes no configuration.
    bool m_unread = false;
    // The outcome of a cut restore or reset was told by a read of the device: the page
    // shows what the device holds, and the operation's own after-step has nothing to set.
    bool m_cutShownByRead = false;
    std::function<QDateTime()> m_clock;
    bool m_writing = false;
    // The page and its frames beside it while an operation holds them.
    EditFreeze *m_freeze;
    OldCutOutcome *m_cutOutcome;
    // Requests the page's operations sent, results they put in the label, and the
    // one the label shows.
    int m_sent = 0;
    int m_results = 0;
    int m_shown = 0;
};

#endif
