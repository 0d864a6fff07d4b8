/*
 * Drives the update dialog from outside: a test gives it an address on a loopback server, starts a
 * check, then reads the label, the availability flag and the requests the server recorded. The
 * network tests share one path: setUrl(), then runCheck(), which waits for checkingFinished, then
 * the compares. Small helpers build both the JSON that is served and the label expected from it,
 * so version and link stay in step on both sides. Version 5.6.4, set in initTestCase(), is the
 * reference that makes a served version newer or not. Version ordering is tested apart, without a
 * server.
 */
#include <QtTest>

#include <QLabel>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTranslator>

#include "LocalHttpServer.h"
#include "app/dlgUpdateChecker.h"
#include "support/ModalHelper.h"

// The program update check against a local HTTP(S) server on 127.0.0.1.
class TestUpdateChecker : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs these slots in the order declared, with initTestCase() before the others. A
    // slot named X_data fills a table for slot X, which then runs once per row with a fresh set of
    // local objects.
    void initTestCase();
    void form();
    void isUpdateNewer_data();
    void isUpdateNewer();
    void reply_data();
    void reply();
    void connectionRefused();
    void noAddress_data();
    void noAddress();
    void silentServerTimesOut();
    void redirects_data();
    void redirects();
    void redirectMovesLaterChecks();
    void redirectLeavingTheWeb();
    void tlsRedirects();
    void downloadLink_data();
    void downloadLink();
    void dialogShowsResult();
    void frenchTexts();
};

namespace {

// Spells out the name and version that initTestCase() gives the application, so a change in one
// place needs the same change in the other.
const QString UserAgent = QStringLiteral("Velto Orbiq Configurator/5.6.4 (Qt)");
const QString Latest = QStringLiteral("The current version is already the latest!");
// Labels are compared whole, markup included, so these strings have to match the dialog's English
// texts down to the blank before the colon.
const QString NewerPrefix =
    QStringLiteral("A new version is available online, check the ORQ-CFG download page :<br/>");
const QString ErrorPrefix =
    QStringLiteral("An error occurs when trying to fetch for updates<br/>More details : ");
// The .invalid top-level domain is reserved and never resolves, so even a link followed by
// accident reaches no real host.
const QByteArray DownloadPage = "https://download.example.invalid/orq-cfg/";

QByteArray description(const QByteArray &version, const QByteArray &link = DownloadPage)
{
    // Plain concatenation without JSON escaping: both arguments must already be valid inside a
    // JSON string. The "quote and markup" row of downloadLink_data() relies on that by passing
    // backslash-quote pairs. An empty link still writes the download-url member, with an empty
    // value.
    return "{\"updates\":{\"windows\":{\"download-url\":\"" + link + "\",\"latest-version\":\"" + version
        + "\"}}}";
}

QString newerText(const QString &href)
{
    // The href goes in as given, with no HTML escaping, so this suits addresses free of special
    // characters such as DownloadPage. Links with such characters are compared through hrefs()
    // instead.
    return NewerPrefix + QStringLiteral("<center><a href=\"") + href
        + QStringLiteral("\">ORQ-CONFIGURATOR download page</a></center>");
}

QString labelText(const dlgUpdateChecker &checker)
{
    // Looks the label up by object name and uses the result unchecked; form() is where its
    // presence is verified.
    return checker.findChild<QLabel *>(QStringLiteral("label"))->text();
}

// Runs one check and waits for its end; false when it never ended.
bool runCheck(dlgUpdateChecker &checker, int timeoutMs = 5000)
{
    // The spy has to exist before the check starts, or an early signal would be missed.
    // QSignalSpy::wait() returns true only for a signal that arrives while it waits, so a check
    // that ended inside checkForUpdates() itself would count as never ended. That holds for
    // noAddress() too: its end must come later, through the event loop.
    QSignalSpy spy(&checker, &dlgUpdateChecker::checkingFinished);
    checker.checkForUpdates();
    if (!spy.wait(timeoutMs))
        return false;
    // Exactly one end per check: a second one would arrive right behind the first.
    QTest::qWait(20);
    // The qWait() above kept the event loop running for 20 ms, so a second signal already queued
    // has been counted by now and makes the result false.
    return spy.count() == 1;
}

// The link targets of a rich text, as a browser would read them.
QStringList hrefs(const QString &html, QString *plain = nullptr)
{
    // Qt's own rich text parser does the reading, so entities are decoded and broken markup shows
    // up as extra links or text, as it would in the label.
    QTextDocument doc;
    doc.setHtml(html);
    if (plain)
        *plain = doc.toPlainText();
    QStringList out;
    // Character formats hang on fragments, so each block is walked fragment by fragment. One link
    // may be split into several fragments; skipping targets already listed keeps it a single
    // entry. A link with an empty target is listed too, as an empty string.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            if (f.isAnchor() && !out.contains(f.anchorHref()))
                out << f.anchorHref();
        }
    }
    return out;
}

} // namespace

