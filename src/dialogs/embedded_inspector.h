#pragma once
// The property inspector that an editor dialog embeds beside its own list:
// it borrows the designer's catalog and follows the designer's selection.
#include <memory>

class QEvent;
class QWidget;

namespace KXDesign {

class IDesignHost;
namespace KXProperty {
class CPropertyInspector;
}

// No object combo, no description panel, observing, with a client edge; the
// caller creates its window.
std::unique_ptr<KXProperty::CPropertyInspector> MakeEmbeddedInspector(IDesignHost* designer);

// From the dialog's change event: when the dialog loses activation the focus
// goes to the inspector, which ends a pending in-place edit with commit.
void FocusInspectorOnDeactivation(const QWidget& dialog, const QEvent& event,
                                  KXProperty::CPropertyInspector* inspector);

} // namespace KXDesign
