// The reference service: a stand-in for the VPN service that the client talks to, for the
// end-to-end tests and for running the client on this machine.
#include "service_host.h"
#include "shared_settings.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QFile>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSocketNotifier>
#include <csignal>
#include <cstdio>

namespace {

// Read end and write end. They have static storage because a signal handler is a plain function
// and cannot capture anything.
int signalPipe[2] = {-1, -1};

// SIGINT and SIGTERM end the event loop, so that the run ends with exit code 0 and its temporary
// folders are removed. The handler only writes to a pipe; the event loop reads it.
void quitOnSignals(QCoreApplication& app) {
    // Non-blocking on both ends: the drain loop must stop at an empty pipe, and the handler must
    // not hang on a full one. If the pipe cannot be made, no handler is installed and the signals
    // keep their default effect.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [] {
        char drained[16];
        // Bytes left behind would trigger the notifier again. With 20 bytes waiting, the reads
        // return 16, then 4, then -1, which ends the loop.
        while (::read(signalPipe[0], drained, sizeof drained) > 0) {
        }
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    // Runs in signal context, where only async-signal-safe calls such as write() are allowed;
    // calling quit() here would not be.
    action.sa_handler = [](int) {
        const char byte = 1;
        // A failed write can be ignored: if the pipe is full, there are already bytes in it to
        // wake the event loop.
        [[maybe_unused]] const auto ignored = ::write(signalPipe[1], &byte, 1);
    };
    sigemptyset(&action.sa_mask);
    // Lets interrupted system calls resume where the system supports it, rather than fail with
    // EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

// Sets the service's addresses in the client's environment.json, keeping its other members.
bool pointClientAt(const Json& addresses, const QString& path, QString* error) {
    // Stays an empty object when the file does not exist, so a first run creates it.
    Json environment = Json::object();
    QFile file(path);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            *error = QStringLiteral("cannot read %1").arg(path);
            return false;
        }
        const QByteArray bytes = file.readAll();
        // Parses without exceptions; broken JSON gives a value that is not an object and is caught
        // by the check below.
        environment = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
        // Rewriting a file we cannot read would lose the settings someone put there.
        if (!environment.is_object()) {
            *error = QStringLiteral("%1 is not a JSON object; fix or remove it (left unchanged)")
                         .arg(path);
            return false;
        }
    }
    // The addresses must hold each of these keys, since reading a missing key of a const object is
    // undefined in this JSON library.
    for (const char* key : {"apiHost", "wsUrl", "signInPageUrl", "downloadHost"}) {
        environment[key] = addresses[key];
    }
    // Written in runs without a certificate as well, so that a path from an earlier TLS run does
    // not linger.
    environment["extraCaCertificate"] =
        addresses["caCertificate"].is_string() ? addresses["caCertificate"] : Json("");
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a failure midway
    // leaves the old settings intact.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(QByteArray::fromStdString(environment.dump(2)) + '\n') < 0 || !out.commit()) {
        *error = QStringLiteral("cannot write %1").arg(path);
        return false;
    }
    return true;
}

}  // namespace