void TestUpdateChecker::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("Velto Orbiq Configurator"));
    QCoreApplication::setApplicationVersion(QStringLiteral("5.6.4"));
    // Loopback only, whatever the environment says about proxies.
    QNetworkProxyFactory::setUseSystemConfiguration(false);
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
}

// Pins the state before a check has run. The label already reads as "latest" and the flag is
// false, so a test that wants proof of a change has to preset the flag, as reply() does.
void TestUpdateChecker::form()
{
    dlgUpdateChecker checker;
    QCOMPARE(checker.objectName(), QStringLiteral("dlgUpdateChecker"));
    QCOMPARE(checker.windowTitle(), QStringLiteral("ORQ-CFG update checker"));
    QCOMPARE(checker.size(), QSize(206, 182));
    auto *label = checker.findChild<QLabel *>(QStringLiteral("label"));
    QVERIFY(label);
    QCOMPARE(label->text(), Latest);
    QVERIFY(label->openExternalLinks());
    auto *ok = checker.findChild<QPushButton *>(QStringLiteral("pushButton_ok"));
    QVERIFY(ok);
    QCOMPARE(ok->text(), QStringLiteral("OK"));
    QVERIFY(!checker.userCheck());
    QVERIFY(!checker.updateAvailable());
}

// Versions compare part by part from the left, as numbers. When the common parts are equal, the
// version with more parts wins, even if the extra part is 0: 5.6.0 is newer than 5.6, but not the
// reverse. An empty or non-numeric part counts as 0, so 5..7 ranks as 5.0.7.
void TestUpdateChecker::isUpdateNewer_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("newer");

    QTest::newRow("patch 10 > 4") << "5.6.10" << "5.6.4" << true;
    QTest::newRow("numeric, not text") << "5.6.4" << "5.6.10" << false;
    QTest::newRow("equal") << "5.6.4" << "5.6.4" << false;
    QTest::newRow("extra part") << "5.6.4.1" << "5.6.4" << true;
    QTest::newRow("fewer parts") << "5.6" << "5.6.4" << false;
    QTest::newRow("5.6 vs 5.6.0") << "5.6" << "5.6.0" << false;
    QTest::newRow("5.6.0 vs 5.6") << "5.6.0" << "5.6" << true;
    QTest::newRow("major wins") << "6" << "5.9.9" << true;
    QTest::newRow("older major") << "4.99.99" << "5.6.4" << false;
    QTest::newRow("empty middle is 0 (newer)") << "5..7" << "5.0.6" << true;
    QTest::newRow("empty middle is 0 (older)") << "5..7" << "5.1.0" << false;
    QTest::newRow("not a number is 0") << "5.x.9" << "5.0.8" << true;
    QTest::newRow("empty latest") << "" << "5.6.4" << false;
    QTest::newRow("empty vs empty") << "" << "" << false;
    // Parts of any length, never cut to a machine word.
    QTest::newRow("part above 2^31") << "99999999999" << "5.6.4" << true;
    QTest::newRow("part above 2^32") << "5.6.4294967301" << "5.6.4" << true;
    // 4294967301 is 2^32 + 5. QString::toInt() returns 0 for a number that large, which would rank
    // 5.6.4 above it and turn this row true.
    QTest::newRow("part above 2^32 (older)") << "5.6.4" << "5.6.4294967301" << false;
    // The two numbers are 2^64 + 1 and 2^64. Neither fits 64 bits, and as doubles they would be
    // equal, so the digits themselves have to be compared.
    QTest::newRow("long parts differ late") << "5.18446744073709551617" << "5.18446744073709551616" << true;
    // Leading zeros carry no weight and do not mean octal: 010 is ten and beats 9, while read as
    // octal it would be 8 and lose.
    QTest::newRow("leading zeros") << "5.6.010" << "5.6.9" << true;
    // 006 equals 6. Comparing digit counts without dropping the zeros first would call the longer
    // part newer.
    QTest::newRow("leading zeros equal") << "5.006.4" << "5.6.4" << false;
}

