// The update component: asks the maker's web server whether a newer, authentic version of
// the program exists. Every step and every refusal goes to a log file.
#pragma once

#include "update/updateconfig.h"
#include "update/updateinfo.h"
#include "update/updatelog.h"

#include <QDeadlineTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QString>
#include <QUrl>

class TWebUpdate : public QObject
{
    Q_OBJECT

public:
    explicit TWebUpdate(const UpdateConfig &config, QObject *parent = nullptr);

    // The component's settings; the address is the configuration's, the log file's name the
    // log's.
    QString Agent = QStringLiteral("TWebUpdate");
    // Where the program's files lie; empty: the executable's folder. A release whose every
    // file is already there, as signed, is not offered again.
    QString ProgramFolder;
    // How long either download may go without a byte before the check gives up; tests
    // lower it to see a silent server refused quickly.
    int stallMs = 10000;

    // Makes the next `checks` checks share one budget of checkMs counted from now, as the
    // start-up check and the question the Updates command asks again right after it do.
    // Later checks have a budget of their own again; 0 ends the sharing early.
    void shareCheckBudget(int checks);

    // Fetches the information and its signature within the configuration's checkMs (or the
    // shared budget); true only when they are authentic, unexpired, announce a version
    // strictly newer than the running one and name a file that the program folder lacks or
    // holds otherwise. With InitPath the executable's folder becomes the current directory
    // first.
    bool NewVersionAvailable(bool InitPath);

    // The folder a release is installed into: ProgramFolder, or the executable's when empty.
    QString installFolder() const;
    // Whether this user can install a release into installFolder(), so that no update is
    // offered that cannot be installed: false, logged, with the reason in *why when the
    // folder or the installer's lock file there cannot be written. Changes nothing.
    bool canInstall(QString *why) const;

    // Why the last check failed, in a line for the user; empty when it had an answer, a newer
    // version or not. Refused: the server answered, but not with authentic, valid information.
    QString lastFailure() const { return m_lastFailure; }
    bool lastAnswerRefused() const { return m_lastAnswerRefused; }
    // What the last successful check accepted; empty files when the last check failed.
    const UpdateInfo &lastInfo() const { return m_lastInfo; }
    // Where a release file of that bare name lies: beside the information file.
    QUrl fileUrl(const QString &name) const;
    // The detached signature's address: the information file's with ".sig" added.
    QUrl signatureUrl() const;

    const UpdateConfig &config() const { return m_config; }
    QNetworkAccessManager &network() { return m_network; }

    // Where every step and refusal goes.
    UpdateLog &log() { return m_log; }
    const UpdateLog &log() const { return m_log; }

private:
    UpdateConfig m_config;
    QNetworkAccessManager m_network;
    UpdateInfo m_lastInfo;
    QString m_lastFailure;
    bool m_lastAnswerRefused = false;
    UpdateLog m_log;
    QDeadlineTimer m_sharedDeadline;
    int m_sharedChecks = 0;
};
