// One publication: every check first, then a new tree staged beside the repository (its pool
// linked from the old one), its indices written by apt-ftparchive and appstreamcli, its Release
// signed by gpg and checked by gpgv as apt will, and the tree swapped in.
#include "aptrepository.h"

#include "debpackage.h"
#include "dep11.h"
#include "externaltool.h"
#include "keyfiles.h"
#include "openpgpsigner.h"
#include "repositoryfolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <memory>

namespace {

// Builds a complete signed apt repository in a work folder beside the target and exchanges the two
// at the end. publishAptRepository makes one AptPublication, whose run calls the steps in a fixed
// order; each returns an empty string or the error text that ends the run. The steps hand results
// on through the members: state and real path, then key and architecture, the staged tree, the
// lists of packages, and last the indices and signatures that cover them. Until the exchange they
// write to the work folder and not to the published tree, so an earlier error leaves that tree as
// it was.
constexpr qint64 kMaxKeyFileBytes = 1024 * 1024;
const QString kSuite = QStringLiteral("stable");
// Its last part has to match kSuite: the one names the folder that is indexed and signed, the
// other the suite that the Release inside it claims to be.
const QString kSuiteDir = QStringLiteral("dists/stable");

// Gives an empty string when there is no such field. The name goes into the pattern unescaped, so
// pass plain words. It serves the marker file too, which has an Architectures line of the same
// form.
QString releaseField(const QByteArray &release, const QString &name)
{
    const QRegularExpression field(QStringLiteral("^%1: (.*)$").arg(name), QRegularExpression::MultilineOption);
    return field.match(QString::fromUtf8(release)).captured(1);
}

// The paragraphs in the packages' order, whatever order the pool's folders list them in.
QByteArray sortedParagraphs(const QByteArray &packages)
{
    // Each paragraph is trimmed and given one newline, and the join adds the blank line between
    // them: "B", blank, "A" becomes "A", blank, "B" and a final newline. The order is that of the
    // bytes, so equal contents give equal files. Empty input gives empty output.
    QList<QByteArray> paragraphs;
    for (qsizetype start = 0; start < packages.size();) {
        qsizetype end = packages.indexOf("\n\n", start);
        if (end < 0)
            end = packages.size();
        if (const QByteArray p = packages.mid(start, end - start).trimmed(); !p.isEmpty())
            paragraphs << p + '\n';
        start = end + 2;
    }
    std::sort(paragraphs.begin(), paragraphs.end());
    return paragraphs.join('\n');
}

// Meant for a single run, as the lists only grow. It keeps references to the request and the
// stream, which must outlive it.
class AptPublication
{
public:
    AptPublication(const AptRequest &request, QTextStream &out)
        : m_r(request)
        , m_out(out)
    {
    }

    QString run();

private:
    QString checkFolders();
    QString loadKey();
    QString stage();
    QString plan();
    QString checkKeyring(const DebPackage &keyring);
    QString placePackages();
    QString writeIndices();
    QString writeRelease();
    void report();
    // Leads into the staged tree, not the published one, and has a meaning only once stage has set
    // m_repo.
    QString repoPath(const QString &relative) const { return QDir(m_repo).filePath(relative); }

