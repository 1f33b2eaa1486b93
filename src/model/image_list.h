#pragma once
// CDSImageList: the report's list of pictures, edited as a whole.
#include "model/object.h"

#include "kx/com/comptr.h"
#include "kx/com/picture.h"

#include <vector>

namespace KXDesign {

class CDSImageList : public CDSObject {
public:
    // owner: the report.
    CDSImageList(CDSObject* owner, IDesignHost* designer);
    ~CDSImageList() override;

    // CDSObject
    ClassTypeCode GetTypeId() const override { return TypeCode::ImageList; }
    KXEngine::IEngineObject* CreateEngineObject() override;
    void GetObjectPath(ObjectPath& path) const override { path = MakePath(PathKind::ImageList); }
    int GetTreeImageIndex() const override { return kImageOther; }
    QString GetTypeDisplayName() const override { return QString(); }
    QString GetTypeNameEnglish() const override { return QString(); }
    QString GetTypeNameLocal() const override { return QString(); }
    CDSObject* GetDeleteTarget() override { return this; }
    void Select(bool addToSelection) override;
    void LoadFromEngine(KXEngine::IEngineObject* engine, bool full) override;
    void SaveToEngine(KXEngine::IEngineObject* engine, bool full) override;
    void Delete() override {}

    int Count() const { return int(m_pictures.size()); }
    // Not add-referenced; null for a bad index.
    IPicture* PictureAt(int index) const;
    const std::vector<ComPtr<IPicture>>& Pictures() const { return m_pictures; }
    // The whole list at once (the image list dialog's copy back).
    void SetPictures(std::vector<ComPtr<IPicture>> pictures) { m_pictures = std::move(pictures); }
    void Append(IPicture* picture);
    void Clear() { m_pictures.clear(); }

private:
    std::vector<ComPtr<IPicture>> m_pictures;
};

} // namespace KXDesign
