// Run-time binding of the prime libraries.
#include "engine.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>

namespace {

void *openLibrary(const QString &folder, const QString &fileName, QString *error)
{
    const QString path = QDir(folder).absoluteFilePath(fileName);
    // An absolute path: never the working directory or a search path.
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        const char *reason = dlerror();
        *error = QStringLiteral("The file %1 could not be loaded: %2")
                     .arg(path, reason ? QString::fromLocal8Bit(reason) : QStringLiteral("unknown error"));
    }
    return handle;
}

void *resolve(void *handle, const QString &fileName, const char *symbol, QString *error)
{
    void *address = handle ? dlsym(handle, symbol) : nullptr;
    if (handle && !address)
        *error = QStringLiteral("The file %1 does not export %2.").arg(fileName, QLatin1String(symbol));
    return address;
}

} // namespace

EngineLibraries::~EngineLibraries()
{
    if (m_kestrilon)
        dlclose(m_kestrilon);
    if (m_murabeth)
        dlclose(m_murabeth);
}

std::unique_ptr<EngineLibraries> EngineLibraries::load(const QString &folder, QString *error)
{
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
            return libs;
        }
    }
    if (error)
        *error = reason;
    return nullptr;
}