void TestUpdateChecker::isUpdateNewer()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, newer);
    // A static call, so the rows run without a dialog, an event loop or a server.
    QCOMPARE(dlgUpdateChecker::isUpdateNewer(x, y), newer);
}

void TestUpdateChecker::reply_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("available");

    const QString link = QString::fromLatin1(DownloadPage);
    QTest::newRow("newer") << 200 << description("5.6.10") << newerText(link) << true;
    QTest::newRow("newer by an extra part") << 200 << description("5.6.4.1") << newerText(link) << true;
    QTest::newRow("same") << 200 << description("5.6.4") << Latest << false;
    QTest::newRow("older") << 200 << description("5.5.99") << Latest << false;
    QTest::newRow("malformed JSON") << 200 << QByteArray("{\"updates\": {\"windows\": ") << ErrorPrefix + "JSON error"
                                    << false;
    // An empty body with status 200 is treated like malformed JSON, not as "no update".
    QTest::newRow("empty body") << 200 << QByteArray() << ErrorPrefix + "JSON error" << false;
    QTest::newRow("newer by a part above 2^32")
        << 200 << description("5.6.4294967301") << newerText(link) << true;
    // Well-formed, but naming no version: the check learned nothing.
    const QString unread = ErrorPrefix + "JSON error";
    // Only a non-empty string under updates, windows, latest-version counts as a version. Where a
    // broken shape does carry a version, it is one above 5.6.4, so a parser that picked it up
    // anyway would show the newer text and fail the row.
    const struct
    {
        const char *name;
        QByteArray body;
    } unusable[] = {
        {"empty object", "{}"},
        {"no members", "{\"updates\":{}}"},
        {"other platform only", "{\"updates\":{\"linux\":{\"latest-version\":\"9.9.9\"}}}"},
        {"version missing", "{\"updates\":{\"windows\":{\"download-url\":\"" + DownloadPage + "\"}}}"},
        {"version a number", "{\"updates\":{\"windows\":{\"latest-version\":7}}}"},
        {"version an object", "{\"updates\":{\"windows\":{\"latest-version\":{\"v\":\"9.0\"}}}}"},
        {"version null", "{\"updates\":{\"windows\":{\"latest-version\":null}}}"},
        {"version empty", "{\"updates\":{\"windows\":{\"latest-version\":\"\"}}}"},
        {"top-level array", "[{\"updates\":{\"windows\":{\"latest-version\":\"9.0\"}}}]"},
        {"updates an array", "{\"updates\":[{\"windows\":{\"latest-version\":\"9.0\"}}]}"},
        {"platform an array", "{\"updates\":{\"windows\":[\"9.0\"]}}"},
    };
    for (const auto &u : unusable)
        QTest::newRow(u.name) << 200 << u.body << unread << false;
    // The body would announce 9.0 if it were parsed, so these rows also show that the HTTP status
    // is judged before the content. The numbers match QNetworkReply::NetworkError: 203 is
    // ContentNotFoundError, 401 is InternalServerError.
    QTest::newRow("not found") << 404 << description("9.0") << ErrorPrefix + "Network error 203" << false;
    QTest::newRow("server error") << 500 << description("9.0") << ErrorPrefix + "Network error 401" << false;
}

