#pragma once
// Reading an engine object's values with a fallback, its named children and
// collections, for the design objects that load themselves from the engine.
#include "kx/com/bstr.h"
#include "kx/com/comptr.h"
#include "kx/engine/engine_interfaces.h"

#include <QString>

#include <cstdint>

namespace KXDesign {

class CDSObject;
class CDSReport;

// Each value keeps the fallback when the engine has none of that name.
inline LONG ReadLong(KXEngine::IEngineObject* engine, const OLECHAR* name, LONG fallback)
{
    LONG value = fallback;
    engine->GetLong(name, &value);
    return value;
}

inline int16_t ReadBool(KXEngine::IEngineObject* engine, const OLECHAR* name, int16_t fallback)
{
    VARIANT_BOOL value = fallback ? VARIANT_TRUE : VARIANT_FALSE;
    engine->GetBool(name, &value);
    return value != VARIANT_FALSE ? 1 : 0;
}

inline double ReadDouble(KXEngine::IEngineObject* engine, const OLECHAR* name, double fallback)
{
    double value = fallback;
    engine->GetDouble(name, &value);
    return value;
}

inline OLE_COLOR ReadColor(KXEngine::IEngineObject* engine, const OLECHAR* name, OLE_COLOR fallback)
{
    OLE_COLOR value = fallback;
    engine->GetColor(name, &value);
    return value;
}

// Empty when the engine has no text of that name.
inline QString ReadText(KXEngine::IEngineObject* engine, const OLECHAR* name)
{
    CComBSTR text;
    if (FAILED(engine->GetText(name, &text.m_str)))
        return {};
    return text.ToQString();
}

// Null when the engine object has no child or collection of that name.
inline ComPtr<KXEngine::IEngineObject> ChildOf(KXEngine::IEngineObject* engine, const OLECHAR* name)
{
    ComPtr<KXEngine::IEngineObject> child;
    if (FAILED(engine->GetChild(name, child.GetAddressOf())))
        child.Reset();
    return child;
}

inline ComPtr<KXEngine::IEngineCollection> CollectionOf(KXEngine::IEngineObject* engine, const OLECHAR* name)
{
    ComPtr<KXEngine::IEngineCollection> items;
    if (FAILED(engine->GetCollection(name, items.GetAddressOf())))
        items.Reset();
    return items;
}

// The report at the root of the owner chain, before or after the design is attached.
CDSReport* RootReportOf(CDSObject* object);

} // namespace KXDesign
