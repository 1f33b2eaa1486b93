// Test main shared by every suite: an offscreen QApplication at 96 dpi with
// the platform services in their scriptable form.
#include "test_environment.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    KXTest::PrepareEnvironment();
    QApplication app(argc, argv);
    KXTest::InstallScriptableServices();
    ::testing::InitGoogleTest(&argc, argv);
    const int rc = RUN_ALL_TESTS();
    KXTest::RemoveScriptableServices();
    return rc;
}