void TestUpdateChecker::reply()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, text);
    QFETCH(bool, available);

    LocalHttpServer server;
    QVERIFY(server.start());
    server.json("/orq/updates.json", body, status);

    dlgUpdateChecker checker;
    checker.setUpdateAvailable(!available); // the check must set it either way
    checker.setUrl(server.url("/orq/updates.json"));
    QVERIFY(runCheck(checker));

    QCOMPARE(labelText(checker), text);
    QCOMPARE(checker.updateAvailable(), available);
    // One check means one request: no probing beforehand and no retry, not even after an error
    // status.
    QCOMPARE(server.requests().size(), 1);
    QCOMPARE(server.requests().first().method, QByteArray("GET"));
    QCOMPARE(server.requests().first().path, QByteArray("/orq/updates.json"));
    QCOMPARE(QString::fromUtf8(server.requests().first().userAgent), UserAgent);
}

void TestUpdateChecker::connectionRefused()
{
    dlgUpdateChecker checker;
    // No server runs in this test. Presetting the flag to true shows that a failed check clears it
    // and does not leave the result of an earlier one standing.
    checker.setUpdateAvailable(true);
    checker.setUrl(QStringLiteral("http://127.0.0.1:%1/updates.json").arg(LocalHttpServer::closedPort()));
    QVERIFY(runCheck(checker));
    QCOMPARE(labelText(checker), ErrorPrefix + "Network error 1");
    QVERIFY(!checker.updateAvailable());
}

// An address of blanks only is treated like an empty one. Both get a text of their own, without
// ErrorPrefix, since no network error took place.
void TestUpdateChecker::noAddress_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks") << QStringLiteral("  ");
}

// Without an address nothing is asked; the check still ends, once, and says why.
void TestUpdateChecker::noAddress()
{
    QFETCH(QString, url);
    dlgUpdateChecker checker;
    checker.setUpdateAvailable(true);
    checker.setUrl(url);
    QVERIFY(runCheck(checker));
    QCOMPARE(labelText(checker), QStringLiteral("No update address is configured."));
    QVERIFY(!checker.updateAvailable());
}

void TestUpdateChecker::silentServerTimesOut()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.silent("/updates.json");

    dlgUpdateChecker checker;
    // The dialog's own limit has to end this check, not the 5000 ms that runCheck() waits. The
    // 3000 ms bound below tells the two apart and leaves slack for a slow machine.
    checker.setTimeout(300);
    checker.setUrl(server.url("/updates.json"));
    QElapsedTimer t;
    t.start();
    QVERIFY(runCheck(checker, 5000));
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(labelText(checker), ErrorPrefix + "Network error 5");
    QVERIFY(!checker.updateAvailable());
    // The request did reach the server, so the error comes from the missing answer and not from a
    // failed connection. After the timeout it is not sent again.
    QCOMPARE(server.requests().size(), 1);
}

void TestUpdateChecker::redirects_data()
{
    // Each row: redirects as "path>location" pairs, the path asked first, the
    // requests the server must see, and the text that ends the check.
    QTest::addColumn<QStringList>("hops");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("text");

    const QString newer = newerText(QString::fromLatin1(DownloadPage));
    const QString tooMany = ErrorPrefix + "Network error 10";

    // A chain that is followed to its end costs one request per redirect plus one for the final
    // document, hence 2 here.
    QTest::newRow("one 301") << QStringList{"/a>@/final"} << "/a" << 2 << newer;
    QTest::newRow("307 then 308") << QStringList{"/a>@/b:307", "/b>@/final:308"} << "/a" << 3 << newer;
    // A location without a leading slash is resolved against the folder of the address asked:
    // "final" seen from /dir/a becomes /dir/final. That is why redirects() serves the document
    // there as well.
    QTest::newRow("relative location") << QStringList{"/dir/a>final"} << "/dir/a" << 2 << newer;
    QTest::newRow("chain of five") << QStringList{"/1>@/2", "/2>@/3", "/3>@/4", "/4>@/5", "/5>@/final"} << "/1"
                                   << 6 << newer;
    // Five redirects are the limit. Here /1 to /6 are asked, which makes 6 requests, and the sixth
    // answer is again a redirect; it is not followed, so /final is never requested. The loops
    // below stop at the same count: /a, /b, /a, /b, /a, /b.
    QTest::newRow("chain of six")
        << QStringList{"/1>@/2", "/2>@/3", "/3>@/4", "/4>@/5", "/5>@/6", "/6>@/final"} << "/1" << 6 << tooMany;
    QTest::newRow("loop") << QStringList{"/a>@/b", "/b>@/a"} << "/a" << 6 << tooMany;
    QTest::newRow("to itself") << QStringList{"/a>@/a"} << "/a" << 6 << tooMany;
}

