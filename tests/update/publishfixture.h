// What the tests of orvanta-publish share: the tool run as a separate process, the maker's
// key pair it makes, and files written and read with their modes.
#pragma once

#include "publish/updatesigning.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace publishfixture {

inline const QString kTool = QStringLiteral(ORVANTA_PUBLISH_TOOL);
inline const QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolRun runTool(const QStringList &args, const QString &workingDir = QString())
{
    QProcess process;
    if (!workingDir.isEmpty())
        process.setWorkingDirectory(workingDir);
    process.start(kTool, args);
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    ToolRun run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

inline int modeOf(const QString &path)
{
    struct stat st;
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

inline bool writeFile(const QString &path, const QByteArray &bytes, int mode = 0644)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return ::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0;
}

inline QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QStringList entries(const QString &dir)
{
    QStringList names = QDir(dir).entryList(kEverything);
    names.sort();
    return names;
}

inline FileVersion version(int a, int b, int c, int d)
{
    return {quint16(a), quint16(b), quint16(c), quint16(d)};
}

// The maker's key pair as the tool makes it, kept for the whole test class.
struct MakerKey
{
    QTemporaryDir dir;
    QString secretPath;
    QByteArray secret;
    QByteArray publicKey;
};

// For initTestCase: the tool is there and makes a pair of the right sizes.
inline void makeMakerKey(MakerKey &key)
{
    QVERIFY2(QFileInfo(kTool).isExecutable(), qPrintable(kTool));
    QVERIFY(key.dir.isValid());
    key.secretPath = key.dir.filePath(QStringLiteral("update.key"));
    const ToolRun run = runTool({QStringLiteral("keygen"), QStringLiteral("--secret"), key.secretPath,
                                 QStringLiteral("--public"), key.dir.filePath(QStringLiteral("update.pub"))});
    QCOMPARE(run.exitCode, 0);
    key.secret = readFile(key.secretPath);
    key.publicKey = QByteArray::fromHex(run.out.trimmed().toLatin1());
    QCOMPARE(key.secret.size(), kUpdateSecretKeyBytes);
    QCOMPARE(key.publicKey.size(), kUpdatePublicKeyBytes);
}

} // namespace publishfixture
