#pragma once
// CDSKeptControl: the control of an engine type whose own class is not in the
// model. It models the common control properties and keeps the values of its
// kind's own engine properties, fonts and value lists as it loaded them, so
// that load and save lose nothing.
#include "model/control.h"

#include "kx/com/comptr.h"
#include "kx/com/variant.h"

#include <string>
#include <utility>
#include <vector>

namespace KXDesign {

class CDSKeptControl : public CDSControl {
public:
    CDSKeptControl(CDSBandCell* cell, int16_t controlKind);
    ~CDSKeptControl() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override;
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CDSControl
    bool IsShapeOrLine() const override;
    bool IsTextBox() const override;

    // A kept value of the kind; VT_EMPTY when none is kept.
    CComVariant GetKeptValue(const QString& key) const;
    // Sets a value of the kind that the next save writes (the link of an
    // explorer drop); false when the kind has no such property.
    bool SetKeptValue(const QString& key, const CComVariant& value);

    // The engine property names of the kind beside the common ones.
    static std::vector<const char16_t*> KindPropertyNames(int16_t controlKind);

private:
    struct KeptList {
        const char16_t* collection;
        const char16_t* property;
        std::vector<CComVariant> values;
    };

    std::vector<std::pair<std::u16string, CComVariant>> m_values;
    std::vector<std::pair<std::u16string, ComPtr<IFont>>> m_fonts;
    std::vector<KeptList> m_lists;
};

} // namespace KXDesign