void TestUpdateChecker::redirects()
{
    QFETCH(QStringList, hops);
    QFETCH(QString, start);
    QFETCH(int, requests);
    QFETCH(QString, text);

    LocalHttpServer server;
    QVERIFY(server.start());
    server.json("/final", description("5.7"));
    server.json("/dir/final", description("5.7"));
    for (const QString &hop : hops) {
        // "path>location[:status]"; a location starting with @ is absolute on this server.
        const QString path = hop.section('>', 0, 0);
        // "/a>@/b:307" splits into path "/a", location "@/b" and status 307; without a colon the
        // status is 301. Since the first colon ends the location, a full address cannot be written
        // in a row. The @ form stands in for it, and the port is known only once the server runs
        // anyway.
        QString location = hop.section('>', 1).section(':', 0, 0);
        const int status = hop.contains(':') ? hop.section(':', 1).toInt() : 301;
        if (location.startsWith('@'))
            location = server.url(location.mid(1));
        server.redirect(path.toLatin1(), location.toLatin1(), status);
    }

    dlgUpdateChecker checker;
    checker.setUrl(server.url(start));
    QVERIFY(runCheck(checker));
    QCOMPARE(labelText(checker), text);
    // The final document holds 5.7, newer than 5.6.4, so each row that reaches it must set the
    // flag. Only the rows stopped by the redirect limit leave it false.
    QCOMPARE(checker.updateAvailable(), text != ErrorPrefix + "Network error 10");
    QCOMPARE(server.requests().size(), requests);
    // The header has to be on the follow-up requests as well, not just on the first one.
    for (const LocalHttpServer::Request &r : server.requests())
        QCOMPARE(QString::fromUtf8(r.userAgent), UserAgent);
}

void TestUpdateChecker::redirectMovesLaterChecks()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.redirect("/old", server.url("/new").toLatin1(), 301);
    server.json("/new", description("5.6.4"));

    // Both checks must use the same dialog, because it is the dialog that remembers the new
    // address after a 301. The first check asks /old and then /new; the second goes straight to
    // /new.
    dlgUpdateChecker checker;
    checker.setUrl(server.url("/old"));
    QVERIFY(runCheck(checker));
    QVERIFY(runCheck(checker));
    QCOMPARE(server.paths(), (QList<QByteArray>{"/old", "/new", "/new"}));
}

void TestUpdateChecker::redirectLeavingTheWeb()
{
    // A JSON file on this machine that would announce a newer version if it were read.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile local(dir.filePath("updates.json"));
    QVERIFY(local.open(QIODevice::WriteOnly));
    local.write(description("99.0"));
    // Closing flushes the data, so the file is complete on disk before a check could read it.
    local.close();

    LocalHttpServer server;
    QVERIFY(server.start());
    server.redirect("/a", QUrl::fromLocalFile(local.fileName()).toEncoded());

    dlgUpdateChecker checker;
    checker.setUrl(server.url("/a"));
    QVERIFY(runCheck(checker));
    QCOMPARE(labelText(checker), ErrorPrefix + "Network error 11");
    QVERIFY(!checker.updateAvailable());
}

