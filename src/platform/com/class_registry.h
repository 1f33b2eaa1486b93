#pragma once
// The class registry: an in-process table of class objects, backed by a
// registry file under the user's configuration folder for classes served by
// loadable modules.
#include "kx/com/class_factory.h"
#include "kx/com/comptr.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QLibrary;

namespace KXPlatform {

using GetClassObjectFunction = std::function<HRESULT(REFIID, void**)>;

struct ClassRegistration {
    CLSID clsid;
    QString progId;                    // "kxpro.KXDesigner.50"
    QString versionIndependentProgId;  // "kxpro.KXDesigner"
    QString modulePath;                // the loadable module (registry file only)
    QString description;
};

class ClassRegistry {
public:
    static ClassRegistry& Instance();
    ClassRegistry();
    ~ClassRegistry();
    ClassRegistry(const ClassRegistry&) = delete;
    ClassRegistry& operator=(const ClassRegistry&) = delete;

    // Classes served by code already in the process.
    void RegisterClassObject(const ClassRegistration& entry, GetClassObjectFunction getClassObject);
    void RevokeClassObject(REFCLSID clsid);
    bool IsRegistered(REFCLSID clsid) const;

    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** out);
    bool ClassFromProgId(const QString& progId, CLSID* out) const;
    QString ProgIdFromClass(REFCLSID clsid) const;

private:
    struct Entry {
        ClassRegistration info;
        GetClassObjectFunction getClassObject;
    };
    std::map<CLSID, Entry> m_entries;
    // Modules loaded for the registry file's classes; they stay loaded for
    // the life of the process, as in-process servers do.
    std::vector<std::unique_ptr<QLibrary>> m_modules;
};

// The registry file written by module registration.
class RegistryFile {
public:
    // $KX_REGISTRY_FILE when set, else <config>/kxdesigner/registry.ini.
    static QString Path();
    // The files classes are looked up in, first match wins: $KX_REGISTRY_FILE
    // alone when set, else the user's file and then the system's
    // (<config dir>/kxdesigner/registry.ini in each of the system's
    // configuration folders, where a package's installation registers).
    static QStringList SearchPaths();
    static bool WriteClass(const ClassRegistration& entry);
    static bool RemoveClass(REFCLSID clsid);
    static std::optional<ClassRegistration> FindClass(REFCLSID clsid);
    static std::optional<ClassRegistration> FindProgId(const QString& progId);
    static bool WriteTypeLibrary(const GUID& libid, const QString& version, const QString& modulePath);
    static bool RemoveTypeLibrary(const GUID& libid);

    // Named values ("AppID/{...}/Default" and the like) written as given, and
    // removed again one by one, so that other entries under the same keys stay.
    struct Value {
        QString name;
        QString data;
    };
    static bool WriteValues(const std::vector<Value>& values);
    static bool RemoveValues(const std::vector<Value>& values);
    // Every value name in the file, sorted.
    static QStringList AllValueNames();
};

} // namespace KXPlatform
