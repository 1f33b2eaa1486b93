#pragma once
// CPictureLoadDlg: one picture previewed, loaded from a file or cleared.
#include "platform/win/template_dialog.h"

#include "kx/com/comptr.h"
#include "kx/com/picture.h"

namespace KXDesign {

inline constexpr int kPictureLoadDlgId = 101;

class CPictureLoadDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CPictureLoadDlg(QWidget* parent = nullptr);

    void SetPicture(IPicture* picture) { m_picture = picture; }
    // After OK: the result, null when the picture was cleared.
    IPicture* GetPicture() const { return m_picture.Get(); }
    bool IsModified() const { return m_modified != 0; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Load();
    void Clear();

    int32_t m_modified = 0;
    ComPtr<IPicture> m_picture;
};

// Runs the dialog on *picture; true when OK was pressed after a change, the
// result (null when cleared) then in *picture.
bool EditPicture(QWidget* parent, ComPtr<IPicture>* picture);

// The preview of the picture and image list dialogs: a sunken edge around
// the window rectangle of the hidden marker item, the picture centred in it,
// shrunk to fit.
void PaintPicturePreview(KXPlatform::CTemplateDialog& dialog, int markerId, IPicture* picture, int backStyle);

} // namespace KXDesign
