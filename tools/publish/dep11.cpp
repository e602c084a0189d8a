// compose reads installed trees, so each package is unpacked into one of its own. What compose
// cannot know is added on the way: the package each component comes from (its <pkgname>, which
// software centres install), and the catalog's origin, which appstream names the icons' folder
// after when it unpacks them from apt's lists.
#include "dep11.h"

#include "externaltool.h"
#include "repositoryfolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

// Decodes the whole file as UTF-8 into *text. When the file cannot be opened, *text is left
// untouched and the reason is returned.
QString readText(const QString &path, QString *text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    *text = QString::fromUtf8(file.readAll());
    return {};
}

// Replaces the file's whole content. The folder must exist already, since QFile creates the file
// but not the path to it.
QString writeText(const QString &path, const QString &text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return {};
}

// The metainfo with <pkgname> after its <component> tag, unless it names one already.
QString withPackageName(const QString &metainfo, const QString &package)
{
    // The document is parsed only to find a position; the tag is then spliced into the text as it
    // stands, so comments, spacing and translations stay exactly as the package has them.
    QXmlStreamReader xml(metainfo);
    qint64 afterTag = -1;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        // The first start element is the root. A file with another root is returned unchanged, as
        // there would be no single component to put the name in.
        if (afterTag < 0) {
            if (xml.name() != u"component")
                return metainfo;
            // Counted in characters of the QString just after the tag's closing bracket, so it
            // fits left() and mid() below; a byte offset into the UTF-8 file would drift after
            // non-ASCII text.
            afterTag = xml.characterOffset();
        } else if (xml.name() == u"pkgname") {
            return metainfo;
        }
    }
    // The loop runs to the end even once the tag is found, so that a later <pkgname> or a syntax
    // error still prevents the insertion.
    if (afterTag < 0 || xml.hasError())
        return metainfo; // compose says what is wrong with it
    return metainfo.left(afterTag) + QStringLiteral("\n  <pkgname>%1</pkgname>").arg(package) + metainfo.mid(afterTag);
}

// compose's report names each component it refused with the issues under it, "E:" for errors,
// in colour whatever it is told.
QString composeRefusal(const QByteArray &report, const QString &error)
{
    static const QRegularExpression colour(QStringLiteral("\x1b\\[[0-9;]*m"));
    static const QRegularExpression issue(QStringLiteral("^\\s+E: (\\S+)"));
    QStringList issues;
    QString component;
    for (QString line : QString::fromUtf8(report).split(u'\n')) {
        // Colour goes first: an escape sequence at the start of a line would hide the indentation
        // that tells an issue from a component's heading.
        line.remove(colour);
        // An unindented line becomes the current heading, and indented errors are joined to it:
        // "org.example.App" followed by "  E: some-tag" gives "org.example.App: some-tag". Errors
        // before any heading are passed over, as are indented lines without "E:".
        if (const QRegularExpressionMatch m = issue.match(line); m.hasMatch() && !component.isEmpty())
            issues << component + QStringLiteral(": ") + m.captured(1);
        else if (!line.isEmpty() && !line.front().isSpace())
            component = line.trimmed();
    }
    // No issue was recognised, so the failure lies elsewhere and the tool's own error says more.
    if (issues.isEmpty())
        return error;
    return QStringLiteral("appstreamcli compose refuses the packages' metainfo: %1").arg(issues.join(QStringLiteral(", ")));
}

// Unpacks package into root; true when it carries metainfo, which then names the package.
QString unpack(const DebPackage &package, const QString &root, bool *hasMetainfo)
{
    if (QString error = runTool({QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), package.path, root}});
        !error.isEmpty())
        return error;
    const QDir metainfoDir(QDir(root).filePath(QStringLiteral("usr/share/metainfo")));
    // A missing folder lists as empty, so a package without metainfo is no error.
    const QStringList files = metainfoDir.entryList({QStringLiteral("*.xml")}, QDir::Files);
    *hasMetainfo = !files.isEmpty();
    for (const QString &name : files) {
        QString text;
        if (QString error = readText(metainfoDir.filePath(name), &text); !error.isEmpty())
            return error;
        // Rewrites the unpacked copy in place, before compose reads the tree; the .deb itself does
        // not change.
        if (QString error = writeText(metainfoDir.filePath(name), withPackageName(text, package.name));
            !error.isEmpty())
            return error;
    }
    return {};
}

// The catalog's component IDs, and the catalog with its origin set.
QString catalogWithOrigin(const QString &catalog, QString *result, QStringList *components)
{
    QXmlStreamReader xml(catalog);
    bool hasOrigin = false;
    bool inComponent = false;
    while (!xml.atEnd()) {
        // Only the first <id> after each <component> start is taken: inComponent drops once it is
        // read, so an <id> nested further down does not count as a component. IDs are appended
        // while reading, so *components may hold some even when an error is returned.
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"components")
            hasOrigin = xml.attributes().hasAttribute(QStringLiteral("origin"));
        else if (xml.isStartElement() && xml.name() == u"component")
            inComponent = true;
        else if (xml.isStartElement() && xml.name() == u"id" && inComponent) {
            *components << xml.readElementText();
            inComponent = false;
        }
    }
    if (xml.hasError())
        return QStringLiteral("appstreamcli compose wrote a catalog that does not read: %1").arg(xml.errorString());
    *result = catalog;
    // Inserts the attribute right after the tag's name and keeps the others: <components
    // version="1"> becomes <components origin="orvanta-stable-main" version="1">. The closing tag
    // does not match because of its slash.
    if (!hasOrigin)
        result->replace(QRegularExpression(QStringLiteral("<components\\b")),
                        QStringLiteral("<components origin=\"%1\"").arg(kDep11Origin));
    return {};
}

