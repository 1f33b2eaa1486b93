#pragma once
// DesignerProps: the designer's property page. Its check boxes show the
// persisted options of the first designer object the host passes and apply
// them to every one of them.
#include "platform/win/template_dialog.h"

#include "kx/com/comptr.h"
#include "kx/designer.h"

#include <memory>
#include <vector>

namespace KXDesign {

inline constexpr int kDesignerPropsTemplateId = 135;

// What a check box of the page stands for.
struct DesignerPropsBox {
    enum Target { NativeUI, FormUI, OnlyLayout, RightLayout, Option, OptionShownOnly, Published };
    int id;
    UINT stringId;
    Target target;
    ULONG bit;
};
const std::vector<DesignerPropsBox>& DesignerPropsBoxes();

class DesignerProps final : public KXPlatform::CTemplateDialog {
public:
    // Null when the page's dialog template cannot be read (*error says why).
    static std::unique_ptr<DesignerProps> Create(QWidget* parent = nullptr, QString* error = nullptr);
    ~DesignerProps() override;

    // The objects the page applies to; each is asked for IKXDesigner when used.
    HRESULT SetObjects(ULONG count, IUnknown** objects);
    ULONG GetObjectCount() const { return ULONG(m_objects.size()); }
    // Labels the boxes, sets them from the first object and shows the page in parent.
    HRESULT Activate(QWidget* parent);
    void Deactivate();
    // S_OK when a box changed since the last initialisation or apply, else S_FALSE.
    HRESULT IsPageDirty() const { return m_dirty ? S_OK : S_FALSE; }
    // Writes the boxes into every object; the first failure is returned.
    HRESULT Apply();

protected:
    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;

private:
    explicit DesignerProps(const KXPlatform::DialogTemplate& tmpl, QWidget* parent);
    void LoadFromFirstObject();
    bool IsTicked(int id) const;

    std::vector<ComPtr<IUnknown>> m_objects;
    bool m_dirty = false;
};

} // namespace KXDesign
