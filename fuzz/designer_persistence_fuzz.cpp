// Feeds arbitrary bytes to the designer's persisted properties. With a first
// byte of 'B' the rest is a host's property bag, one "Name=value" line per
// property, each value a string for the control to convert; otherwise the
// bytes are the control's stream. A refused load changes no property; an
// accepted one saves and loads into a second designer with the same values.
#include "fuzz_support.h"
#include "platform/com/memory_stream.h"
#include "platform/com/property_bag.h"

#include "kx/designer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Loads the input into a new designer through its COM persistence interfaces and compares property
// snapshots taken around the load. CheckBag and CheckStream follow the same path: PersistedValues
// before loading, then either proof that a refusal left that snapshot intact, or a save into an
// empty container that another new designer loads. Both get their designers here, one for each
// load, so no property value carries over between loads or inputs.
ComPtr<IKXDesigner> CreateDesigner()
{
    ComPtr<IKXDesigner> designer;
    KXFuzz::Check(CoCreateInstance(CLSID_KXDesigner, nullptr, CLSCTX_ALL, IKXDesigner::kIID,
                                   designer.ReleaseAndGetVoidAddress()) == S_OK,
                  "the designer is created");
    return designer;
}

// Gives each property as its VARIANT type number, a colon and its text, so a changed type shows
// even when the text is the same: a VT_I4 of 5 gives "3:5", a VT_BSTR of 5 gives "8:5". Only
// properties whose ids are in the list are compared.
std::vector<QString> PersistedValues(IKXDesigner* d)
{
    std::vector<QString> values;
    for (DISPID id : {KXDesignerDispId::ShowExplorer, KXDesignerDispId::ShowInspector, KXDesignerDispId::OnlyLayout,
                      KXDesignerDispId::AsNativeUI, KXDesignerDispId::Options, KXDesignerDispId::Published,
                      KXDesignerDispId::WindowLayout, KXDesignerDispId::ShowToolbar, KXDesignerDispId::EnableQuickEdit,
                      KXDesignerDispId::ViewMode, KXDesignerDispId::ViewStyle}) {
        CComVariant value;
        d->Invoke(id, DISPATCH_PROPERTYGET, nullptr, &value);
        CComVariant text;
        VariantChangeType(&text, &value, 0, VT_BSTR);
        // A value that does not convert to text adds just its type and the colon.
        values.push_back(QString::number(value.vt) + u':' + (text.vt == VT_BSTR ? BstrToQString(text.bstrVal) : QString()));
    }
    return values;
}

void CheckBag(const QByteArray& bytes)
{
    ComPtr<KXPlatform::CPropertyBag> bag(new KXPlatform::CPropertyBag());
    for (const QByteArray& line : bytes.split('\n')) {
        const qsizetype eq = line.indexOf('=');
        // Skips a line without '=' (-1) and one with an empty name (0). The split is at the first
        // '=', so "A=B=C" stores "B=C" under A.
        if (eq <= 0)
            continue;
        const QString name = QString::fromUtf8(line.left(eq));
        CComVariant value(QString::fromUtf8(line.mid(eq + 1)));
        bag->Write(reinterpret_cast<LPCOLESTR>(name.utf16()), &value);
    }
    ComPtr<IKXDesigner> designer = CreateDesigner();
    const auto before = PersistedValues(designer.Get());
    ComPtr<IPersistPropertyBag> persist = designer.As<IPersistPropertyBag>();
    if (FAILED(persist->Load(bag.Get(), nullptr))) {
        KXFuzz::Check(PersistedValues(designer.Get()) == before, "a refused bag changes nothing");
        return;
    }
    ComPtr<KXPlatform::CPropertyBag> saved(new KXPlatform::CPropertyBag());
    // The last TRUE asks for all properties, even those still at their defaults.
    KXFuzz::Check(persist->Save(saved.Get(), TRUE, TRUE) == S_OK, "a loaded designer saves");
    ComPtr<IKXDesigner> other = CreateDesigner();
    KXFuzz::Check(other.As<IPersistPropertyBag>()->Load(saved.Get(), nullptr) == S_OK, "a saved bag loads");
    // The first designer's values are the reference, not the input text, as loading may convert
    // the strings.
    KXFuzz::Check(PersistedValues(other.Get()) == PersistedValues(designer.Get()), "a saved bag loads the same values");
}

void CheckStream(const QByteArray& bytes)
{
    ComPtr<IKXDesigner> designer = CreateDesigner();
    const auto before = PersistedValues(designer.Get());
    ComPtr<IPersistStreamInit> persist = designer.As<IPersistStreamInit>();
    ComPtr<KXPlatform::CMemoryStream> input(new KXPlatform::CMemoryStream(bytes));
    if (FAILED(persist->Load(input.Get()))) {
        KXFuzz::Check(PersistedValues(designer.Get()) == before, "a refused stream changes nothing");
        return;
    }
    ComPtr<KXPlatform::CMemoryStream> saved(new KXPlatform::CMemoryStream());
    KXFuzz::Check(persist->Save(saved.Get(), TRUE) == S_OK, "a loaded designer saves");
    ComPtr<IKXDesigner> other = CreateDesigner();
    // Reading needs a new stream over the saved bytes, as the position of the written one stands
    // at its end.
    ComPtr<KXPlatform::CMemoryStream> again(new KXPlatform::CMemoryStream(saved->Data()));
    KXFuzz::Check(other.As<IPersistStreamInit>()->Load(again.Get()) == S_OK, "a saved stream loads");
    KXFuzz::Check(PersistedValues(other.Get()) == PersistedValues(designer.Get()),
                  "a saved stream loads the same values");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KXFuzz::EnsureWidgetsApplication();
    KXFuzz::EnsureScriptedServices();
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The 'B' is cut off before the bag is read, while a stream keeps its first byte. Empty input
    // is tried as an empty stream.
    if (!bytes.isEmpty() && bytes[0] == 'B')
        CheckBag(bytes.mid(1));
    else
        CheckStream(bytes);
    return 0;
}
