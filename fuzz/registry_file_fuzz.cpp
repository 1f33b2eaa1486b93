// Feeds arbitrary bytes as the registry file of module registration. A
// ProgID found leads to a class that is found with it; a class written into
// the file, whatever it held, reads back as written and by its ProgIDs. No
// module named by the file is ever loaded here.
#include "fuzz_support.h"
#include "platform/com/class_registry.h"
#include "kx/com/guid.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const QString& RegistryPath()
{
    static QTemporaryDir dir;
    static const QString path = dir.filePath(QStringLiteral("registry.ini"));
    qputenv("KX_REGISTRY_FILE", path.toLocal8Bit());
    return path;
}

bool Same(const KXPlatform::ClassRegistration& a, const KXPlatform::ClassRegistration& b)
{
    return IsEqualGUID(a.clsid, b.clsid) && a.progId == b.progId &&
           a.versionIndependentProgId == b.versionIndependentProgId && a.modulePath == b.modulePath &&
           a.description == b.description;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using KXPlatform::RegistryFile;
    KXFuzz::EnsureApplication();
    const QString& path = RegistryPath();
    {
        QFile file(path);
        KXFuzz::Check(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "the registry file opens");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }

    // Every ProgID-looking key of the file, and the designer's own.
    QStringList progIds = {QStringLiteral("kxpro.KXDesigner.50"), QStringLiteral("kxpro.KXDesigner")};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    static const QRegularExpression key(QStringLiteral("ProgID/([^/\\]\\r\\n]+)"));
    for (auto it = key.globalMatch(text); it.hasNext() && progIds.size() < 16;)
        progIds.append(it.next().captured(1));
    for (const QString& progId : progIds) {
        if (const auto found = RegistryFile::FindProgId(progId)) {
            const auto again = RegistryFile::FindClass(found->clsid);
            KXFuzz::Check(again && Same(*again, *found), "a ProgID leads to a class found by its CLSID");
        }
    }

    KXPlatform::ClassRegistration entry;
    entry.clsid = GUID{0x1234abcd, 0x5678, 0x9abc, {1, 2, 3, 4, 5, 6, 7, 8}};
    entry.progId = QStringLiteral("kxfuzz.Written.1");
    entry.versionIndependentProgId = QStringLiteral("kxfuzz.Written");
    entry.modulePath = QStringLiteral("/nonexistent/written.so");
    entry.description = QStringLiteral("written by the fuzzer");
    if (RegistryFile::WriteClass(entry)) {
        const auto found = RegistryFile::FindClass(entry.clsid);
        KXFuzz::Check(found && Same(*found, entry), "a written class reads back");
        for (const QString& progId : {entry.progId, entry.versionIndependentProgId}) {
            const auto byProgId = RegistryFile::FindProgId(progId);
            KXFuzz::Check(byProgId && Same(*byProgId, entry), "a written class is found by its ProgIDs");
        }
    }
    return 0;
}
