#pragma once
// CDesignerPropsPage: the property page as the module serves it, a COM-style
// object over the DesignerProps dialog, which it makes when first needed.
#include "workspace/designer_props.h"

#include "kx/com/unknown.h"
#include "kx/designer.h"

#include <QPointer>

namespace KXDesign {

class CDesignerPropsPage final : public ComObjectImpl<IKXPropertyPage> {
public:
    CDesignerPropsPage();
    ~CDesignerPropsPage() override;

    HRESULT SetObjects(ULONG count, IUnknown** objects) override;
    HRESULT Activate(QWidget* parent) override;
    HRESULT Deactivate() override;
    HRESULT IsPageDirty() override;
    HRESULT Apply() override;

    DesignerProps* GetDialog() const { return m_dialog.data(); }

private:
    // The dialog, made from its template on first use; false when the template cannot be read.
    bool EnsureDialog();

    // Owned until a host's window it is shown in takes it with itself.
    QPointer<DesignerProps> m_dialog;
};

} // namespace KXDesign
