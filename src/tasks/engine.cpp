// Run-time binding of the prime libraries.
#include "tasks/engine.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

// dlerror() leads with the full path the program already names by its bare name.
QString loaderReason(const QString &path)
{
    // Null means no error is pending, and the reason is then empty. The call also clears the
    // pending error, so a second one would find nothing.
    const char *raw = dlerror();
    QString reason = raw ? QString::fromLocal8Bit(raw) : QString();
    const QString prefix = path + QStringLiteral(": ");
    // A message "/opt/app/Murabeth.dll: undefined symbol: f" becomes "undefined symbol: f"; one
    // that doesn't start with the path stays whole.
    if (reason.startsWith(prefix))
        reason.remove(0, prefix.size());
    return reason;
}

bool looksLikeSharedObject(const QString &path)
{
    QFile file(path);
    // The literal is split because E is a hex digit and would otherwise join the \x7f escape. A
    // file shorter than four bytes compares unequal.
    return file.open(QIODevice::ReadOnly) && file.read(4) == QByteArrayLiteral("\x7f" "ELF");
}

// Writes *error only on failure, so error must not be null here. The caller owns the handle.
void *openLibrary(const QString &folder, const QString &fileName, QString *error)
{
    const QString path = QDir(folder).absoluteFilePath(fileName);
    if (!QFileInfo(path).isFile()) {
        *error = QStringLiteral("The file %1 was not found in the program's folder.").arg(fileName);
        return nullptr;
    }
    // An absolute path: never the working directory or a search path.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW makes an unresolved function fail here, with a reason, instead of at its first
    // call.
    if (!handle) {
        const QString reason = loaderReason(path);
        if (!looksLikeSharedObject(path))
            *error = QStringLiteral("The file %1 is not a shared library.").arg(fileName);
        else
            *error = QStringLiteral("The file %1 cannot be loaded: %2").arg(fileName, reason);
    }
    return handle;
}

// A null handle passes through as null and leaves *error alone, so the reason openLibrary gave
// survives.
void *resolve(void *handle, const QString &fileName, const char *symbol, QString *error)
{
    void *address = handle ? dlsym(handle, symbol) : nullptr;
    if (handle && !address)
        *error = QStringLiteral("The file %1 does not contain the entry point %2.").arg(fileName, QLatin1String(symbol));
    return address;
}

} // namespace

// Either handle is null when load() stopped early. Copies of engine(), such as a
// FactorizationTask's, hold pointers into these libraries and must not be called afterwards.
EngineLibraries::~EngineLibraries()
{
    if (m_kestrilon)
        dlclose(m_kestrilon);
    if (m_murabeth)
        dlclose(m_murabeth);
}

std::unique_ptr<EngineLibraries> EngineLibraries::load(const QString &folder, QString *error)
{
    // From here libs owns each handle as soon as it is stored, so every early way out closes what
    // was opened.
    std::unique_ptr<EngineLibraries> libs(new EngineLibraries);
    QString reason;
    const QString murabeth = QStringLiteral("Murabeth.dll");
    const QString kestrilon = QStringLiteral("Kestrilon.dll");
    libs->m_murabeth = openLibrary(folder, murabeth, &reason);
    void *findFactors = resolve(libs->m_murabeth, murabeth, "FindFactors", &reason);
    if (findFactors) {
        libs->m_kestrilon = openLibrary(folder, kestrilon, &reason);
        void *isPrime = resolve(libs->m_kestrilon, kestrilon, "ISPrime", &reason);
        if (isPrime) {
            libs->m_engine.findFactors = reinterpret_cast<FindFactorsFunc>(findFactors);
            libs->m_engine.isPrime = reinterpret_cast<ISPrimeFunc>(isPrime);
            // Optional entry points bypass resolve(): a missing one stays null without counting as
            // an error, and the listing tests for null.
            libs->m_engine.listPrimes = reinterpret_cast<ListPrimesFunc>(dlsym(libs->m_kestrilon, "ListPrimes"));
            libs->m_engine.countPrimeSpans =
                reinterpret_cast<CountPrimeSpansFunc>(dlsym(libs->m_kestrilon, "CountPrimeSpans"));
            libs->m_engine.countPrimesTo = reinterpret_cast<CountPrimesToFunc>(dlsym(libs->m_kestrilon, "CountPrimesTo"));
            libs->m_engine.nthPrime = reinterpret_cast<NthPrimeFunc>(dlsym(libs->m_kestrilon, "NthPrime"));
            return libs;
        }
    }
    if (error)
        *error = reason;
    return nullptr;
}
