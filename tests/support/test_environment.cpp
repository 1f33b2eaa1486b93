#include "test_environment.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace KXTest {

namespace {
std::unique_ptr<QTemporaryDir>& Scratch()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}
} // namespace

void PrepareEnvironment()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    Scratch() = std::make_unique<QTemporaryDir>();
    const QString root = Scratch()->path();
    QDir().mkpath(root + QStringLiteral("/config"));
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("/config")).toLocal8Bit());
    qputenv("KX_REGISTRY_FILE", (root + QStringLiteral("/config/registry.ini")).toLocal8Bit());
}

void InstallScriptableServices() {}

void RemoveScriptableServices() {}

QString TempDir()
{
    static int counter = 0;
    const QString path = Scratch()->path() + QStringLiteral("/t%1").arg(++counter);
    QDir().mkpath(path);
    return path;
}

QString DataDir()
{
    const QByteArray env = qgetenv("KX_TEST_DATA");
    return env.isEmpty() ? QStringLiteral("tests/data") : QString::fromLocal8Bit(env);
}

} // namespace KXTest
