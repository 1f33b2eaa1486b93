/*
 * Turns COM class ids and ProgIDs into class objects. The ClassRegistry looks in its in-process
 * table first and falls back to RegistryFile, which reads INI files and names the module to load.
 * RegistryFile writes to one file, the one Path() gives, but looks classes up in the files of
 * SearchPaths(). The global Co... and ProgID functions at the end are thin entries to the single
 * ClassRegistry instance.
 */
#include "class_registry.h"

#include "kx/com/task_memory.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QHash>
#include <QSettings>
#include <QStandardPaths>

namespace KXPlatform {

ClassRegistry& ClassRegistry::Instance()
{
    static ClassRegistry registry;
    return registry;
}

ClassRegistry::ClassRegistry() = default;

// Deleting a QLibrary leaves its library loaded.
ClassRegistry::~ClassRegistry() = default;

void ClassRegistry::RegisterClassObject(const ClassRegistration& entry, GetClassObjectFunction getClassObject)
{
    // Registering the same class id again replaces the earlier entry.
    m_entries[entry.clsid] = Entry{entry, std::move(getClassObject)};
}

void ClassRegistry::RevokeClassObject(REFCLSID clsid) { m_entries.erase(clsid); }

bool ClassRegistry::IsRegistered(REFCLSID clsid) const { return m_entries.count(clsid) != 0; }

HRESULT ClassRegistry::GetClassObject(REFCLSID clsid, REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    // A class in the table is answered from there even when its function fails; the registry file
    // is not tried as a second chance.
    auto it = m_entries.find(clsid);
    if (it != m_entries.end())
        return it->second.getClassObject(riid, out);

    const auto reg = RegistryFile::FindClass(clsid);
    if (!reg || reg->modulePath.isEmpty())
        return REGDB_E_CLASSNOTREG;
    auto library = std::make_unique<QLibrary>(reg->modulePath);
    // resolve() loads the library if needed, so a null result covers both a module that can't be
    // loaded and one without the export.
    auto fn = reinterpret_cast<DllGetClassObjectFn>(library->resolve("DllGetClassObject"));
    if (!fn)
        return CLASS_E_CLASSNOTAVAILABLE;
    m_modules.push_back(std::move(library));
    return fn(clsid, riid, out);
}

bool ClassRegistry::ClassFromProgId(const QString& progId, CLSID* out) const
{
    for (const auto& [clsid, entry] : m_entries) {
        // Case is ignored here to agree with ProgIdKey, which lower-cases the names for the file.
        // An empty version-independent name is skipped so that an empty progId can't match it.
        if (entry.info.progId.compare(progId, Qt::CaseInsensitive) == 0
            || (!entry.info.versionIndependentProgId.isEmpty()
                && entry.info.versionIndependentProgId.compare(progId, Qt::CaseInsensitive) == 0)) {
            if (out)
                *out = clsid;
            return true;
        }
    }
    if (const auto reg = RegistryFile::FindProgId(progId)) {
        if (out)
            *out = reg->clsid;
        return true;
    }
    return false;
}

QString ClassRegistry::ProgIdFromClass(REFCLSID clsid) const
{
    auto it = m_entries.find(clsid);
    // A class in the table answers even with an empty ProgID; the file is not asked then.
    if (it != m_entries.end())
        return it->second.info.progId;
    if (const auto reg = RegistryFile::FindClass(clsid))
        return reg->progId;
    return QString();
}

namespace {

QSettings OpenRegistry()
{
    // QSettings can't be copied; returning the temporary directly works because C++17 builds it in
    // the caller's variable.
    return QSettings(RegistryFile::Path(), QSettings::IniFormat);
}

QString SystemRegistryFile(const QString& configFolder)
{
    return configFolder + QStringLiteral("/kxdesigner/registry.ini");
}

// A GUID string is 38 characters with its braces; mid(1, 36) leaves the bare id for the key. The
// CLSID values under ProgID keep the whole string.
QString ClassKey(REFCLSID clsid) { return QStringLiteral("CLSID/") + GuidToString(clsid).mid(1, 36); }

QString ProgIdKey(const QString& progId) { return QStringLiteral("ProgID/") + progId.toLower(); }

ClassRegistration ReadClass(QSettings& s, const QString& key, REFCLSID clsid)
{
    // Values absent from the file come back as empty strings, so a partial entry still yields a
    // record.
    ClassRegistration r;
    r.clsid = clsid;
    r.progId = s.value(key + QStringLiteral("/ProgID")).toString();
    r.versionIndependentProgId = s.value(key + QStringLiteral("/VersionIndependentProgID")).toString();
    r.modulePath = s.value(key + QStringLiteral("/InprocServer32")).toString();
    r.description = s.value(key + QStringLiteral("/Description")).toString();
    return r;
}

} // namespace

QString RegistryFile::Path()
{
    const QByteArray env = qgetenv("KX_REGISTRY_FILE");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
    return SystemRegistryFile(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

QStringList RegistryFile::SearchPaths()
{
    const QString own = Path();
    QStringList paths{own};
    // With the variable set, its file stands alone, and the user's and system's entries stay out
    // of the search.
    if (!qgetenv("KX_REGISTRY_FILE").isEmpty())
        return paths;
    // The standard locations normally include the writable one that Path() used, hence the check
    // for duplicates.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation)) {
        const QString file = SystemRegistryFile(folder);
        if (!paths.contains(file))
            paths.append(file);
    }
    return paths;
}

bool RegistryFile::WriteClass(const ClassRegistration& entry)
{
    QDir().mkpath(QFileInfo(Path()).absolutePath());
    QSettings s = OpenRegistry();
    const QString key = ClassKey(entry.clsid);
    s.setValue(key + QStringLiteral("/ProgID"), entry.progId);
    s.setValue(key + QStringLiteral("/VersionIndependentProgID"), entry.versionIndependentProgId);
    s.setValue(key + QStringLiteral("/InprocServer32"), entry.modulePath);
    s.setValue(key + QStringLiteral("/Description"), entry.description);
    // Both names get a key that leads back to the class id, which is what FindProgId reads.
    for (const QString& pid : {entry.progId, entry.versionIndependentProgId}) {
        if (!pid.isEmpty())
            s.setValue(ProgIdKey(pid) + QStringLiteral("/CLSID"), GuidToString(entry.clsid));
    }
    // sync() writes the file now, so that status() can report a failed write; otherwise the write
    // would come later and its error would miss the return value.
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistryFile::RemoveClass(REFCLSID clsid)
{
    QSettings s = OpenRegistry();
    const QString key = ClassKey(clsid);
    // The ProgIDs must be read before the class key is removed, as they name the reverse keys to
    // delete.
    const auto r = ReadClass(s, key, clsid);
    for (const QString& pid : {r.progId, r.versionIndependentProgId}) {
        if (!pid.isEmpty())
            s.remove(ProgIdKey(pid));
    }
    s.remove(key);
    s.sync();
    return s.status() == QSettings::NoError;
}

std::optional<ClassRegistration> RegistryFile::FindClass(REFCLSID clsid)
{
    const QString key = ClassKey(clsid);
    for (const QString& path : SearchPaths()) {
        QSettings s(path, QSettings::IniFormat);
        // The presence of the module path decides, not its content. An entry without it is passed
        // over for the next file, while one with an empty path ends the search, and GetClassObject
        // then reports the class as not registered.
        if (s.contains(key + QStringLiteral("/InprocServer32")))
            return ReadClass(s, key, clsid);
    }
    return std::nullopt;
}

std::optional<ClassRegistration> RegistryFile::FindProgId(const QString& progId)
{
    for (const QString& path : SearchPaths()) {
        QSettings s(path, QSettings::IniFormat);
        GUID clsid;
        // The class id found here is looked up again through all search paths, so a ProgID in the
        // user's file may lead to a class described in a system file.
        if (GuidFromString(s.value(ProgIdKey(progId) + QStringLiteral("/CLSID")).toString(), &clsid))
            return FindClass(clsid);
    }
    return std::nullopt;
}

bool RegistryFile::WriteTypeLibrary(const GUID& libid, const QString& version, const QString& modulePath)
{
    QDir().mkpath(QFileInfo(Path()).absolutePath());
    QSettings s = OpenRegistry();
    const QString key = QStringLiteral("TypeLib/") + GuidToString(libid).mid(1, 36);
    s.setValue(key + QStringLiteral("/Version"), version);
    s.setValue(key + QStringLiteral("/Path"), modulePath);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistryFile::RemoveTypeLibrary(const GUID& libid)
{
    QSettings s = OpenRegistry();
    s.remove(QStringLiteral("TypeLib/") + GuidToString(libid).mid(1, 36));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistryFile::WriteValues(const std::vector<Value>& values)
{
    QDir().mkpath(QFileInfo(Path()).absolutePath());
    QSettings s = OpenRegistry();
    for (const Value& v : values)
        s.setValue(v.name, v.data);
    s.sync();
    return s.status() == QSettings::NoError;
}

bool RegistryFile::RemoveValues(const std::vector<Value>& values)
{
    QSettings s = OpenRegistry();
    // QSettings::remove takes a value's subkeys too; only the value itself goes.
    const QStringList all = s.allKeys();
    // Holds the entries below the removed names so that they can be put back. With "A" to remove
    // and "A/B" in the file, "A/B" is saved here, goes with remove("A") and is written again,
    // unless "A/B" is itself in values.
    QHash<QString, QVariant> kept;
    for (const Value& v : values) {
        const QString prefix = v.name + QLatin1Char('/');
        for (const QString& key : all)
            if (key.startsWith(prefix))
                kept.insert(key, s.value(key));
    }
    for (const Value& v : values) {
        s.remove(v.name);
        kept.remove(v.name);
    }
    // Restoring waits until the removals are done; a later remove() of a parent name would
    // otherwise take a restored entry away again.
    for (auto it = kept.cbegin(); it != kept.cend(); ++it)
        s.setValue(it.key(), it.value());
    s.sync();
    return s.status() == QSettings::NoError;
}

QStringList RegistryFile::AllValueNames()
{
    QSettings s = OpenRegistry();
    QStringList names = s.allKeys();
    names.sort();
    return names;
}

} // namespace KXPlatform

HRESULT CoGetClassObject(REFCLSID clsid, DWORD, void*, REFIID riid, void** out)
{
    // The context and the reserved pointer are ignored: classes are served in-process whatever the
    // caller asks for.
    return KXPlatform::ClassRegistry::Instance().GetClassObject(clsid, riid, out);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID riid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(clsid, context, nullptr, IClassFactory::kIID, factory.ReleaseAndGetVoidAddress());
    if (FAILED(hr))
        return hr;
    // The factory's own result is passed on, including its refusal of an outer object.
    return factory->CreateInstance(outer, riid, out);
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, CLSID* out)
{
    if (!progId || !out)
        return E_POINTER;
    return KXPlatform::ClassRegistry::Instance().ClassFromProgId(QString::fromUtf16(progId), out) ? S_OK
                                                                                                  : CO_E_CLASSSTRING;
}

HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    const QString pid = KXPlatform::ClassRegistry::Instance().ProgIdFromClass(clsid);
    if (pid.isEmpty())
        return REGDB_E_CLASSNOTREG;
    // The buffer comes from the COM task allocator because the caller has to free it with
    // CoTaskMemFree. The extra unit is for the terminator: "kxpro.KXDesigner" has 16 characters
    // and takes 17 units.
    auto* buf = static_cast<OLECHAR*>(CoTaskMemAlloc((pid.size() + 1) * sizeof(OLECHAR)));
    if (!buf)
        return E_OUTOFMEMORY;
    for (int i = 0; i < pid.size(); ++i)
        buf[i] = pid[i].unicode();
    buf[pid.size()] = 0;
    *out = buf;
    return S_OK;
}
