#pragma once
// CDSBarcode: a control that encodes its text as a linear barcode, drawn by
// the toolkit's encoder, which also keeps the barcode's properties.
#include "model/control.h"
#include "model/object_link.h"
#include "toolkit/barcode_base_impl.h"

#include "kx/com/comptr.h"

namespace KXDesign {

class CDSBarcode : public CDSControl, public KXReuse::CBarcodeBaseImpl {
public:
    static constexpr ClassTypeCode StaticTypeId = TypeCode::Barcode;

    explicit CDSBarcode(CDSBandCell* cell);
    ~CDSBarcode() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return StaticTypeId; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    bool HasFont() const override { return true; }
    IFont* GetFont() const override;
    void SetFont(IFont* font) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CObjectAttachee
    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    // CDSControl
    using CDSControl::Draw;
    void DrawContent(const RECT& content) override;

    // Properties. Setters store and repaint; the caller records undo first.
    int32_t BarcodeType() const { return m_symbology; }
    void SetBarcodeType(int32_t value);
    int32_t Direction() const { return m_direction; }
    void SetDirection(int32_t value);
    int32_t Alignment() const { return m_alignment; }
    void SetAlignment(int32_t value);
    int32_t CaptionPosition() const { return m_captionPosition; }
    void SetCaptionPosition(int32_t value);
    double BarWidth() const { return m_barWidth; }
    void SetBarWidth(double value);
    double BarRatio() const { return m_ratio; }
    void SetBarRatio(double value);
    bool CheckSum() const { return m_checkSum != 0; }
    void SetCheckSum(bool on);
    QString GetText() const;
    void SetText(const QString& text);
    // The own font; null when the container's applies.
    IFont* OwnFont() const { return m_font.Get(); }

    CDSObject* DataField() const { return m_dataField.Field(); }
    // The linked field's name, else the name held from the load.
    QString GetDataFieldName() const;
    // By name: empty clears; an unknown name throws 24014.
    void AttachDataField(const QString& name);

    // The module width the encoder gets, in eighths of a pixel; 0 fits.
    int32_t ModuleWidth() const;

private:
    ComPtr<IFont> m_font;
    CDataFieldLink m_dataField;
    // A loaded name that names no field, kept so that the next save does not lose it.
    CComBSTR m_heldName;
};

} // namespace KXDesign
