#pragma once
// CImageListLoadDlg: the report's image list, its pictures numbered,
// previewed with their size, added, removed and reordered.
#include "platform/win/template_dialog.h"

#include "kx/com/comptr.h"
#include "kx/com/picture.h"

#include <vector>

namespace KXDesign {

class CDSReport;

inline constexpr int kImageListLoadDlgId = 389;

class CImageListLoadDlg final : public KXPlatform::CTemplateDialog {
public:
    explicit CImageListLoadDlg(QWidget* parent = nullptr);

    void SetPictures(std::vector<ComPtr<IPicture>> pictures) { m_pictures = std::move(pictures); }
    const std::vector<ComPtr<IPicture>>& GetPictures() const { return m_pictures; }
    bool IsModified() const { return m_modified != 0; }

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int AddItem();
    void UpdateSizeText();
    void Add();
    void Remove();
    void Move(int step);

    int32_t m_modified = 0;
    std::vector<ComPtr<IPicture>> m_pictures;
    QWidget* m_list = nullptr;
};

// The report's image list in the dialog; on OK after a change the list is
// replaced with one undo record and the designer marked dirty. True then.
bool EditImageList(CDSReport* report);

} // namespace KXDesign
