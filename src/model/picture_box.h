#pragma once
// CDSPictureBox: a control showing a picture of its own, one of the report's
// image list, a built-in image of the engine, or (when printed) a field's.
#include "model/control.h"
#include "model/object_link.h"

#include "kx/com/comptr.h"
#include "kx/com/picture.h"

struct HBITMAP__;
class QWidget;

namespace KXDesign {

// Alignment.
inline constexpr int32_t kPictureAlignmentTopLeft = 1;
inline constexpr int32_t kPictureAlignmentTopRight = 2;
inline constexpr int32_t kPictureAlignmentCenter = 3;
inline constexpr int32_t kPictureAlignmentBottomLeft = 4;
inline constexpr int32_t kPictureAlignmentBottomRight = 5;
// SizeMode.
inline constexpr int32_t kPictureSizeModeClip = 1;
inline constexpr int32_t kPictureSizeModeStretch = 2;
inline constexpr int32_t kPictureSizeModeZoom = 3;
inline constexpr int32_t kPictureSizeModeEnsureFullView = 4;

class CDSPictureBox;

// What the picture dialog gives the edit action. Installed by the module that
// owns the dialog; while editPicture is empty the edit action does nothing.
struct PictureBoxEditHooks {
    // Runs the picture dialog on *picture, parented to parent; true when it
    // ended with OK and a change, the new picture then in *picture.
    bool (*editPicture)(CDSPictureBox* box, QWidget* parent, ComPtr<IPicture>* picture) = nullptr;
    // Sets the picture with an undo record, the notification and the dirty mark.
    void (*setPictureWithUndo)(CDSPictureBox* box, IPicture* picture) = nullptr;
    // Gives the keyboard focus back to the layout view.
    void (*focusLayoutView)(CDSPictureBox* box) = nullptr;
};
void SetPictureBoxEditHooks(const PictureBoxEditHooks& hooks);
const PictureBoxEditHooks& GetPictureBoxEditHooks();

class CDSPictureBox : public CDSControl {
public:
    static constexpr ClassTypeCode StaticTypeId = TypeCode::PictureBox;

    explicit CDSPictureBox(CDSBandCell* cell);
    ~CDSPictureBox() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return StaticTypeId; }
    QString GetTypeDisplayName() const override;
    QString GetTypeNameEnglish() const override;
    QString GetTypeNameLocal() const override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;

    // CObjectAttachee
    void OnAttacherGone(CObjectAttacher* attacher) override;
    void AttachTo(CObjectAttacher* attacher, int32_t attacherKind) override;
    void ReattachAll() override;
    void DetachAll() override;

    // CDSControl
    void DrawContent(const RECT& content) override;
    // The picture dialog on the box's picture (through the installed hooks).
    void EditAction() override;

    // Properties. Setters store and repaint; the caller records undo first.
    int32_t Alignment() const { return m_alignment; }
    void SetAlignment(int32_t value);
    int32_t SizeMode() const { return m_sizeMode; }
    void SetSizeMode(int32_t value);
    bool Transparent() const { return m_transparent != 0; }
    void SetTransparent(bool on);
    // The value the engine's picture control carries; passed through unchanged.
    float ExtraValue() const { return m_extraValue; }
    int16_t ImageIndex() const { return m_imageIndex; }
    void SetImageIndex(int16_t value);
    // An added reference to the box's own picture; null when it has none.
    ComPtr<IPicture> GetPicture() const { return m_picture; }
    // Holds a reference to the picture (null removes it).
    void SetPicture(IPicture* picture);

    CDSObject* DataField() const { return m_dataField.Field(); }
    // The linked field's name, else the name held from the load.
    QString GetDataFieldName() const;
    // By name: empty clears; an unknown name throws 24014.
    void AttachDataField(const QString& name);

    // The picture the design view shows for ImageIndex 0 or above; null when none.
    IPicture* DesignPicture() const;

private:
    int32_t m_alignment = kPictureAlignmentCenter;
    int32_t m_sizeMode = kPictureSizeModeZoom;
    int16_t m_transparent = 0;
    float m_extraValue = 0.0f;
    int16_t m_imageIndex = 0;
    ComPtr<IPicture> m_picture;
    CDataFieldLink m_dataField;
    // A loaded name that names no field, kept so that the next save does not lose it.
    CComBSTR m_heldName;
};

} // namespace KXDesign