void TestUpdateChecker::tlsRedirects()
{
    if (!LocalHttpServer::tlsAvailable())
        QSKIP("no TLS support in this Qt build");
    // Has to come before the first https check, which must succeed against the local server's
    // certificate.
    LocalHttpServer::trustTestCertificate();

    LocalHttpServer https(true);
    LocalHttpServer http;
    QVERIFY(https.start());
    QVERIFY(http.start());
    // Both servers offer the same newer version, so the label alone tells whether a redirect was
    // followed.
    https.json("/updates.json", description("5.7"));
    http.json("/updates.json", description("5.7"));
    https.redirect("/down", http.url("/updates.json").toLatin1());
    http.redirect("/up", https.url("/updates.json").toLatin1());

    const QString newer = newerText(QString::fromLatin1(DownloadPage));

    dlgUpdateChecker checker;
    checker.setUrl(https.url("/updates.json"));
    QVERIFY(runCheck(checker));
    QCOMPARE(labelText(checker), newer);
    QCOMPARE(QString::fromUtf8(https.requests().last().userAgent), UserAgent);

    // http to https is followed
    dlgUpdateChecker up;
    up.setUrl(http.url("/up"));
    QVERIFY(runCheck(up));
    QCOMPARE(labelText(up), newer);
    QCOMPARE(http.paths(), (QList<QByteArray>{"/up"}));

    // https to http is not: the plain server never hears of it
    dlgUpdateChecker down;
    down.setUrl(https.url("/down"));
    QVERIFY(runCheck(down));
    QCOMPARE(labelText(down), ErrorPrefix + "Network error 11");
    QVERIFY(!down.updateAvailable());
    // The list is the same as after the previous step: the refused redirect added no request to
    // the plain server.
    QCOMPARE(http.paths(), (QList<QByteArray>{"/up"}));
}

void TestUpdateChecker::downloadLink_data()
{
    QTest::addColumn<QByteArray>("link"); // as written in the JSON text
    QTest::addColumn<QString>("href");

    QTest::newRow("plain") << DownloadPage << QString::fromLatin1(DownloadPage);
    QTest::newRow("query with &") << QByteArray("https://dl.example.invalid/get?os=win&v=5.7")
                                  << "https://dl.example.invalid/get?os=win&v=5.7";
    QTest::newRow("http") << QByteArray("http://dl.example.invalid/") << "http://dl.example.invalid/";
    // After JSON decoding the value is x"><b>bold</b><a href="y. Put into the label as it stands,
    // it would close the href and add a bold word and a second link. Percent-encoding turns the
    // quote into %22, the angle brackets into %3C and %3E and the blank into %20, so all of it
    // stays inside one target.
    QTest::newRow("quote and markup") << QByteArray("https://dl.example.invalid/x\\\"><b>bold</b><a href=\\\"y")
                                      << "https://dl.example.invalid/x%22%3E%3Cb%3Ebold%3C/b%3E%3Ca%20href=%22y";
    QTest::newRow("single quote") << QByteArray("https://dl.example.invalid/it's") << "https://dl.example.invalid/it's";
    QTest::newRow("spaces") << QByteArray("https://dl.example.invalid/a b") << "https://dl.example.invalid/a%20b";
    // Targets other than http and https are dropped. The link itself stays in the label with an
    // empty href, so the expected list holds one empty string rather than nothing.
    QTest::newRow("javascript") << QByteArray("javascript:alert(1)") << QString();
    QTest::newRow("local file") << QByteArray("file:///etc/passwd") << QString();
    QTest::newRow("no scheme") << QByteArray("dl.example.invalid/x") << QString();
    QTest::newRow("missing") << QByteArray() << QString();
}

