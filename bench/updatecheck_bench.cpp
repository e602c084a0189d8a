// updatecheck_bench: how long the main window's start-up check holds the program when a
// loopback server drips a genuine, signed newer release, with the program's own limits.
//   updatecheck_bench [MS]
// Each file (information and signature) is dripped one byte at a time over about MS
// milliseconds (default 29000, just inside one transfer's old overall limit).
#include "publish/updatesigning.h"
#include "selfupdate/selfupdater.h"
#include "settings/settingsfile.h"
#include "testkit/core/httpserver.h"
#include "testkit/window/recordingdialogs.h"
#include "testkit/window/taskwindow.h"
#include "ui/mainwindow.h"
#include "update/webupdate.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDate>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

namespace {

const QString kInfoPath = QStringLiteral("/wuOrvanta/Orvanta.INF");

// One body byte every interval, so that the whole file takes about `spreadMs`.
testkit::HttpServer::Route dripped(const QByteArray &body, int spreadMs)
{
    testkit::HttpServer::Route route;
    route.body = body;
    route.behaviour = testkit::HttpServer::Behaviour::Drip;
    route.dripIntervalMs = qMax(1, spreadMs / int(qMax<qsizetype>(1, body.size())));
    return route;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int spreadMs = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 29000;

    const UpdateKeyPair keys = generateUpdateKeyPair();
    UpdateInfo info;
    info.version = {1, 0, 0, 2};
    info.date = QDate::currentDate();
    info.expires = info.date.addDays(90);
    info.notes = QStringLiteral("Faster.");
    info.files = {{QStringLiteral("Orvanta"), 3, QCryptographicHash::hash("new", QCryptographicHash::Sha256)}};
    const QByteArray infoBytes = writeUpdateInfo(info);
    QByteArray signature;
    if (!signUpdateInfo(infoBytes, keys.secretKey, &signature)) {
        std::fprintf(stderr, "cannot sign\n");
        return 1;
    }

    testkit::HttpServer server;
    if (!server.listen()) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1\n");
        return 1;
    }
    server.setRoute(kInfoPath, dripped(infoBytes, spreadMs));
    server.setRoute(kInfoPath + QStringLiteral(".sig"), dripped(signature, spreadMs));

    RecordingDialogs dialogs;
    dialogs.answers << QMessageBox::No;
    QTemporaryDir programFolder;
    setProgramFolder(programFolder.path());
    QElapsedTimer clock;
    clock.start();
    TfrmPrimeFactors window(engineWith(Primality::Reference),
                            {.updates = selfUpdater({server.url(kInfoPath), keys.publicKey, {1, 0, 0, 1}})});
    window.checkForUpdatesAtStart();
    const qint64 waitedMs = clock.elapsed();

    out << "information:            " << infoBytes.size() << " bytes, one every " << dripped(infoBytes, spreadMs).dripIntervalMs
        << " ms\n"
        << "signature:              " << signature.size() << " bytes, one every " << dripped(signature, spreadMs).dripIntervalMs
        << " ms\n"
        << "start-up check waited:  " << QString::number(waitedMs / 1000.0, 'f', 1) << " s\n"
        << "information requests:   " << server.requestCount(kInfoPath) << "\n"
        << "signature requests:     " << server.requestCount(kInfoPath + QStringLiteral(".sig")) << "\n";
    for (const MessageRequest &box : dialogs.boxes)
        out << "box:                    " << QString(box.text).replace(u'\r', u' ') << "\n";
    return 0;
}
