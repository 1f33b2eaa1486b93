#pragma once
// Building a test's report through the engine's own objects: controls placed
// in report units, and the report written to a file and read back.
#include "kx/com/bstr.h"
#include "kx/com/comptr.h"
#include "kx/engine/engine.h"

#include <QString>

#include <gtest/gtest.h>

namespace KXTest {

// Adds a control of the type to the section, named and placed in report units.
inline ComPtr<KXEngine::IEngineObject> AddEngineControl(KXEngine::IEngineObject* section, LONG type,
                                                        const char16_t* name, double left, double top, double width,
                                                        double height)
{
    ComPtr<KXEngine::IEngineCollection> controls;
    EXPECT_EQ(section->GetCollection(u"Controls", controls.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> control;
    EXPECT_EQ(controls->AddControl(type, control.GetAddressOf()), S_OK);
    control->PutText(u"Name", name);
    control->PutDouble(u"Left", left);
    control->PutDouble(u"Top", top);
    control->PutDouble(u"Width", width);
    control->PutDouble(u"Height", height);
    return control;
}

// Saves writer into the file and returns a new report loaded from it.
inline ComPtr<KXEngine::IEngineReport> SaveAndReload(KXEngine::IEngineReport* writer, const QString& path)
{
    CComBSTR file(path);
    VARIANT_BOOL saved = VARIANT_FALSE;
    EXPECT_EQ(writer->SaveToFile(file, &saved), S_OK);
    EXPECT_EQ(saved, VARIANT_TRUE);
    ComPtr<KXEngine::IEngineReport> reader;
    EXPECT_EQ(KXEngine::CreateEngineReport(reader.GetAddressOf()), S_OK);
    VARIANT_BOOL loaded = VARIANT_FALSE;
    EXPECT_EQ(reader->LoadFromFile(file, &loaded), S_OK);
    EXPECT_EQ(loaded, VARIANT_TRUE);
    return reader;
}

} // namespace KXTest
