// The module's start-up runs when the application object is made; this
// program makes its own, one after the other, so that a start-up can fail.
#include "platform/com/class_registry.h"
#include "platform/richedit/rich_edit_library.h"
#include "tests/support/test_environment.h"
#include "toolkit/module_state.h"

#include "kx/designer.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A Rich Edit library that cannot be loaded, counting the attempts.
class CMissingRichEditLibrary final : public KXPlatform::IRichEditLibraryService {
public:
    explicit CMissingRichEditLibrary(int* loads) : m_loads(loads) {}
    KXPlatform::RichEditLibrary* Load() override
    {
        ++*m_loads;
        return nullptr;
    }

private:
    int* m_loads;
};

HRESULT CreateByProgId(const OLECHAR* progId, ComPtr<IUnknown>& object)
{
    CLSID clsid{};
    const HRESULT found = CLSIDFromProgID(progId, &clsid);
    if (FAILED(found))
        return found;
    return CoCreateInstance(clsid, nullptr, CLSCTX_ALL, IID_IUnknown, object.ReleaseAndGetVoidAddress());
}

constexpr HRESULT kInitFailed = HRESULT_FROM_WIN32(ERROR_DLL_INIT_FAILED);

TEST(ModuleStartupTest, AFailedStartUpLeavesTheClassesUnavailableUntilAStartSucceeds)
{
    int argc = 1;
    char name[] = "test_startup";
    char* argv[] = {name, nullptr};
    KXReuse::CModuleState& state = KXReuse::CModuleState::Instance();
    ASSERT_FALSE(state.IsLoaded());

    int loads = 0;
    KXPlatform::SetRichEditLibraryService(std::make_unique<CMissingRichEditLibrary>(&loads));
    {
        QApplication app(argc, argv);
        EXPECT_EQ(loads, 1);
        // Nothing of the start-up is kept.
        EXPECT_FALSE(state.IsLoaded());
        EXPECT_EQ(state.RichEditLibrary(), nullptr);
        EXPECT_EQ(state.MeasuringDC(), nullptr);
        EXPECT_EQ(state.UIFont(), nullptr);
        // Every entry point answers as a library that refused to load.
        for (const OLECHAR* progId : {kKXDesignerProgId, kDesignerPropsProgId}) {
            ComPtr<IUnknown> object;
            EXPECT_EQ(CreateByProgId(progId, object), kInitFailed);
            EXPECT_FALSE(object);
        }
        for (const CLSID& clsid : {CLSID_KXDesigner, CLSID_DesignerProps}) {
            void* factory = reinterpret_cast<void*>(1);
            EXPECT_EQ(DllGetClassObject(clsid, IClassFactory::kIID, &factory), kInitFailed);
            EXPECT_EQ(factory, nullptr);
        }
        EXPECT_EQ(DllRegisterServer(), kInitFailed);
        EXPECT_FALSE(KXPlatform::RegistryFile::FindClass(CLSID_KXDesigner).has_value());
        EXPECT_EQ(DllUnregisterServer(), kInitFailed);
        EXPECT_EQ(DllCanUnloadNow(), S_OK);
    }

    // The next application loads the module with the library present.
    KXPlatform::SetRichEditLibraryService(nullptr);
    {
        QApplication app(argc, argv);
        EXPECT_EQ(loads, 1);
        EXPECT_TRUE(state.IsLoaded());
        EXPECT_NE(state.RichEditLibrary(), nullptr);
        EXPECT_NE(state.MeasuringDC(), nullptr);
        ComPtr<IUnknown> designer;
        ASSERT_EQ(CreateByProgId(kKXDesignerProgId, designer), S_OK);
        ComPtr<IKXDesigner> control;
        EXPECT_EQ(designer->QueryInterface(IKXDesigner::kIID, control.ReleaseAndGetVoidAddress()), S_OK);
        EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
        control.Reset();
        designer.Reset();
        EXPECT_EQ(DllCanUnloadNow(), S_OK);
    }
    // The application's end unloads the module's state.
    EXPECT_FALSE(state.IsLoaded());
}

} // namespace

int main(int argc, char** argv)
{
    KXTest::PrepareEnvironment();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