// The icons of one size, as a tarball holding them by name alone.
QString packIcons(const QString &sizeDir, const QString &tarball)
{
    // A size without icons gets no tarball and counts as success.
    const QStringList icons = QDir(sizeDir).entryList(QDir::Files, QDir::Name);
    if (icons.isEmpty())
        return {};
    QByteArray tar;
    // Sorted, owned by root and timeless, so that the same icons make the same bytes.
    const QStringList args = QStringList{QStringLiteral("--create"), QStringLiteral("--format=gnu"),
                                         QStringLiteral("--owner=0"), QStringLiteral("--group=0"),
                                         QStringLiteral("--numeric-owner"), QStringLiteral("--mtime=@0"),
                                         QStringLiteral("--mode=a+r,u+w,go-w"), QStringLiteral("--file=-"),
                                         QStringLiteral("--directory"), sizeDir, QStringLiteral("--")}
        + icons;
    if (QString error = runTool({QStringLiteral("tar"), args}, &tar); !error.isEmpty())
        return error;
    QByteArray gz;
    // Compressed before either file is written, so a failure here leaves neither the plain tarball
    // nor its .gz.
    if (QString error = gzipped(tar, &gz); !error.isEmpty())
        return error;
    if (QString error = writePublishedFile(tarball, tar); !error.isEmpty())
        return error;
    return writePublishedFile(tarball + QStringLiteral(".gz"), gz);
}

} // namespace

QString composeDep11(const Dep11Request &r, QStringList *components)
{
    const QDir scratch(r.scratch);
    QStringList roots;
    for (const DebPackage &package : r.packages) {
        // The prefix keeps the trees apart from compose's own folders in scratch: a package named
        // "icons" unpacks into root-icons, not into icons.
        const QString root = scratch.filePath(QStringLiteral("root-") + package.name);
        bool hasMetainfo = false;
        if (QString error = unpack(package, root, &hasMetainfo); !error.isEmpty())
            return error;
        if (hasMetainfo)
            roots << root;
    }
    // Without metainfo compose is not run, and both dep11Dir and *components stay as they were.
    if (roots.isEmpty())
        return {};

    const QString data = scratch.filePath(QStringLiteral("data"));
    const QString icons = scratch.filePath(QStringLiteral("icons"));
    const QStringList options{QStringLiteral("compose"), QStringLiteral("--no-net"), QStringLiteral("--no-color"),
                              QStringLiteral("--origin=") + kDep11Origin, QStringLiteral("--data-dir=") + data,
                              QStringLiteral("--icons-dir=") + icons};
    QByteArray report;
    if (QString error = runTool({QStringLiteral("appstreamcli"), options + roots}, &report); !error.isEmpty())
        return composeRefusal(report, error);
    QByteArray catalog;
    // compose names the catalog after the origin it was given, so --origin above and this file
    // name must use the same constant.
    if (QString error = runTool({QStringLiteral("gzip"),
                                 {QStringLiteral("-dc"), QDir(data).filePath(kDep11Origin + QStringLiteral(".xml.gz"))}},
                                &catalog);
        !error.isEmpty())
        return QStringLiteral("appstreamcli compose wrote no catalog: %1").arg(error);
    QString xml;
    // Fills *components before the conversion and the writes below, so the caller may rely on the
    // IDs only when the whole function succeeds.
    if (QString error = catalogWithOrigin(QString::fromUtf8(catalog), &xml, components); !error.isEmpty())
        return error;
    const QString xmlPath = scratch.filePath(QStringLiteral("catalog.xml"));
    const QString yamlPath = scratch.filePath(QStringLiteral("catalog.yml"));
    if (QString error = writeText(xmlPath, xml); !error.isEmpty())
        return error;
    if (QString error = runTool({QStringLiteral("appstreamcli"),
                                 {QStringLiteral("convert"), QStringLiteral("--format=yaml"), xmlPath, yamlPath}});
        !error.isEmpty())
        return error;

    // apt fetches an index only when Release lists it by its uncompressed name.
    QFile yamlFile(yamlPath);
    if (!yamlFile.open(QIODevice::ReadOnly))
        return QStringLiteral("appstreamcli convert wrote no %1").arg(yamlPath);
    const QByteArray yaml = yamlFile.readAll();
    QByteArray gz;
    if (QString error = gzipped(yaml, &gz); !error.isEmpty())
        return error;
    // The index is written both plain and as .gz, from the same bytes.
    const QString componentsFile =
        QDir(r.dep11Dir).filePath(QStringLiteral("Components-%1.yml").arg(r.architecture));
    if (QString error = writePublishedFile(componentsFile, yaml); !error.isEmpty())
        return error;
    if (QString error = writePublishedFile(componentsFile + QStringLiteral(".gz"), gz); !error.isEmpty())
        return error;
    static const QRegularExpression size(QStringLiteral("^[0-9]+x[0-9]+(@[0-9]+)?$"));
    for (const QString &sizeName : QDir(icons).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (!size.match(sizeName).hasMatch())
            continue;
        const QString tarball = QDir(r.dep11Dir).filePath(QStringLiteral("icons-%1.tar").arg(sizeName));
        if (QString error = packIcons(QDir(icons).filePath(sizeName), tarball); !error.isEmpty())
            return error;
    }
    return {};
}
