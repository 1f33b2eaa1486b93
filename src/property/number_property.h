#pragma once
// Number properties edited as decimal text: unparsable text becomes 0 and no
// error is raised.
#include "property/property_impl.h"

namespace KXDesign::KXProperty {

class CShortProperty : public CNumberPropertyBaseImpl<CShortProperty, int16_t> {
public:
    // The leading decimal digits; the low 16 bits are kept.
    static int16_t FromText(const QString& text) { return static_cast<int16_t>(ParseIntegerText(text)); }
    void GetValueText(QString& text, bool) override { text = QString::number(m_value); }
};

class CIntegerProperty : public CNumberPropertyBaseImpl<CIntegerProperty, int32_t> {
public:
    static int32_t FromText(const QString& text) { return ParseIntegerText(text); }
    void GetValueText(QString& text, bool) override { text = QString::number(m_value); }
};

class CFloatProperty : public CNumberPropertyBaseImpl<CFloatProperty, double> {
public:
    static double FromText(const QString& text) { return ParseFloatText(text); }
    // Two decimals, always with '.'.
    void GetValueText(QString& text, bool) override { text = QString::asprintf("%.2f", m_value); }
};

} // namespace KXDesign::KXProperty
