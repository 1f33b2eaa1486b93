/*
 * Composes the key and value pairs that DllRegisterServer writes and DllUnregisterServer removes,
 * so both work from the same lists. The functions build strings only and do not touch the registry
 * file.
 */
#include "workspace/designer_registration.h"

#include "kx/designer.h"

namespace KXDesign {

using Value = KXPlatform::RegistryFile::Value;

namespace {

QString Braced(const GUID& id) { return GuidToString(id); }
// The braced form has 38 characters; 36 of them from position 1 leave out the braces.
QString Bare(const GUID& id) { return Braced(id).mid(1, 36); }
// Lower case gives one key however the id is spelled: kxdes.DesignerProps.50 becomes
// ProgID/kxdes.designerprops.50.
QString ProgIdKey(const QString& progId) { return QStringLiteral("ProgID/") + progId.toLower(); }
QString ClassKey(const GUID& clsid) { return QStringLiteral("CLSID/") + Bare(clsid); }

} // namespace

std::vector<Value> ApplicationRegistryValues(const QString&)
{
    // The type library's identifier serves as the application's identifier too.
    const QString appId = Braced(LIBID_kxdesLib);
    return {
        {QStringLiteral("AppID/") + Bare(LIBID_kxdesLib) + QStringLiteral("/Default"), QStringLiteral("kxdes50")},
        {QStringLiteral("AppID/kxdes50.DLL/AppID"), appId},
    };
}

std::vector<Value> ClassRegistryValues(const QString& modulePath)
{
    const QString appId = Braced(LIBID_kxdesLib);
    const QString libId = Braced(LIBID_kxdesLib);
    const QString control = QString::fromUtf16(kKXDesignerProgId);
    const QString controlVi = QString::fromUtf16(kKXDesignerVersionIndependentProgId);
    const QString controlText = QStringLiteral("KorvexReport Designer 5.0");
    // These are literals, while the page's class entry uses constants, so a change to the page's
    // program ids must be made in both places.
    const QString page = QStringLiteral("kxdes.DesignerProps.50");
    const QString pageVi = QStringLiteral("kxdes.DesignerProps");
    const QString pageText = QStringLiteral("DesignerProps 5.0 Class");
    const QString controlKey = ClassKey(CLSID_KXDesigner);
    const QString pageKey = ClassKey(CLSID_DesignerProps);
    // Keys such as Insertable, Programmable and Control count by being present, hence their empty
    // values. CurVer leads from the version-independent id to the versioned one. MiscStatus/1 is
    // the status for the content aspect, written in decimal: 1 + 16 + 128 + 256 + 131072 = 131473.
    return {
        {ProgIdKey(control) + QStringLiteral("/Default"), controlText},
        {ProgIdKey(control) + QStringLiteral("/Insertable"), QString()},
        {ProgIdKey(controlVi) + QStringLiteral("/Default"), controlText},
        {ProgIdKey(controlVi) + QStringLiteral("/CurVer"), control},
        {controlKey + QStringLiteral("/Programmable"), QString()},
        {controlKey + QStringLiteral("/InprocServer32/ThreadingModel"), QStringLiteral("Apartment")},
        {controlKey + QStringLiteral("/AppID"), appId},
        {controlKey + QStringLiteral("/Control"), QString()},
        {controlKey + QStringLiteral("/ToolboxBitmap32"), modulePath + QStringLiteral(", 102")},
        {controlKey + QStringLiteral("/MiscStatus"), QStringLiteral("0")},
        {controlKey + QStringLiteral("/MiscStatus/1"), QString::number(kDesignerOleMisc)},
        {controlKey + QStringLiteral("/TypeLib"), libId},
        {controlKey + QStringLiteral("/Version"), QStringLiteral("5.0")},
        {controlKey + QStringLiteral("/Insertable"), QString()},
        {ProgIdKey(page) + QStringLiteral("/Default"), pageText},
        {ProgIdKey(pageVi) + QStringLiteral("/Default"), pageText},
        {ProgIdKey(pageVi) + QStringLiteral("/CurVer"), page},
        {pageKey + QStringLiteral("/InprocServer32/ThreadingModel"), QStringLiteral("Apartment")},
        {pageKey + QStringLiteral("/AppID"), appId},
        {pageKey + QStringLiteral("/TypeLib"), libId},
    };
}

std::vector<Value> TypeLibraryRegistryValues()
{
    return {{QStringLiteral("TypeLib/") + Bare(LIBID_kxdesLib) + QStringLiteral("/Description"),
             QStringLiteral("KorvexReport Designer5.0 Type Library)")}};
}

} // namespace KXDesign
