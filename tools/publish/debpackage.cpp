// The fields are checked here, before they build any path: a name or version that Debian
// would refuse could hold a slash or "..".
#include "debpackage.h"

#include "externaltool.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

// Debian Policy 5.6.1, 5.6.12 and dpkg-architecture's names.
const QRegularExpression kName(QStringLiteral("^[a-z0-9][a-z0-9+.-]+$"));
// A hyphen only before a revision, which has none.
const QRegularExpression kVersion(
    QStringLiteral("^(?:[0-9]+:)?[0-9](?:[A-Za-z0-9.+~]*|[A-Za-z0-9.+~-]*-[A-Za-z0-9.+~]+)$"));
const QRegularExpression kArchitecture(QStringLiteral("^[a-z0-9][a-z0-9-]*$"));

// The fields of one control paragraph; continuation lines are left to the fields that have them.
QHash<QString, QString> controlFields(const QByteArray &text)
{
    QHash<QString, QString> fields;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty() || line.front() == ' ' || line.front() == '\t')
            continue;
        const qsizetype colon = line.indexOf(':');
        if (colon > 0)
            fields.insert(QString::fromUtf8(line.left(colon)), QString::fromUtf8(line.mid(colon + 1)).trimmed());
    }
    return fields;
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

QString readDebPackage(const QString &path, DebPackage *package)
{
    const QString file = QFileInfo(path).fileName();
    QByteArray control;
    // All fields as they stand: asking for single ones makes dpkg-deb check them first, in
    // words that do not name the file.
    if (!runTool({QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), path}}, &control).isEmpty())
        return QStringLiteral("%1 is not a Debian package (dpkg-deb cannot read it)").arg(file);
    const QHash<QString, QString> fields = controlFields(control);
    DebPackage p;
    p.path = path;
    p.name = fields.value(QStringLiteral("Package"));
    p.version = fields.value(QStringLiteral("Version"));
    p.architecture = fields.value(QStringLiteral("Architecture"));
    if (!kName.match(p.name).hasMatch())
        return QStringLiteral("%1: the name %2 is not a valid Debian package name").arg(file, quoted(p.name));
    if (!kVersion.match(p.version).hasMatch())
        return QStringLiteral("%1: %2 is not a valid Debian version").arg(file, quoted(p.version));
    if (!kArchitecture.match(p.architecture).hasMatch())
        return QStringLiteral("%1: %2 is not a valid Debian architecture").arg(file, quoted(p.architecture));
    // "Source: name" or "Source: name (version)" when the binary's version differs.
    p.source = fields.value(QStringLiteral("Source"), p.name).section(u' ', 0, 0);
    if (!kName.match(p.source).hasMatch())
        return QStringLiteral("%1: the source name %2 is not a valid Debian package name").arg(file, quoted(p.source));
    p.debugSymbols = fields.value(QStringLiteral("Auto-Built-Package")) == u"debug-symbols"
        || p.name.endsWith(QStringLiteral("-dbgsym"));
    *package = p;
    return {};
}

QString poolPath(const DebPackage &p)
{
    const QString prefix = p.source.startsWith(QStringLiteral("lib")) && p.source.size() > 3 ? p.source.left(4)
                                                                                             : p.source.left(1);
    const QString version = p.version.section(u':', -1);
    return QStringLiteral("pool/main/%1/%2/%3_%4_%5.deb").arg(prefix, p.source, p.name, version, p.architecture);
}

QString shownPackage(const DebPackage &p)
{
    return p.name + u' ' + p.version;
}

QString compareVersions(const QString &a, const QString &b, int *order)
{
    // dpkg answers "no" with exit status 1 and nothing said; anything it says is an error.
    const auto holds = [&a, &b](const char *relation, bool *yes) {
        const QString error =
            runTool({QStringLiteral("dpkg"), {QStringLiteral("--compare-versions"), a, QLatin1String(relation), b}});
        *yes = error.isEmpty();
        return error.isEmpty() || error == u"dpkg failed" ? QString() : error;
    };
    bool newer = false;
    bool equal = false;
    if (QString error = holds("gt", &newer); !error.isEmpty())
        return error;
    if (QString error = holds("eq", &equal); !error.isEmpty())
        return error;
    *order = newer ? 1 : equal ? 0 : -1;
    return {};
}
