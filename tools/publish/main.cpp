// orvanta-publish: makes the maker's update key pair, signed release folders for the update
// component to fetch, and the signed apt repository of the Debian packages. Exit status: 0 done, 1 failed, 2 wrong usage.
#include "aptrepository.h"
#include "keyfiles.h"
#include "programfolder.h"
#include "release.h"
#include "updatesigning.h"

#include "update/updateinfo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHash>
#include <QRegularExpression>
#include <QTextStream>

#include <optional>

namespace {

constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;
constexpr int kDefaultExpiryDays = 90;
// Upper limit of both --expires and --valid-days. parseDays reads at most four digits, so a limit
// above 9999 would need its pattern widened as well.
constexpr int kMaxExpiryDays = 3650;

const QString kUsage = QStringLiteral(
    "Usage:\n"
    "  orvanta-publish keygen --secret FILE --public FILE\n"
    "      Makes an update key pair: the secret key (64 bytes, readable by you alone; keep it\n"
    "      out of the repository and the program folder) and the public key in hex, also\n"
    "      printed, for -DORVANTA_UPDATE_PUBLIC_KEY. Existing files are never overwritten.\n"
    "  orvanta-publish make --secret FILE --version A.B.C.D --from PROGRAM --to SITE\n"
    "                       [--notes TEXT] [--expires DAYS] [--date dd/MM/yyyy]\n"
    "      Publishes the program folder PROGRAM (as `cmake --install` lays it) as version\n"
    "      A.B.C.D: writes SITE/wuOrvanta with its files, Orvanta.INF and Orvanta.INF.sig;\n"
    "      SITE then goes to a web server's root folder. The release is dated today unless\n"
    "      --date says otherwise and expires DAYS days later (default 90, at most 3650).\n"
    "      Warns when PROGRAM's program was built as another version than A.B.C.D.\n"
    "  orvanta-publish apt --secret OPENPGP-KEY [--from DEBS] --to REPOSITORY [--valid-days N]\n"
    "      Adds the .deb files in DEBS (as ./package writes them into out/) to the apt\n"
    "      repository REPOSITORY, made anew when missing or empty, and signs it with the\n"
    "      OpenPGP secret key (armored or binary, readable by you alone; it never enters\n"
    "      REPOSITORY). Each package must be newer than the version already there; debug\n"
    "      symbols are left out. apt refuses the repository N days later (default 30, at\n"
    "      most 3650): run again before then, without --from to sign it again as it is.\n"
    "      REPOSITORY then goes to a web server; users add it with its key,\n"
    "      orvanta-archive-keyring.pgp, as Signed-By, suite stable, component main.\n"
    "Exit status: 0 done, 1 failed (nothing half-made is left behind), 2 wrong usage.\n");

using Values = QHash<QString, QString>;

struct Option
{
    QString name;
    bool required;
};

// One row of kCommands. main looks the name up, lets parseOptions check the arguments against
// options, and calls run with the values; what run returns becomes the exit status.
struct Command
{
    QString name;
    QList<Option> options;
    int (*run)(const Values &values);
};

// An empty message prints the usage alone, which is how the help words are answered; they too end
// with status 2, and the text goes to standard error.
int usageError(const QString &message)
{
    QTextStream err(stderr);
    if (!message.isEmpty())
        err << "orvanta-publish: " << message << "\n\n";
    err << kUsage;
    return kExitUsage;
}

int failed(const QString &message)
{
    QTextStream(stderr) << "orvanta-publish: " << message << '\n';
    return kExitFailed;
}

// Each option of the command at most once, the required ones present, nothing else.
QString parseOptions(const QStringList &args, const QList<Option> &accepted, Values *values)
{
    QCommandLineParser parser;
    for (const Option &o : accepted)
        parser.addOption(QCommandLineOption(o.name, QString(), QStringLiteral("value")));
    // parse() takes the first item for the program's name and skips it, so one is put in front.
    // Unlike process(), it returns false on an error instead of ending the program.
    if (!parser.parse(QStringList{QStringLiteral("orvanta-publish")} + args))
        return parser.errorText();
    if (!parser.positionalArguments().isEmpty())
        return QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().front());
    for (const Option &o : accepted) {
        const QStringList given = parser.values(o.name);
        if (given.size() > 1)
            return QStringLiteral("--%1 is given more than once").arg(o.name);
        // An option left out gets no entry in values, so the commands can tell with contains()
        // whether to keep their default. An option with an empty value counts as given and passes
        // here.
        if (given.isEmpty()) {
            if (o.required)
                return QStringLiteral("--%1 is missing").arg(o.name);
            continue;
        }
        values->insert(o.name, given.front());
    }
    return {};
}