void TestUpdateChecker::downloadLink()
{
    QFETCH(QByteArray, link);
    QFETCH(QString, href);

    LocalHttpServer server;
    QVERIFY(server.start());
    server.json("/u", description("6.0", link));

    dlgUpdateChecker checker;
    checker.setUrl(server.url("/u"));
    QVERIFY(runCheck(checker));
    // A refused or empty link does not cancel the announcement: 6.0 is newer whatever the address
    // looks like.
    QVERIFY(checker.updateAvailable());

    QString plain;
    const QStringList found = hrefs(labelText(checker), &plain);
    QCOMPARE(found, QStringList{href});
    // Whatever the address holds, the words on screen are ours only.
    QCOMPARE(plain,
             QStringLiteral("A new version is available online, check the ORQ-CFG download page :\n\n"
                            "ORQ-CONFIGURATOR download page"));
}

void TestUpdateChecker::dialogShowsResult()
{
    LocalHttpServer server;
    QVERIFY(server.start());
    server.json("/u", description("5.6.5"));

    dlgUpdateChecker checker;
    checker.setUserCheck(true);
    checker.setUrl(server.url("/u"));

    ModalHelper modal;
    QStringList shown;
    // The label is read before the click, because the click ends the modal run.
    auto readAndClickOk = [&shown](QWidget *w) {
        shown << w->findChild<QLabel *>(QStringLiteral("label"))->text();
        QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("pushButton_ok")), Qt::LeftButton);
    };

    // Two passes over one dialog object, to show that it can be checked and opened again after OK
    // has closed it. The answer has to be registered before exec(), which blocks until the dialog
    // closes.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(runCheck(checker));
        modal.answerWith(readAndClickOk);
        checker.exec(); // OK ends the modal run; the helper would reject a dialog left open
        QVERIFY(checker.isHidden());
    }

    QCOMPARE(modal.count(), 2);
    QCOMPARE(modal.boxes().at(0).title, QStringLiteral("ORQ-CFG update checker"));
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown.at(0), newerText(QString::fromLatin1(DownloadPage)));
    QCOMPARE(hrefs(shown.at(1)), hrefs(shown.at(0)));
}

void TestUpdateChecker::frenchTexts()
{
    QTranslator fr;
    QVERIFY(fr.load(QStringLiteral(":/translations/orq_cfg_fr.qm")));
    // Installed before the dialog is constructed, so that the window title, read before any check,
    // comes out in French too.
    QCoreApplication::installTranslator(&fr);

    LocalHttpServer server;
    QVERIFY(server.start());
    server.json("/bad", "not json");
    server.json("/same", description("5.6.4"));
    server.json("/new", description("5.8"));

    dlgUpdateChecker checker;
    const QString title = checker.windowTitle();
    checker.setUrl(server.url("/bad"));
    QVERIFY(runCheck(checker));
    const QString error = labelText(checker);
    checker.setUrl(server.url("/same"));
    QVERIFY(runCheck(checker));
    const QString same = labelText(checker);
    checker.setUrl(server.url("/new"));
    QVERIFY(runCheck(checker));
    const QString newer = labelText(checker);
    checker.setUrl(QStringLiteral("http://127.0.0.1:%1/").arg(LocalHttpServer::closedPort()));
    QVERIFY(runCheck(checker));
    const QString network = labelText(checker);

    // By now each text is a copy in a local string, so taking the translator away cannot alter
    // what is compared below.
    QCoreApplication::removeTranslator(&fr);

    QCOMPARE(title, QStringLiteral("Vérificateur de mises à jour ORQ-CFG"));
    // "More details :" is expected in English even here; only the sentence before it and the error
    // name after it are translated.
    QCOMPARE(error, QStringLiteral("Une erreur s'est produite lors de la recherche de mises à jour<br/>"
                                   "More details : Erreur JSON"));
    QCOMPARE(same, QStringLiteral("La version actuelle est déjà la plus récente !"));
    QVERIFY(newer.startsWith(QStringLiteral("Une nouvelle version est disponible en ligne, consultez la page de "
                                            "téléchargement d'ORQ-CFG :<br/><center><a href=")));
    QVERIFY(network.endsWith(QStringLiteral("More details : Erreur réseau 1")));
}

QTEST_MAIN(TestUpdateChecker)
#include "tst_updatechecker.moc"
