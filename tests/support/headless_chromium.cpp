/*
 * Puts a launcher script in place of the system browser and drives the page it opens over
 * DevTools. xdg-open runs the script, which notes its process id and turns into Chromium.
 * waitForPage then reads the port from the profile folder, looks for the page in the browser's
 * HTTP list and keeps its WebSocket address. evaluate talks to that address, so it gives nothing
 * until waitForPage has found a page. The waits run an event loop in the calling thread.
 */
#include "support/headless_chromium.h"

#include "support/raw_http.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWebSocket>
#include <csignal>

namespace {

const QStringList chromiumFlags = {"--headless",
                                   "--no-sandbox",
                                   "--disable-gpu",
                                   "--disable-quic",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync"};

QString shellQuoted(const QString& text) {
    QString quoted = text;
    // Nothing can be escaped inside single quotes, so a quote closes the text, adds an escaped
    // quote and opens it again: it's becomes 'it'\''s'.
    quoted.replace('\'', "'\\''");
    return '\'' + quoted + '\'';
}

}  // namespace

QString HeadlessChromium::executable() {
    return QStandardPaths::findExecutable("chromium");
}

QString HeadlessChromium::unavailableReason() {
    if (executable().isEmpty()) {
        return "Debian's chromium is not installed (scripts/install-deps installs it)";
    }
    if (QStandardPaths::findExecutable("xdg-open").isEmpty()) {
        return "xdg-open is not installed (scripts/install-deps installs xdg-utils)";
    }
    // A profile of its own keeps the probe away from the user's browser data and from a browser
    // already running on it.
    QTemporaryDir profile;
    QProcess probe;
    probe.start(executable(),
                chromiumFlags + QStringList{"--user-data-dir=" + profile.path(), "--dump-dom",
                                            "data:text/html,<p>ok</p>"});
    // Being installed is not enough, so the probe loads a tiny page and looks for its text in the
    // dumped document. The output is read only after an exit with code 0.
    if (!probe.waitForFinished(60000) || probe.exitCode() != 0 ||
        !probe.readAllStandardOutput().contains("<p>ok</p>")) {
        // A browser that hung is still running here and has to end before its profile folder is
        // removed.
        probe.kill();
        probe.waitForFinished(5000);
        return "chromium does not run headless here: " +
               QString::fromUtf8(probe.readAllStandardError()).right(300);
    }
    return {};
}

HeadlessChromium::HeadlessChromium() {
    const QString launcher = dir_.filePath("browser");
    QFile script(launcher);
    script.open(QIODevice::WriteOnly);
    QStringList command{shellQuoted(executable())};
    for (const QString& flag : chromiumFlags) {
        command << flag;
    }
    // With port 0 Chromium picks a free port and writes it into the profile, where devToolsPort
    // reads it. The quoted "$@" hands the address on as one argument, even with characters special
    // to the shell.
    command << shellQuoted("--user-data-dir=" + dir_.filePath("profile"))
            << "--remote-debugging-port=0"
            << "\"$@\"";
    // $$ is the shell's process id, and exec keeps it, so browser.pid names the browser itself and
    // the destructor can signal it.
    script.write(("#!/bin/sh\necho $$ > " + shellQuoted(dir_.filePath("browser.pid")) + "\nexec " +
                  command.join(' ') + " >/dev/null 2>&1\n")
                     .toUtf8());
    // The script has to be closed before it runs: Linux refuses to execute a file that is still
    // open for writing.
    script.close();
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto set = [this](const char* name, std::optional<QByteArray> value) {
        variables_.push_back(std::make_unique<ScopedEnvironmentVariable>(name, std::move(value)));
    };
    set("BROWSER", launcher.toUtf8());
    // Without a desktop session xdg-open goes straight to $BROWSER.
    set("DISPLAY", std::nullopt);
    set("WAYLAND_DISPLAY", std::nullopt);
    set("XDG_CURRENT_DESKTOP", std::nullopt);
    set("DESKTOP_SESSION", std::nullopt);
    set("KDE_FULL_SESSION", std::nullopt);
    set("GNOME_DESKTOP_SESSION_ID", std::nullopt);
}

HeadlessChromium::~HeadlessChromium() {
    QFile pidFile(dir_.filePath("browser.pid"));
    // No pid file means that no browser was started through the launcher.
    if (!pidFile.open(QIODevice::ReadOnly)) {
        return;
    }
    const pid_t pid = pidFile.readAll().trimmed().toInt();
    // An empty or unreadable number becomes 0, and kill with 0 would signal the test's own process
    // group, so only positive ids go through. The later kill with signal 0 sends nothing and only
    // asks whether the process still exists.
    if (pid <= 0 || ::kill(pid, SIGTERM) != 0) {
        return;
    }
    // The profile folder goes with this object: wait until the browser let go of it.
    [[maybe_unused]] const bool ended =
        QTest::qWaitFor([pid] { return ::kill(pid, 0) != 0; }, 10000);
}

bool HeadlessChromium::openWithDesktop(const QString& url) {
    return QProcess::startDetached("xdg-open", {url});
}

int HeadlessChromium::devToolsPort(int timeoutMs) {
    int port = 0;
    [[maybe_unused]] const bool written = QTest::qWaitFor(
        [&] {
            QFile file(dir_.filePath("profile/DevToolsActivePort"));
            if (file.open(QIODevice::ReadOnly)) {
                // The first line of the file is the port. A file that is still empty gives 0,
                // which keeps the wait going; 0 is also the result when time runs out.
                port = file.readLine().trimmed().toInt();
            }
            return port > 0;
        },
        timeoutMs);
    return port;
}

HeadlessChromium::Json HeadlessChromium::targets(int port) {
    RawRequest request;
    request.url = QStringLiteral("http://127.0.0.1:%1/json/list").arg(port);
    const RawAnswer answer = sendRaw(request);
    const Json list = answer.json();
    // An answer that is not a list becomes an empty one, so the caller's loop finds nothing and
    // asks again.
    return list.is_array() ? list : Json::array();
}

bool HeadlessChromium::waitForPage(const QString& prefix, int timeoutMs) {
    QElapsedTimer waited;
    // The three waits share one time limit: if the port takes 4000 of 30000 ms, the search for the
    // page gets the remaining 26000. The last check gets at least 1000 ms even when the search
    // used up nearly everything.
    waited.start();
    const int port = devToolsPort(timeoutMs);
    if (port <= 0) {
        return false;
    }
    const bool found = QTest::qWaitFor(
        [&] {
            for (const Json& target : targets(port)) {
                const QString url = QString::fromStdString(target.value("url", ""));
                // The list also names targets other than pages, such as workers, which have no
                // document to test.
                if (target.value("type", "") == "page" && url.startsWith(prefix)) {
                    pageUrl_ = url;
                    pageSocketUrl_ =
                        QString::fromStdString(target.value("webSocketDebuggerUrl", ""));
                    // A page listed without a socket address cannot be driven yet, so the search
                    // goes on.
                    return !pageSocketUrl_.isEmpty();
                }
            }
            return false;
        },
        std::max<qint64>(0, timeoutMs - waited.elapsed()));
    // The prefix enters the script through Json's dump, which adds the quotes and escapes what
    // would end the string early.
    return found && QTest::qWaitFor(
                        [&] {
                            // The target list may name the new address while the tab still
                            // shows the previous document (about:blank at first): ask the
                            // document itself.
                            const auto loaded = evaluate(
                                QStringLiteral("location.href.startsWith(%1) && "
                                               "document.readyState === 'complete'")
                                    .arg(QString::fromStdString(Json(prefix.toStdString()).dump())),
                                5000);
                            // No value at all, as after a timeout, counts as not loaded and leads
                            // to another try.
                            return loaded && *loaded == true;
                        },
                        std::max<qint64>(1000, timeoutMs - waited.elapsed()));
}

std::optional<HeadlessChromium::Json> HeadlessChromium::evaluate(const QString& expression,
                                                                 int timeoutMs) {
    if (pageSocketUrl_.isEmpty()) {
        return std::nullopt;
    }
    QWebSocket socket;
    QEventLoop loop;
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, &QEventLoop::quit);
    const int id = nextId_++;
    std::optional<Json> result;
    QObject::connect(&socket, &QWebSocket::connected, &socket, [&] {
        // returnByValue asks for the value itself instead of a handle to an object in the page,
        // and awaitPromise makes a promise answer with what it resolves to.
        const Json call = {{"id", id},
                           {"method", "Runtime.evaluate"},
                           {"params",
                            {{"expression", expression.toStdString()},
                             {"returnByValue", true},
                             {"awaitPromise", true}}}};
        socket.sendTextMessage(QString::fromStdString(call.dump()));
    });
    QObject::connect(&socket, &QWebSocket::textMessageReceived, &socket,
                     [&](const QString& message) {
                         // With exceptions turned off, broken text parses to a discarded value,
                         // which is no object and is skipped. Messages with another id, or none,
                         // such as DevTools events, are skipped as well.
                         const Json answer = Json::parse(message.toStdString(), nullptr, false);
                         if (!answer.is_object() || answer.value("id", 0) != id) {
                             return;
                         }
                         // The value lies two levels down:
                         // {"id":1,"result":{"result":{"type":"number","value":2}}} gives 2. An
                         // expression that yields undefined has no "value", so the result stays
                         // empty and a warning shows the message.
                         const Json value =
                             answer.value("result", Json::object()).value("result", Json::object());
                         if (value.contains("value")) {
                             result = value["value"];
                         } else {
                             qWarning("DevTools evaluation gave no value: %s",
                                      message.left(500).toUtf8().constData());
                         }
                         loop.quit();
                     });
    QObject::connect(&socket, &QWebSocket::disconnected, &loop, &QEventLoop::quit);
    socket.open(QUrl(pageSocketUrl_));
    // The timer covers connecting as well as evaluating. The loop ends on the answer, on a
    // disconnect or on this timeout, and in the last two cases the result stays empty.
    timeout.start(timeoutMs);
    loop.exec();
    socket.close();
    return result;
}
