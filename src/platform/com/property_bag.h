#pragma once
// A property bag over named values, with a text form for saving.
#include "kx/com/property_bag.h"

#include <QString>

#include <map>

namespace KXPlatform {

class CPropertyBag final : public ComObjectImpl<IPropertyBag> {
public:
    HRESULT Read(LPCOLESTR name, VARIANT* value, IErrorLog* log) override;
    HRESULT Write(LPCOLESTR name, VARIANT* value) override;

    bool Contains(const QString& name) const { return m_values.count(name.toLower()) != 0; }
    size_t Count() const { return m_values.size(); }
    const std::map<QString, CComVariant>& Values() const { return m_values; }

private:
    // Property names are matched without regard to case, as the platform's bags do.
    std::map<QString, CComVariant> m_values;
};

} // namespace KXPlatform
