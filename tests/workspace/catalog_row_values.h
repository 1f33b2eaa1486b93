#pragma once
// Setting a catalog row the way the inspector commits it: the typed held
// value from a number or a text, then the property's Commit on the objects.
#include "property/bitset_property.h"
#include "property/boolean_property.h"
#include "property/color_property.h"
#include "property/enum_property.h"
#include "property/font_property.h"
#include "property/number_property.h"
#include "property/string_property.h"
#include "toolkit/kx_exception.h"
#include "editing/undo_manager.h"
#include "model/kept_object.h"
#include "model/report.h"
#include "property/property_catalog.h"
#include "property/property_inspector.h"
#include "tests/support/designer_window.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/engine/engine.h"

#include <QWidget>

#include <memory>

#include <gtest/gtest.h>

namespace KXTest {

using namespace KXDesign;
using namespace KXDesign::KXProperty;

// A designer made from its ProgID and activated on a report.
struct Design {
    ComPtr<IKXDesigner> designer;
    ComPtr<KXEngine::IEngineReport> engine;
    std::unique_ptr<QWidget> host = std::make_unique<QWidget>();
    CKXDesigner* impl = nullptr;

    void Open(KXEngine::IEngineReport* report)
    {
        designer = KXTest::CreateDesignerByProgId();
        engine = report;
        ASSERT_NE(KXTest::ActivateDesigner(designer.Get(), engine.Get(), *host), nullptr);
        impl = static_cast<CKXDesigner*>(designer.Get());
    }
    // Opens a new report without sections.
    void OpenBlank()
    {
        ComPtr<KXEngine::IEngineReport> blank;
        KXEngine::CreateEngineReport(blank.GetAddressOf());
        Open(blank.Get());
    }
    ~Design()
    {
        if (designer)
            designer.As<IKXControl>()->Deactivate();
    }
    CDSReport* Report() const { return impl->GetReport(); }
    CPropertyCatalog* Catalog() const { return impl->GetInspector()->GetCatalog(); }
    KXUndoRedo::CUndoManager* Undo() const { return impl->GetController()->GetUndoManager(); }
    CPropertyEntry* Entry(ClassTypeCode key, const char16_t* name) const
    {
        for (CPropertyEntry& entry : Catalog()->Entries())
            if (entry.classKey == key && QString::fromUtf16(entry.property->GetEnglishName()) == QString::fromUtf16(name))
                return &entry;
        return nullptr;
    }
    QByteArray Snapshot() const
    {
        ComPtr<KXEngine::IEngineReport> saved;
        KXEngine::CreateEngineReport(saved.GetAddressOf());
        Report()->Save(saved.Get(), true);
        return CaptureEngineObject(saved.Get());
    }
};

// A row tried on one of a test's design objects: the number to set or, for a
// text row, the text.
template <class Target>
struct RowCase {
    Target target;
    ClassTypeCode key;
    const char16_t* name;
    double value;
    const char16_t* text = nullptr;
};

// Puts the number, or for a text row the text, into the held value.
inline void Hold(CPropertyBase* property, double value, const char16_t* text = nullptr)
{
    if (auto* p = dynamic_cast<CStringProperty*>(property)) {
        p->Value() = CComBSTR(text);
        return;
    }
    if (auto* p = dynamic_cast<CCommandStringProperty*>(property)) {
        p->Value() = CComBSTR(text);
        return;
    }
    if (auto* p = dynamic_cast<CListStringProperty*>(property)) {
        p->Value() = CComBSTR(text);
        return;
    }
    if (auto* p = dynamic_cast<CMultiObjRelProperty*>(property)) {
        p->Value() = CComBSTR(text);
        return;
    }
    if (auto* p = dynamic_cast<CBitsetProperty*>(property)) {
        // As a typed whole value: every flag row takes its part.
        p->Value() = int32_t(value);
        p->RefreshChildren();
        for (GroupChildEntry& child : *p->GetChildren())
            child.changed = 1;
    } else if (auto* p = dynamic_cast<CBooleanProperty*>(property))
        p->Value() = int16_t(value);
    else if (auto* p = dynamic_cast<CColorProperty*>(property))
        p->Value() = OLE_COLOR(value);
    else if (auto* p = dynamic_cast<CEnumProperty*>(property))
        p->Value() = int32_t(value);
    else if (auto* p = dynamic_cast<CShortProperty*>(property))
        p->Value() = int16_t(value);
    else if (auto* p = dynamic_cast<CIntegerProperty*>(property))
        p->Value() = int32_t(value);
    else if (auto* p = dynamic_cast<CFloatProperty*>(property))
        p->Value() = value;
    else if (auto* p = dynamic_cast<CFontProperty*>(property)) {
        p->Value() = KXPlatform::LOGFONTW{};
        const QString face = QStringLiteral("Courier New");
        for (int i = 0; i < face.size(); ++i)
            p->Value().lfFaceName[i] = face[i].unicode();
        p->Value().lfHeight = -LONG(value);
        p->Value().lfWeight = 700;
    } else
        ADD_FAILURE() << "no number for this property";
}

// Commits the value as the inspector does; the refusal's message, if any.
inline QString Commit(CPropertyBase* property, CDSObject* object, double value, const char16_t* text = nullptr)
{
    property->LoadFromObjects({object});
    Hold(property, value, text);
    property->SetModifiedFlag(true);
    try {
        property->Commit({object});
    } catch (const KXReuse::CKXException& error) {
        return error.GetMessage();
    }
    return {};
}

} // namespace KXTest