    const AptRequest &m_r;
    QTextStream &m_out;
    FolderState m_state = FolderState::Missing;
    QString m_to;   // the repository's real path
    // Taken from the marker file of an existing repository, or from dpkg on this machine for a new
    // one.
    QString m_arch;
    QStringList m_debFiles;
    OpenPgpSigner m_signer;
    // A pointer, because the folder's place is known only in stage. The folder is deleted with
    // this object, whether the run succeeded or not.
    std::unique_ptr<QTemporaryDir> m_work; // beside m_to: the staged tree and the scratch
    QString m_repo;
    QString m_scratch;
    QHash<QString, DebPackage> m_pool; // by name, what the repository lists when done
    // Each path points at the scratch copy until placePackages moves the file and sets the path to
    // its place in the pool.
    QList<DebPackage> m_added;
    QList<DebPackage> m_replaced; // the versions the added ones replace
    QList<DebPackage> m_leftOut;
    QStringList m_components;
    // The text as it was signed; report reads its dates from here.
    QByteArray m_release;
};

QString AptPublication::run()
{
    // Each step relies on members set by those before it, so the order is fixed. In particular the
    // indices must be finished before writeRelease, whose Release lists their checksums.
    for (QString (AptPublication::*step)() : {&AptPublication::checkFolders, &AptPublication::loadKey,
                                              &AptPublication::stage, &AptPublication::plan,
                                              &AptPublication::placePackages, &AptPublication::writeIndices,
                                              &AptPublication::writeRelease}) {
        if (QString error = (this->*step)(); !error.isEmpty())
            return error;
    }
    // Comes after the last file is written and before the exchange, so that the tree already has
    // its final modes when it appears in place.
    if (QString error = setPublishedModes(m_repo); !error.isEmpty())
        return error;
    if (QString error = swapIntoPlace(m_repo, m_to); !error.isEmpty())
        return error;
    report();
    return {};
}

QString AptPublication::checkFolders()
{
    m_state = folderState(m_r.to, kAptMarkerName);
    if (m_state == FolderState::NotAFolder)
        return QStringLiteral("--to %1 is no folder").arg(m_r.to);
    if (m_state == FolderState::Foreign)
        return QStringLiteral("%1 is not empty and not an apt repository made by orvanta-publish; choose a new or "
                              "empty folder").arg(m_r.to);
    // Without --from an existing repository is published again with the packages it has, which
    // renews its dates and signature. A new one would have nothing to list.
    if (m_r.from.isEmpty() && m_state != FolderState::Repository)
        return QStringLiteral("%1 holds no repository yet: give the .deb files to publish with --from").arg(m_r.to);
    // canonicalFilePath gives an empty string for a path that does not exist, so a missing folder
    // gets its absolute path instead. For an existing one it resolves links, which the comparison
    // with the key's path below depends on.
    m_to = m_state == FolderState::Missing ? QDir::cleanPath(QFileInfo(m_r.to).absoluteFilePath())
                                           : QFileInfo(m_r.to).canonicalFilePath();
    // Whatever is in the folder goes to the web server, and the old tree is deleted.
    const QString key = QFileInfo(m_r.secretKey).canonicalFilePath();
    // The added slash keeps a neighbour from matching: with /srv/apt as the target, a key in
    // /srv/apt-keys is accepted. An empty key path means the file was not found, which is left to
    // loadKey.
    if (m_state != FolderState::Missing && !key.isEmpty() && key.startsWith(m_to + u'/'))
        return QStringLiteral("the secret key %1 is inside the repository folder %2; keep it out of what goes to the "
                              "web server").arg(m_r.secretKey, m_r.to);
    if (m_r.from.isEmpty())
        return {};
    if (!QFileInfo(m_r.from).isDir())
        return QStringLiteral("--from %1 is no folder").arg(m_r.from);
    // Takes files directly in the folder, not in those below it, and sorted by name, so that
    // messages come in the same order on each run.
    for (const QFileInfo &f : QDir(m_r.from).entryInfoList({QStringLiteral("*.deb")}, QDir::Files, QDir::Name))
        m_debFiles << f.filePath();
    if (m_debFiles.isEmpty())
        return QStringLiteral("there is no .deb file in %1").arg(m_r.from);
    return {};
}

QString AptPublication::loadKey()
{
    QFile file;
    if (QString error = openSecretKeyFile(m_r.secretKey, &file); !error.isEmpty())
        return error;
    // Asks for one byte more than the limit: getting it proves the file too large without reading
    // the rest.
    const QByteArray bytes = file.read(kMaxKeyFileBytes + 1);
    if (bytes.size() > kMaxKeyFileBytes)
        return QStringLiteral("%1 is larger than any OpenPGP secret key file (over 1 MiB)").arg(m_r.secretKey);
    if (QString error = m_signer.load(bytes, m_r.secretKey); !error.isEmpty())
        return error;
    if (m_state != FolderState::Repository) {
        QByteArray arch;
        if (QString error = runTool({QStringLiteral("dpkg"), {QStringLiteral("--print-architecture")}}, &arch);
            !error.isEmpty())
            return error;
        m_arch = QString::fromLatin1(arch.trimmed());
        return {};
    }
    // The users' apt trusts the key it was first published with, and no other.
    QString published;
    const QString keyring = QDir(m_to).filePath(kAptKeyringName + QStringLiteral(".pgp"));
    // This is the keyring writeRelease left in the repository's root on the last run. The key is
    // compared here, before anything is staged, so that a wrong one costs little time.
    if (QString error = m_signer.fingerprintOf(keyring, &published); !error.isEmpty())
        return error;
    if (published != m_signer.fingerprint())
        return QStringLiteral("the repository %1 is signed with the key %2, and %3 holds the key %4; its users' apt "
                              "trusts only the first").arg(m_r.to, published, m_r.secretKey, m_signer.fingerprint());
    QFile marker(QDir(m_to).filePath(kAptMarkerName));
    if (!marker.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(marker.fileName(), marker.errorString());
    // The line writeRelease puts into the marker. A repository keeps the architecture it began
    // with, even when published again from a machine of another kind.
    m_arch = releaseField(marker.read(4096), QStringLiteral("Architectures"));
    // The value becomes part of a folder name, binary-amd64 for instance, and an argument to
    // apt-ftparchive. An empty one, or one with a space or a slash, ends the run here.
    if (!QRegularExpression(QStringLiteral("^[a-z0-9][a-z0-9-]*$")).match(m_arch).hasMatch())
        return QStringLiteral("%1 names no architecture").arg(marker.fileName());
    return {};
}

QString AptPublication::stage()
{
    const QFileInfo to(m_to);
    if (!QDir().mkpath(to.path()))
        return QStringLiteral("cannot create %1").arg(to.path());
    // Hidden, and in the same file system, so that the finished tree takes its place at once.
    m_work = std::make_unique<QTemporaryDir>(
        QDir(to.path()).filePath(u'.' + to.fileName() + QStringLiteral(".orvanta-publish-XXXXXX")));
    // The constructor reports no error itself; a folder that could not be made shows only here.
    if (!m_work->isValid())
        return QStringLiteral("cannot create a folder beside %1: %2").arg(m_to, m_work->errorString());
    m_repo = m_work->filePath(QStringLiteral("repo"));
    m_scratch = m_work->filePath(QStringLiteral("scratch"));
    if (!QDir().mkdir(m_repo) || !QDir().mkdir(m_scratch))
        return QStringLiteral("cannot create a folder in %1").arg(m_work->path());
    if (m_state != FolderState::Repository)
        return {};
    // The suite is made anew; anything else the maker keeps there stays.
    return mirrorTree(m_to, m_repo, {kSuiteDir});
}

QString AptPublication::plan()
{
    // Reads the staged copy of the pool, so the paths kept in m_pool are those placePackages may
    // remove. A new repository has no pool folder yet, and the loop does not run.
    QDirIterator pool(repoPath(QStringLiteral("pool")), {QStringLiteral("*.deb")}, QDir::Files,
                      QDirIterator::Subdirectories);
    while (pool.hasNext()) {
        DebPackage p;
        if (QString error = readDebPackage(pool.next(), &p); !error.isEmpty())
            return QStringLiteral("the repository's pool: %1").arg(error);
        // Upholds the rule that the pool has one version of each name. m_pool is keyed by name,
        // and a second version would silently take the place of the first.
        if (m_pool.contains(p.name))
            return QStringLiteral("the repository's pool holds two versions of %1 (%2 and %3); was it changed by hand?")
                .arg(p.name, m_pool[p.name].version, p.version);
        m_pool.insert(p.name, p);
    }

    QHash<QString, QString> fileOf; // the --from file each package came from
    for (qsizetype i = 0; i < m_debFiles.size(); ++i) {
        const QString file = QFileInfo(m_debFiles[i]).fileName();
        // Read from a copy of its own, so that what is checked is what is published.
        const QString copy = QDir(m_scratch).filePath(QStringLiteral("incoming/%1/%2").arg(i).arg(file));
        // Each copy gets a folder numbered by its index. The file's name was filled in last, so a
        // name that itself contains %1 is left as it is.
        if (!QDir().mkpath(QFileInfo(copy).path()) || !QFile::copy(m_debFiles[i], copy))
            return QStringLiteral("cannot copy %1 to %2").arg(m_debFiles[i], copy);
        DebPackage p;
        if (QString error = readDebPackage(copy, &p); !error.isEmpty())
            return error;
        if (p.architecture != m_arch && p.architecture != u"all")
            return QStringLiteral("%1: %2 is built for %3; the repository carries %4 and all")
                .arg(file, shownPackage(p), p.architecture, m_arch);
        // Comes before the debug symbols are set aside, so two versions of a symbols package in
        // one folder are refused as well.
        if (fileOf.contains(p.name))
            return QStringLiteral("%1 holds two versions of %2: %3 and %4; publish one of them")
                .arg(m_r.from, p.name, fileOf[p.name], file);
        fileOf.insert(p.name, file);
        if (p.debugSymbols) {
            m_leftOut << p;
            continue;
        }
        if (m_pool.contains(p.name)) {
            // The reference stays good because m_pool is not changed during this loop; m_replaced
            // takes a copy, since placePackages later overwrites the entry.
            const DebPackage &old = m_pool[p.name];
            int order = 0;
            if (QString error = compareVersions(p.version, old.version, &order); !error.isEmpty())
                return error;
            // Zero means the same version and a negative order an older one. Both are refused,
            // even if the file differs, so what passes is strictly newer than what the repository
            // lists.
            if (order == 0)
                return QStringLiteral("%1 from %2 is already in the repository; a new build needs a new version")
                    .arg(shownPackage(p), file);
            if (order < 0)
                return QStringLiteral("%1 from %2 is not newer than %3 in the repository")
                    .arg(shownPackage(p), file, shownPackage(old));
            m_replaced << old;
        }
        m_added << p;
    }
    // Files were found, or checkFolders would have ended the run, so an empty list here means that
    // each was set aside. Without --from an empty list is normal.
    if (!m_r.from.isEmpty() && m_added.isEmpty())
        return QStringLiteral("nothing to publish in %1: its .deb files hold debug symbols only, which the "
                              "repository leaves out").arg(m_r.from);
    // Runs only when the keyring package is among the new ones. One already in the pool is not
    // unpacked again.
    for (const DebPackage &p : std::as_const(m_added))
        if (p.name == kAptKeyringName)
            return checkKeyring(p);
    return {};
}

// The systems that install this keyring trust its keys alone: the one signing must be among them.
QString AptPublication::checkKeyring(const DebPackage &keyring)
{
    const QString unpacked = QDir(m_scratch).filePath(QStringLiteral("keyring"));
    if (QString error = runTool({QStringLiteral("dpkg-deb"), {QStringLiteral("-x"), keyring.path, unpacked}});
        !error.isEmpty())
        return error;
    const QString file = QStringLiteral("/usr/share/keyrings/%1.pgp").arg(kAptKeyringName);
    // The path inside the package begins with a slash, so it is simply appended to the folder the
    // package was unpacked into.
    if (!QFileInfo(unpacked + file).isFile())
        return QStringLiteral("%1 holds no %2").arg(shownPackage(keyring), file);
    QStringList keys;
    if (QString error = m_signer.fingerprintsOf(unpacked + file, &keys); !error.isEmpty())
        return error;
    // The package may carry further keys, for example an old and a new one; it is enough that the
    // signing key is among them.
    if (!keys.contains(m_signer.fingerprint()))
        return QStringLiteral("%1 does not carry the key %2 that signs the repository, so the systems that install "
                              "it would refuse the repository; build it with that key's public part in "
                              "ORVANTA_APT_KEY").arg(shownPackage(keyring), m_signer.fingerprint());
    return {};
}

QString AptPublication::placePackages()
{
    const QString poolRoot = repoPath(QStringLiteral("pool"));
    // The old versions go first, so that a path they held is free for the check below. Their paths
    // lie in the staged tree, and the published one keeps its files until the exchange.
    for (const DebPackage &old : std::as_const(m_replaced))
        if (QString error = removeWithEmptyFolders(old.path, poolRoot); !error.isEmpty())
            return error;
    for (DebPackage &p : m_added) {
        const QString target = repoPath(poolPath(p));
        // Whatever still occupies the path after the removals is not overwritten; the run ends
        // instead.
        if (QFileInfo::exists(target))
            return QStringLiteral("the pool already holds %1").arg(poolPath(p));
        if (QString error = movePublishedFile(p.path, target); !error.isEmpty())
            return error;
        // Both records have to follow the move: the scratch path is gone, and writeIndices takes
        // the packages for the software-centre data from m_pool. The insert also replaces the
        // older version's entry there.
        p.path = target;
        m_pool.insert(p.name, p);
    }
    return {};
}

QString AptPublication::writeIndices()
{
    const QString main = repoPath(kSuiteDir + QStringLiteral("/main"));
    QByteArray packages;
    // Runs inside the staged tree with the relative folder pool, so the file names it lists start
    // at the repository's root. An absolute path would put the work folder's name into the index.
    if (QString error = runTool({QStringLiteral("apt-ftparchive"),
                                 {QStringLiteral("--arch"), m_arch, QStringLiteral("packages"), QStringLiteral("pool")},
                                 m_repo},
                                &packages);
        !error.isEmpty())
        return error;
    // Sorted before compressing, so that the plain, gzip and xz files hold the same text.
    packages = sortedParagraphs(packages);
    QByteArray gz;
    QByteArray xz;
    if (QString error = gzipped(packages, &gz); !error.isEmpty())
        return error;
    if (QString error = xzipped(packages, &xz); !error.isEmpty())
        return error;
    const QString binary = QStringLiteral("%1/binary-%2/Packages").arg(main, m_arch);
    for (const auto &[path, bytes] : {std::pair{binary, packages}, {binary + QStringLiteral(".gz"), gz},
                                      {binary + QStringLiteral(".xz"), xz}})
        if (QString error = writePublishedFile(path, bytes); !error.isEmpty())
            return error;

    Dep11Request dep11{{}, m_arch, QDir(m_scratch).filePath(QStringLiteral("dep11")),
                       main + QStringLiteral("/dep11")};
    for (const DebPackage &p : std::as_const(m_pool))
        dep11.packages << p;
    // The hash gives its packages in no fixed order, so they are sorted by name to make the result
    // repeatable.
    std::sort(dep11.packages.begin(), dep11.packages.end(),
              [](const DebPackage &a, const DebPackage &b) { return a.name < b.name; });
    if (!QDir().mkpath(dep11.scratch))
        return QStringLiteral("cannot create %1").arg(dep11.scratch);
    return composeDep11(dep11, &m_components);
}

QString AptPublication::writeRelease()
{
    QStringList args;
    // Each entry becomes one apt-ftparchive option. ValidTime is in seconds, so 30 days give
    // 2592000; the multiplication is done in 64 bits because from 24856 days on the product no
    // longer fits a 32-bit int.
    const QList<std::pair<const char *, QString>> fields = {
        {"Origin", QStringLiteral("Orvanta")},
        {"Label", QStringLiteral("Orvanta")},
        {"Suite", kSuite},
        {"Codename", kSuite},
        {"Architectures", m_arch},
        {"Components", QStringLiteral("main")},
        {"Description", QStringLiteral("Orvanta, from its maker")},
        // Valid-Until is Date plus this many seconds.
        {"ValidTime", QString::number(qint64(m_r.validDays) * 86400)},
    };
    for (const auto &[name, value] : fields)
        args << QStringLiteral("-o") << QStringLiteral("APT::FTPArchive::Release::%1=%2").arg(QLatin1String(name), value);
    args << QStringLiteral("release") << kSuiteDir;
    // The output is held in memory and written afterwards. The tool thus scans a folder with
    // finished indices and no Release yet; an index changed after this point would no longer match
    // its checksum.
    if (QString error = runTool({QStringLiteral("apt-ftparchive"), args, m_repo}, &m_release); !error.isEmpty())
        return error;
    const QString release = repoPath(kSuiteDir + QStringLiteral("/Release"));
    if (QString error = writePublishedFile(release, m_release); !error.isEmpty())
        return error;
    const QString inRelease = repoPath(kSuiteDir + QStringLiteral("/InRelease"));
    const QString detached = repoPath(kSuiteDir + QStringLiteral("/Release.gpg"));
    // Both signatures are made from the Release file just written. apt reads either InRelease,
    // which has the text inside, or Release together with Release.gpg.
    if (QString error = m_signer.clearSign(release, inRelease); !error.isEmpty())
        return error;
    if (QString error = m_signer.detachSign(release, detached); !error.isEmpty())
        return error;

    QByteArray binaryKey;
    QByteArray armoredKey;
    if (QString error = m_signer.exportPublicKey(&binaryKey, &armoredKey); !error.isEmpty())
        return error;
    // The binary form is what the next run's loadKey reads to learn which key the repository was
    // published with.
    const QString keyring = repoPath(kAptKeyringName + QStringLiteral(".pgp"));
    if (QString error = writePublishedFile(keyring, binaryKey); !error.isEmpty())
        return error;
    if (QString error = writePublishedFile(repoPath(kAptKeyringName + QStringLiteral(".asc")), armoredKey);
        !error.isEmpty())
        return error;
    // As apt will check them, with the key the users are given.
    if (QString error = m_signer.verify(keyring, inRelease); !error.isEmpty())
        return QStringLiteral("InRelease does not verify: %1").arg(error);
    // Release.gpg holds a signature without the text, so the Release it belongs to has to be
    // passed as well.
    if (QString error = m_signer.verify(keyring, detached, release); !error.isEmpty())
        return QStringLiteral("Release.gpg does not verify: %1").arg(error);
    // checkFolders looks for this file to recognise the repository, and loadKey reads the
    // Architectures line back; the wording of that line has to stay in step with releaseField.
    return writePublishedFile(repoPath(kAptMarkerName),
                              QStringLiteral("An apt repository made by orvanta-publish apt.\nArchitectures: %1\n")
                                  .arg(m_arch).toUtf8());
}

void AptPublication::report()
{
    // Prints the pool path worked out from the package, not p.path, which still points into the
    // work folder the tree has left.
    for (const DebPackage &p : std::as_const(m_added)) {
        // There is at most one match, since the pool had one version of each name. Finding none
        // means that the package is new to the repository.
        const auto old = std::find_if(m_replaced.cbegin(), m_replaced.cend(),
                                      [&p](const DebPackage &o) { return o.name == p.name; });
        if (old != m_replaced.cend())
            m_out << "Replaced " << shownPackage(*old) << " with " << p.version;
        else
            m_out << "Added " << shownPackage(p);
        m_out << " (" << p.architecture << "): " << poolPath(p) << '\n';
    }
    for (const DebPackage &p : std::as_const(m_leftOut))
        m_out << "Left out " << shownPackage(p) << ": debug symbols are not published in the apt repository\n";
    if (m_components.isEmpty())
        m_out << "No package carries AppStream metainfo: the repository has no software-centre data.\n";
    else
        m_out << "Software-centre data (DEP-11) for: " << m_components.join(QStringLiteral(", ")) << '\n';
    // The dates are read back from the signed Release, not computed again, so the message agrees
    // with what apt will see.
    m_out << "Signed " << m_to << " with the key " << m_signer.fingerprint() << " on "
          << releaseField(m_release, QStringLiteral("Date")) << ".\napt refuses it after "
          << releaseField(m_release, QStringLiteral("Valid-Until")) << " (" << m_r.validDays
          << " days): publish again before then, with --from for new packages or without it.\n"
          << "Copy what is in " << m_to << " to the web server; users' apt trusts the key in its "
          << kAptKeyringName << ".pgp.\n";
}

} // namespace

// Returns an empty string on success, otherwise the message to show. The work folder is removed
// when publication goes out of scope, on either path.
QString publishAptRepository(const AptRequest &request, QTextStream &out)
{
    AptPublication publication(request, out);
    return publication.run();
}