// Exit codes: 2 for a bad port or an unpaired update option, 1 when the service cannot start or
// the client's file cannot be updated, otherwise the result of the event loop.
int main(int argc, char* argv[]) {
    // Pictures are drawn with fonts but never shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Has to come before QGuiApplication is constructed, since that is when the platform
        // plugin is chosen. A platform set by the user is respected.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("nuvro-reference-service"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Serves the Nuvro API, WebSocket, sign-in page and downloads on 127.0.0.1. The first "
        "line of standard output is a JSON object with the addresses of the run."));
    parser.addHelpOption();
    const QCommandLineOption apiPort(QStringLiteral("port"),
                                     QStringLiteral("Port of the API, WebSocket and sign-in page "
                                                    "(0: any free port)."),
                                     QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption downloadPort(QStringLiteral("download-port"),
                                          QStringLiteral("Port of the download host (0: any)."),
                                          QStringLiteral("port"), QStringLiteral("0"));
    const QCommandLineOption fixture(QStringLiteral("fixture"),
                                     QStringLiteral("JSON file with the initial state."),
                                     QStringLiteral("file"), QStringLiteral(NUVRO_SERVICE_FIXTURE));
    const QCommandLineOption tls(
        QStringLiteral("tls"), QStringLiteral("Serve HTTPS and WSS with a CA made for this run."));
    const QCommandLineOption caOut(QStringLiteral("ca-out"),
                                   QStringLiteral("Where to write the CA certificate with --tls."),
                                   QStringLiteral("file"));
    const QCommandLineOption environment(
        QStringLiteral("environment"),
        QStringLiteral("The client's environment.json, for the settings both sides share (AES "
                       "key and IV, URL scheme, WebSocket codes)."),
        QStringLiteral("file"));
    const QCommandLineOption writeEnvironment(
        QStringLiteral("write-environment"),
        QStringLiteral("Point the client's environment.json at this run (other members stay)."),
        QStringLiteral("file"));
    const QCommandLineOption updateTree(
        QStringLiteral("update-tree"),
        QStringLiteral("A client tree to offer as the newest version (the version records marked "
                       "\"archive\": \"tree\"), zipped at start-up."),
        QStringLiteral("folder"));
    const QCommandLineOption updateVersion(QStringLiteral("update-version"),
                                           QStringLiteral("The version name of --update-tree."),
                                           QStringLiteral("name"));
    parser.addOptions({apiPort, downloadPort, fixture, tls, caOut, environment, writeEnvironment,
                       updateTree, updateVersion});
    // Ends the program itself for --help or an unknown option, so the code below sees only known
    // options.
    parser.process(app);

    // The range check comes after parsing because uint is wider than a port: "65536" parses but is
    // refused, "abc" and "-1" fail to parse, and "0" passes, meaning any free port.
    const auto port = [&parser](const QCommandLineOption& option) -> std::optional<quint16> {
        bool ok = false;
        const uint value = parser.value(option).toUInt(&ok);
        return ok && value <= 65535 ? std::optional<quint16>(static_cast<quint16>(value))
                                    : std::nullopt;
    };
    const auto api = port(apiPort);
    const auto download = port(downloadPort);
    if (!api || !download) {
        std::fprintf(stderr, "nuvro-reference-service: a port is a number from 0 to 65535\n");
        return 2;
    }

    Json sharedSettings = Json::object();
    if (parser.isSet(environment)) {
        QString note;
        // Failure here is not fatal: the note is printed and the run goes on with an empty object.
        sharedSettings = SharedSettings::fromClientEnvironment(parser.value(environment), &note)
                             .value_or(Json::object());
        if (!note.isEmpty()) {
            std::fprintf(stderr, "nuvro-reference-service: %s\n", qPrintable(note));
        }
    }

    // Both options or neither: a tree needs a version name to be offered under, and a name alone
    // offers nothing.
    if (parser.isSet(updateTree) != parser.isSet(updateVersion)) {
        std::fprintf(stderr, "nuvro-reference-service: --update-tree needs --update-version\n");
        return 2;
    }
    // Filled by position, so the order must follow the members of ServiceOptions; the two ports
    // and the neighbouring strings could be swapped without a compile error.
    ServiceOptions options{*api,
                           *download,
                           parser.value(fixture),
                           parser.isSet(tls),
                           parser.value(caOut),
                           parser.value(updateTree),
                           parser.value(updateVersion),
                           sharedSettings};
    // Installed before the addresses are printed, so that a signal right after start-up still
    // ends the run cleanly.
    quitOnSignals(app);
    // Declared after app and therefore destroyed before it, on the error returns as well.
    ServiceHost service;
    QString error;
    if (!service.start(options, &error)) {
        std::fprintf(stderr, "nuvro-reference-service: %s\n", qPrintable(error));
        return 1;
    }
    // Only after start(), because a port given as 0 is not known until the service listens. It
    // also comes before the addresses are printed, so whoever waits for that line finds the file
    // already updated.
    if (parser.isSet(writeEnvironment) &&
        !pointClientAt(service.addresses(), parser.value(writeEnvironment), &error)) {
        std::fprintf(stderr, "nuvro-reference-service: %s\n", qPrintable(error));
        return 1;
    }
    // dump() without an indent puts the object on a single line, which lets a reader take exactly
    // one line and parse it.
    std::printf("%s\n", service.addresses().dump().c_str());
    // Standard output is block-buffered when it goes to a pipe; without the flush a waiting parent
    // process would see nothing while the service runs.
    std::fflush(stdout);
    return app.exec();
}
