/*
 * Stores copies of variants under lower-cased names, so Write and Read find the same entry in any
 * spelling; a repeated Write replaces the value.
 */
#include "property_bag.h"

namespace KXPlatform {

HRESULT CPropertyBag::Read(LPCOLESTR name, VARIANT* value, IErrorLog*)
{
    if (!name || !value)
        return E_POINTER;
    auto it = m_values.find(QString::fromUtf16(name).toLower());
    if (it == m_values.end())
        return E_INVALIDARG;
    // A typed request converts the stored value, as the platform's bags do.
    if (value->vt != VT_EMPTY && value->vt != it->second.vt) {
        // Saved first, because VariantClear resets vt to VT_EMPTY. The caller must pass an
        // initialised variant.
        const VARTYPE wanted = value->vt;
        VariantClear(value);
        return VariantChangeType(value, &it->second, 0, wanted);
    }
    VariantClear(value);
    return VariantCopy(value, &it->second);
}

HRESULT CPropertyBag::Write(LPCOLESTR name, VARIANT* value)
{
    if (!name || !value)
        return E_POINTER;
    m_values[QString::fromUtf16(name).toLower()] = CComVariant(*value);
    return S_OK;
}

} // namespace KXPlatform