std::optional<FileVersion> parseVersion(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]{1,5})\\.([0-9]{1,5})\\.([0-9]{1,5})\\.([0-9]{1,5})$"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    quint16 n[4];
    for (int i = 0; i < 4; ++i) {
        const uint value = m.captured(i + 1).toUInt();
        if (value > 65535)
            return std::nullopt;
        n[i] = quint16(value);
    }
    return FileVersion{n[0], n[1], n[2], n[3]};
}

// The pattern settles the shape and QDate the calendar: 1/3/2025 fails the pattern, while
// 31/02/2025 fits it and is refused as no real day.
std::optional<QDate> parseDate(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{2}/[0-9]{2}/[0-9]{4}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(text, kUpdateDateFormat);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

// Four digits at most cannot overflow an int, and a sign does not match. The range refuses 0 and
// 3651; 0030 reads as 30.
std::optional<int> parseDays(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[0-9]{1,4}$"));
    if (!pattern.match(text).hasMatch())
        return std::nullopt;
    const int days = text.toInt();
    return days >= 1 && days <= kMaxExpiryDays ? std::optional(days) : std::nullopt;
}

int keygen(const Values &values)
{
    const UpdateKeyPair keys = generateUpdateKeyPair();
    if (QString error = writeKeyFiles(values[QStringLiteral("secret")], values[QStringLiteral("public")], keys);
        !error.isEmpty())
        return failed(error);
    // Printed only once both files are written, so a public key on standard output has its secret
    // key on disk.
    QTextStream(stdout) << keys.publicKey.toHex() << '\n';
    return 0;
}

// Goes through the option values first and the secret key after, so a mistyped value ends with the
// usage and status 2 before the key file is opened. What fails later, in readSecretKey or
// makeRelease, ends with status 1.
int make(const Values &values)
{
    ReleaseRequest r;
    // The clock is read once for both today and the default release date, so a run across midnight
    // cannot hold two different days.
    r.today = QDate::currentDate();
    const auto version = parseVersion(values[QStringLiteral("version")]);
    if (!version)
        return usageError(QStringLiteral("--version takes four numbers from 0 to 65535 joined by dots, such as 1.2.0.7"));
    r.version = *version;
    r.date = r.today;
    if (values.contains(QStringLiteral("date"))) {
        const auto date = parseDate(values[QStringLiteral("date")]);
        if (!date)
            return usageError(QStringLiteral("--date takes a date as dd/MM/yyyy"));
        r.date = *date;
    }
    int days = kDefaultExpiryDays;
    if (values.contains(QStringLiteral("expires"))) {
        const auto given = parseDays(values[QStringLiteral("expires")]);
        if (!given)
            return usageError(QStringLiteral("--expires takes a whole number of days from 1 to %1").arg(kMaxExpiryDays));
        days = *given;
    }
    // Counted from the release date, not from today: --date 01/03/2025 with --expires 30 gives
    // 31/03/2025.
    r.expires = r.date.addDays(days);
    // The file holds line breaks as "\n" whatever their kind; one kind here lets the tool
    // compare what it reads back with what it meant.
    r.notes = values.value(QStringLiteral("notes"));
    // The pair goes first: "a\r\nb\rc" becomes "a\nb\nc", while replacing the lone \r first would
    // turn the pair into two line breaks.
    r.notes.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    r.from = values[QStringLiteral("from")];
    r.to = values[QStringLiteral("to")];
    SecretKeyFile key;
    if (QString error = readSecretKey(values[QStringLiteral("secret")], &key); !error.isEmpty())
        return failed(error);
    r.secretKey = key.secretKey;
    r.publicKey = key.publicKey;
    r.giveaways = key.giveaways;

    QTextStream out(stdout);
    if (QString error = makeRelease(r, out); !error.isEmpty()) {
        // QTextStream buffers, so what makeRelease wrote is pushed out before the reason for the
        // failure goes to standard error.
        out.flush();
        return failed(error);
    }
    out.flush();
    // Such a release installs, but its program goes on naming the older version in its About
    // box; usually a build from the wrong version was laid out.
    ProgramFolder folder;
    // The scan serves the warning alone: when it reports an error, or no version is found in the
    // program, the warning is left out and the status stays 0.
    if (scanProgramFolder(r.from, &folder).isEmpty()) {
        if (const auto built = programVersion(folder); built && !(*built == r.version))
            QTextStream(stderr) << "orvanta-publish: warning: the program in " << r.from << " is version "
                                << dottedVersion(*built) << ", not " << dottedVersion(r.version)
                                << " as --version says; the release is made all the same\n";
    }
    return 0;
}

int apt(const Values &values)
{
    AptRequest r;
    // Without the option validDays keeps the value AptRequest starts with; kDefaultExpiryDays
    // belongs to make.
    if (values.contains(QStringLiteral("valid-days"))) {
        const auto days = parseDays(values[QStringLiteral("valid-days")]);
        if (!days)
            return usageError(
                QStringLiteral("--valid-days takes a whole number of days from 1 to %1").arg(kMaxExpiryDays));
        r.validDays = *days;
    }
    r.secretKey = values[QStringLiteral("secret")];
    r.from = values.value(QStringLiteral("from"));
    r.to = values[QStringLiteral("to")];
    // An empty r.from stands for signing the repository again without new packages. An explicit
    // --from "", as an unset shell variable gives, would look the same, so contains() tells it
    // apart and it is refused.
    if (values.contains(QStringLiteral("from")) && r.from.isEmpty())
        return usageError(QStringLiteral("--from names no folder"));
    QTextStream out(stdout);
    const QString error = publishAptRepository(r, out);
    out.flush();
    return error.isEmpty() ? 0 : failed(error);
}

// The bool after each name says whether the option is required. main and parseOptions work from
// these rows alone, but kUsage is separate text, so a new option needs a line there and code in
// its command that reads it.
const QList<Command> kCommands = {
    {QStringLiteral("keygen"), {{QStringLiteral("secret"), true}, {QStringLiteral("public"), true}}, keygen},
    {QStringLiteral("make"),
     {{QStringLiteral("secret"), true},
      {QStringLiteral("version"), true},
      {QStringLiteral("from"), true},
      {QStringLiteral("to"), true},
      {QStringLiteral("notes"), false},
      {QStringLiteral("expires"), false},
      {QStringLiteral("date"), false}},
     make},
    {QStringLiteral("apt"),
     {{QStringLiteral("secret"), true},
      {QStringLiteral("from"), false},
      {QStringLiteral("to"), true},
      {QStringLiteral("valid-days"), false}},
     apt},
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    for (const Command &command : kCommands) {
        if (command.name != args.front())
            continue;
        Values values;
        if (QString error = parseOptions(args.mid(1), command.options, &values); !error.isEmpty())
            return usageError(error);
        return command.run(values);
    }
    // Help is known only as the first word: after a command, as in "make --help", parseOptions
    // reports it as an unknown option, and the usage follows all the same.
    if (args.front() == u"--help" || args.front() == u"-h" || args.front() == u"help")
        return usageError(QString());
    return usageError(QStringLiteral("unknown command \"%1\"").arg(args.front()));
}
