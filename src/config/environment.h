#pragma once

#include <QString>
#include <QStringList>

// Build flavours. This client ships one.
enum class EnvironmentType { officialProduct };

// The start-up record: build flavour, product name, service endpoints and every other setting of
// the build. Built once by main from the build defaults, optionally overridden by
// "environment.json" beside the executable, and never changed afterwards.
struct Environment {
    EnvironmentType type = EnvironmentType::officialProduct;
    QString appName = QStringLiteral("Nuvro");
    QString apiHost = QStringLiteral("https://api.nuvro.app");
    QString wsUrl = QStringLiteral("wss://api.nuvro.app/websocket/ws");
    QString signInPageUrl = QStringLiteral("https://account.nuvro.app/signin");
    int logTapCount = 7;
    QString urlScheme = QStringLiteral("nuvroofficial");

    // Further settings of the build that the screens and services read.
    QString webSiteHost = QStringLiteral("https://www.nuvro.app");
    QString downloadHost = QStringLiteral("https://download.nuvro.app");
    QString supportEmail = QStringLiteral("support@nuvro.app");
    QString legalNotice = QStringLiteral("Copyright © 2026 Nuvro. All rights reserved.");
    QString smartRouterName = QStringLiteral("smart");
    int logoTapIntervalMs = 500;
    // The shared AES key and IV texts (16 characters each); the service holds the same values.
    QString aesKey = QStringLiteral("qlmwzp2v3c8kbhxo");
    QString aesIv = QStringLiteral("w8tn4kxe6rz0pm2q");
    // An extra CA certificate (PEM file) to trust besides the system's; empty for none.
    QString extraCaCertificate;
    // The codes of the service's WebSocket protocol: the offline notice that asks for an
    // acknowledgement, the plain offline notice, and the acknowledgement.
    int wsAckOfflineCode = 4011;
    int wsOfflineCode = 4012;
    int wsAckCode = 4013;

    // Reads the overrides in `path` on top of the defaults. A missing file keeps the defaults; a
    // file that is not a JSON object, or any member of the wrong type, keeps the defaults as a
    // whole. `note` receives one line for the operation log describing what happened.
    static Environment load(const QString& path, QString* note);
};
