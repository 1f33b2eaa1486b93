/*
 * Runs the check-box page that edits a designer's persisted settings. One table ties each dialog
 * item to its label and to the setting behind it, and creating, labelling, loading and applying
 * all walk that table. Create tests the template against it before a page exists. The objects must
 * be set before the page is activated, because activation fills the boxes from the first of them.
 * From then on the ticks live in the dialog items alone, until Apply reads them back and writes
 * them to each object.
 */
#include "workspace/designer_props.h"

#include "toolkit/resource_strings.h"

#include "kx/designer_enums.h"

namespace KXDesign {

using namespace KXPlatform;

const std::vector<DesignerPropsBox>& DesignerPropsBoxes()
{
    using B = DesignerPropsBox;
    // A row holds the item id, the label's string id, the target and the bit, which is 0 where the
    // target is a property of its own and not a flag. Items 1024 and 1025 both show
    // kxdoShowToolbar, but Apply takes it from 1024 alone. Apply also reads 1004, 1018, 1003 and
    // 1023 by number, so a change to those ids must be made there too.
    static const std::vector<DesignerPropsBox> boxes = {
        {1004, 28161, B::NativeUI, 0},
        {1018, 28162, B::FormUI, 0},
        {1024, 28163, B::Option, kxdoShowToolbar},
        {1025, 28164, B::OptionShownOnly, kxdoShowToolbar},
        {1001, 28165, B::Option, kxdoShowInspector},
        {1002, 28166, B::Option, kxdoShowExplorer},
        {1008, 28167, B::Option, kxdoShowRuler},
        {1013, 28168, B::Option, kxdoShowSectionLine},
        {1010, 28169, B::Option, kxdoShowMarginLine},
        {1014, 28170, B::Option, kxdoShowDetailGridToolbar},
        {1015, 28171, B::Option, kxdoShowDetailGridColumnRuler},
        {1011, 28172, B::Option, kxdoCanResizeSection},
        {1012, 28173, B::Option, kxdoCanChangeMargin},
        {1017, 28174, B::Option, kxdoCanDeleteObject},
        {1016, 28175, B::Option, kxdoCanModifyDBSettings},
        {1003, 28176, B::OnlyLayout, 0},
        {1023, 28177, B::RightLayout, 0},
        {1005, 28178, B::Option, kxdoCanPopupMenu},
        {1020, 28179, B::Published, kxpcDesign},
        {1006, 28180, B::Published, kxpcAppearance},
        {1007, 28181, B::Published, kxpcLayout},
        {1009, 28182, B::Published, kxpcData},
        {1021, 28183, B::Published, kxpcAction},
        {1022, 28184, B::Published, kxpcEvent},
        {1019, 28185, B::Published, kxpcMisc},
    };
    return boxes;
}

namespace {

// Gives an empty pointer both for a null object and for one that does not answer to IKXDesigner,
// so callers test the pointer and not a result code.
ComPtr<IKXDesigner> DesignerOf(IUnknown* object)
{
    ComPtr<IKXDesigner> designer;
    if (object)
        object->QueryInterface(IKXDesigner::kIID, designer.ReleaseAndGetVoidAddress());
    return designer;
}

// VARIANT_TRUE is -1 and not 1, so a plain bool must not be passed where a VARIANT_BOOL is
// expected.
VARIANT_BOOL ToVariantBool(bool value) { return value ? VARIANT_TRUE : VARIANT_FALSE; }

} // namespace

std::unique_ptr<DesignerProps> DesignerProps::Create(QWidget* parent, QString* error)
{
    DialogTemplate tmpl;
    QString reason;
    if (!LoadDialogTemplate(kDesignerPropsTemplateId, &tmpl, &reason)) {
        if (error)
            *error = reason;
        return nullptr;
    }
    // A template that lacks one of the table's items is refused here, so the later loops can
    // address each item without testing for it.
    for (const DesignerPropsBox& box : DesignerPropsBoxes())
        if (tmpl.Item(box.id) == nullptr) {
            if (error)
                *error = QStringLiteral("dialog %1 has no item %2").arg(kDesignerPropsTemplateId).arg(box.id);
            return nullptr;
        }
    // The constructor is private, which std::make_unique could not reach.
    return std::unique_ptr<DesignerProps>(new DesignerProps(tmpl, parent));
}

DesignerProps::DesignerProps(const DialogTemplate& tmpl, QWidget* parent) : CTemplateDialog(tmpl, parent) {}

DesignerProps::~DesignerProps() = default;

HRESULT DesignerProps::SetObjects(ULONG count, IUnknown** objects)
{
    // Tested before the list is cleared, so a refused call keeps the earlier objects. A count of 0
    // with a null array is valid and empties the list.
    if (count > 0 && objects == nullptr)
        return E_POINTER;
    m_objects.clear();
    for (ULONG i = 0; i < count; ++i)
        m_objects.emplace_back(objects[i]);
    return S_OK;
}

HRESULT DesignerProps::Activate(QWidget* parent)
{
    if (parent) {
        // Qt::Widget makes the page a child inside the host's window instead of a window of its
        // own. setParent also hides the widget, so show() has to come after it.
        setParent(parent, Qt::Widget);
        move(0, 0);
    }
    // Runs at each activation, so ticks that were not applied give way to the first object's
    // values.
    OnInitDialog();
    show();
    return S_OK;
}

void DesignerProps::Deactivate() { hide(); }

bool DesignerProps::OnInitDialog()
{
    for (const DesignerPropsBox& box : DesignerPropsBoxes())
        SetDlgItemText(box.id, KXReuse::GetResString(box.stringId));
    LoadFromFirstObject();
    // Cleared after the load, so that filling the boxes does not count as a change by the user.
    m_dirty = false;
    return true;
}

void DesignerProps::LoadFromFirstObject()
{
    // Clearing first means that a page without objects, or whose first object is no designer,
    // shows no ticks left over from an earlier one.
    for (const DesignerPropsBox& box : DesignerPropsBoxes())
        CheckDlgButton(box.id, BST_UNCHECKED);
    if (m_objects.empty())
        return;
    const ComPtr<IKXDesigner> designer = DesignerOf(m_objects.front().Get());
    if (!designer)
        return;
    VARIANT_BOOL nativeUI = VARIANT_FALSE, formUI = VARIANT_FALSE, onlyLayout = VARIANT_FALSE;
    ULONG options = 0, published = 0;
    LONG layout = kxdwlLayoutAtLeft;
    designer->get_AsNativeUI(&nativeUI);
    designer->get_AsFormUI(&formUI);
    designer->get_OnlyLayout(&onlyLayout);
    designer->get_Options(&options);
    designer->get_Published(&published);
    designer->get_WindowLayout(&layout);
    for (const DesignerPropsBox& box : DesignerPropsBoxes()) {
        bool ticked = false;
        switch (box.target) {
        case DesignerPropsBox::NativeUI: ticked = nativeUI != VARIANT_FALSE; break;
        case DesignerPropsBox::FormUI: ticked = formUI != VARIANT_FALSE; break;
        case DesignerPropsBox::OnlyLayout: ticked = onlyLayout != VARIANT_FALSE; break;
        case DesignerPropsBox::RightLayout: ticked = layout == kxdwlLayoutAtRight; break;
        case DesignerPropsBox::Option:
        case DesignerPropsBox::OptionShownOnly: ticked = (options & box.bit) != 0; break;
        case DesignerPropsBox::Published: ticked = (published & box.bit) != 0; break;
        }
        CheckDlgButton(box.id, ticked ? BST_CHECKED : BST_UNCHECKED);
    }
}

bool DesignerProps::IsTicked(int id) const { return IsDlgButtonChecked(id) == BST_CHECKED; }

bool DesignerProps::OnCommand(int id, int code)
{
    if (code != BN_CLICKED)
        return false;
    for (const DesignerPropsBox& box : DesignerPropsBoxes())
        if (box.id == id) {
            // A click marks the page even when it puts a box back to its earlier state; the values
            // are not compared.
            m_dirty = true;
            return true;
        }
    return false;
}

HRESULT DesignerProps::Apply()
{
    // Options bits without a box keep each object's own value; the boxed
    // bits are set or cleared by their boxes. Published starts from all bits.
    ULONG optionsSet = 0;
    ULONG optionsBoxed = 0;
    ULONG published = 0xFFFFFFFFu;
    for (const DesignerPropsBox& box : DesignerPropsBoxes()) {
        if (box.target == DesignerPropsBox::Option) {
            optionsBoxed |= box.bit;
            if (IsTicked(box.id))
                optionsSet |= box.bit;
        } else if (box.target == DesignerPropsBox::Published && !IsTicked(box.id)) {
            // An unticked group loses its bit. Bits without a box are written as set, whatever the
            // object held before.
            published &= ~box.bit;
        }
    }
    const VARIANT_BOOL nativeUI = ToVariantBool(IsTicked(1004));
    const VARIANT_BOOL formUI = ToVariantBool(IsTicked(1018));
    const VARIANT_BOOL onlyLayout = ToVariantBool(IsTicked(1003));
    const LONG layout = IsTicked(1023) ? kxdwlLayoutAtRight : kxdwlLayoutAtLeft;

    HRESULT first = S_OK;
    // Keeps the first failure but lets the loop go on, so one object that refuses a value does not
    // stop the rest from being written.
    auto note = [&first](HRESULT hr) {
        if (FAILED(hr) && SUCCEEDED(first))
            first = hr;
    };
    for (const ComPtr<IUnknown>& object : m_objects) {
        const ComPtr<IKXDesigner> designer = DesignerOf(object.Get());
        if (!designer) {
            note(E_NOINTERFACE);
            continue;
        }
        note(designer->put_AsNativeUI(nativeUI));
        note(designer->put_AsFormUI(formUI));
        note(designer->put_OnlyLayout(onlyLayout));
        ULONG current = 0;
        note(designer->get_Options(&current));
        // With current 1101, boxed bits 0110 and ticked bits 0010 in binary, the mask leaves 1001
        // and the result is 1011: the outer bits stay the object's own, the inner ones follow the
        // boxes.
        note(designer->put_Options((current & ~optionsBoxed) | optionsSet));
        note(designer->put_Published(published));
        note(designer->put_WindowLayout(layout));
    }
    m_dirty = false;
    return first;
}

} // namespace KXDesign
