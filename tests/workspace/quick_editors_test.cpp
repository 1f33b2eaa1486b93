// Texts and fields typed in place on the layout: the quick editors opened by
// a second click or Enter, committed by Enter or focus loss through setters
// that record one undo step, discarded by Escape, and the clipboard commands
// going to the live editor.
#include "tests/workspace/embedded_designer.h"

#include "workspace/base_object_quick_editor.h"
#include "workspace/designer_toolbar_wnd.h"
#include "workspace/field_attachee_quick_editor.h"
#include "workspace/text_attachee_quick_editor.h"

#include "platform/win/template_dialog.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

using namespace KXDesign;

namespace {

class QuickEditorsTest : public KXTest::EmbeddedDesignerTest {
protected:
    QWidget* EditWindow() const
    {
        CBaseObjectQuickEditor* editor = impl->GetLiveQuickEditor();
        return editor ? editor->GetEditWindow() : nullptr;
    }
    QPlainTextEdit* TextEdit() const { return qobject_cast<QPlainTextEdit*>(EditWindow()); }
    // Selects the control with a first click, then opens its editor with a second.
    void OpenBySecondClick(CDSControl* control)
    {
        Click(header, Empty());
        Click(header, Centre(control));
        ASSERT_FALSE(impl->IsQuickEditing()) << "the first click only selects";
        Click(header, Centre(control));
    }
    void OpenTitleCell()
    {
        Click(SectionOf(titleCell), Centre(titleCell));
        ASSERT_FALSE(impl->IsQuickEditing());
        Click(SectionOf(titleCell), Centre(titleCell));
    }
};

// Each text editor: how it opens, what it shows, and the one undo step its commit makes.
TEST_F(QuickEditorsTest, TextEditorsCommitThroughOneUndoStep)
{
    struct Case {
        const char* name;
        std::function<void()> open;
        std::function<QString()> text;
        QWidget* section;
        RECT rect;
        bool enterCommits; // else the commit is a click elsewhere (focus loss)
    };
    const std::vector<Case> cases = {
        {"static box by a second click", [&] { OpenBySecondClick(staticBox); }, [&] { return staticBox->GetText(); },
         header, staticBox->GetSectionRect(), true},
        {"memo box by Enter", [&] {
             Click(header, Empty());
             Click(header, Centre(memoBox));
             Key(Qt::Key_Return);
         }, [&] { return memoBox->GetText(); }, header, memoBox->GetSectionRect(), false},
        {"title cell by a second click", [&] { OpenTitleCell(); }, [&] { return titleCell->GetText(); },
         SectionOf(titleCell), titleCell->GetRect(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString before = c.text();
        c.open();
        ASSERT_TRUE(impl->IsQuickEditing());
        QPlainTextEdit* edit = TextEdit();
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->parentWidget(), c.section);
        EXPECT_EQ(edit->geometry(), QRect(c.rect.left, c.rect.top, c.rect.right - c.rect.left, c.rect.bottom - c.rect.top));
        EXPECT_EQ(edit->toPlainText(), before);
        EXPECT_TRUE(edit->hasFocus());
        const int records = Undo()->GetCount();
        Type(QStringLiteral(" 2027"));
        EXPECT_EQ(c.text(), before) << "nothing changes while typing";
        if (c.enterCommits)
            Key(Qt::Key_Return);
        else
            Click(header, Empty());
        EXPECT_FALSE(impl->IsQuickEditing());
        EXPECT_EQ(c.text(), before + QStringLiteral(" 2027"));
        EXPECT_EQ(Undo()->GetCount(), records + 1);
        EXPECT_TRUE(Dirty());
        ASSERT_EQ(designer->DoAction(101), S_OK);
        EXPECT_EQ(c.text(), before);
        ASSERT_EQ(designer->DoAction(102), S_OK);
        EXPECT_EQ(c.text(), before + QStringLiteral(" 2027"));
    }
}

TEST_F(QuickEditorsTest, EscapeAndAnUnchangedEnterRecordNothing)
{
    const QString before = staticBox->GetText();
    OpenBySecondClick(staticBox);
    ASSERT_TRUE(impl->IsQuickEditing());
    Type(QStringLiteral("xyz"));
    Key(Qt::Key_Escape);
    EXPECT_FALSE(impl->IsQuickEditing());
    EXPECT_EQ(staticBox->GetText(), before);
    EXPECT_EQ(Undo()->GetCount(), 0);
    EXPECT_FALSE(Dirty());

    // Enter without a change, and a click elsewhere without one.
    Click(header, Centre(staticBox));
    ASSERT_TRUE(impl->IsQuickEditing());
    Key(Qt::Key_Return);
    EXPECT_FALSE(impl->IsQuickEditing());
    Click(header, Centre(staticBox));
    ASSERT_TRUE(impl->IsQuickEditing());
    Click(header, Empty());
    EXPECT_FALSE(impl->IsQuickEditing());
    EXPECT_EQ(Undo()->GetCount(), 0);
    EXPECT_FALSE(Dirty());
}

TEST_F(QuickEditorsTest, FieldBoxChoosesFromTheGridFieldsInOneUndoStep)
{
    OpenBySecondClick(fieldBox);
    auto* combo = dynamic_cast<CFieldAttacheeQuickEditor*>(EditWindow());
    ASSERT_NE(combo, nullptr);
    const RECT r = fieldBox->GetSectionRect();
    EXPECT_EQ(combo->parentWidget(), header);
    EXPECT_EQ(combo->geometry(), QRect(r.left, r.top, r.right - r.left, kFieldQuickEditHeight));
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetLBText(0), QStringLiteral("Amount"));
    EXPECT_EQ(combo->GetLBText(2), QStringLiteral("Total"));
    EXPECT_EQ(combo->GetCurSel(), 0);
    EXPECT_TRUE(combo->hasFocus());

    // Escape leaves the field as it was.
    Key(Qt::Key_Down);
    Key(Qt::Key_Escape);
    EXPECT_FALSE(impl->IsQuickEditing());
    EXPECT_EQ(fieldBox->GetDataFieldName(), QStringLiteral("Amount"));
    EXPECT_EQ(Undo()->GetCount(), 0);

    // Two steps down and Enter: one undo record.
    Click(header, Centre(fieldBox));
    ASSERT_TRUE(impl->IsQuickEditing());
    Key(Qt::Key_Down);
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_FALSE(impl->IsQuickEditing());
    EXPECT_EQ(fieldBox->GetDataFieldName(), QStringLiteral("Total"));
    EXPECT_EQ(Undo()->GetCount(), 1);
    ASSERT_EQ(designer->DoAction(101), S_OK);
    EXPECT_EQ(fieldBox->GetDataFieldName(), QStringLiteral("Amount"));

    // The open list takes the focus without ending the editor; choosing in
    // it fills the combo, and only Enter in the combo commits.
    Click(header, Centre(fieldBox));
    combo = dynamic_cast<CFieldAttacheeQuickEditor*>(EditWindow());
    ASSERT_NE(combo, nullptr);
    Key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(combo->IsDroppedDown());
    EXPECT_FALSE(combo->hasFocus());
    EXPECT_TRUE(impl->IsQuickEditing());
    Key(Qt::Key_Down);
    Key(Qt::Key_Return);
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_TRUE(impl->IsQuickEditing());
    EXPECT_EQ(combo->text(), QStringLiteral("Region"));
    EXPECT_EQ(fieldBox->GetDataFieldName(), QStringLiteral("Amount"));
    Key(Qt::Key_Return);
    EXPECT_FALSE(impl->IsQuickEditing());
    EXPECT_EQ(fieldBox->GetDataFieldName(), QStringLiteral("Region"));
    EXPECT_EQ(Undo()->GetCurrentIndex(), 0);
}

TEST_F(QuickEditorsTest, ContentCellOpensTheFieldListAndAFreeCellNone)
{
    Click(SectionOf(contentCell), Centre(contentCell));
    Click(SectionOf(contentCell), Centre(contentCell));
    auto* combo = dynamic_cast<CContentCellQuickEditor*>(EditWindow());
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetLBText(combo->GetCurSel()), QStringLiteral("Region"));
    Key(Qt::Key_Up);
    Key(Qt::Key_Return);
    EXPECT_EQ(contentCell->GetDataField(), QStringLiteral("Amount"));
    EXPECT_EQ(Undo()->GetCount(), 1);

    // The second column's cells are free: no editor.
    CDSColumnTitleCell* free = grid->GetColumn(1)->GetTitleCell();
    ASSERT_TRUE(free->IsFreeCell());
    Click(SectionOf(free), Centre(free));
    Click(SectionOf(free), Centre(free));
    EXPECT_FALSE(impl->IsQuickEditing());
}

TEST_F(QuickEditorsTest, ClipboardCommandsGoToTheLiveEditor)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    OpenBySecondClick(staticBox);
    ASSERT_TRUE(impl->IsQuickEditing());
    Key(Qt::Key_A, Qt::ControlModifier);
    Key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Sales"));

    // The designer's own commands address the editor's text, not the selection.
    TextEdit()->selectAll();
    VARIANT_BOOL enabled = VARIANT_FALSE;
    ASSERT_EQ(designer->IsActionEnabled(103, &enabled), S_OK);
    EXPECT_EQ(enabled, VARIANT_TRUE);
    ASSERT_EQ(designer->DoAction(103), S_OK);
    EXPECT_EQ(TextEdit()->toPlainText(), QString());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Sales"));
    ASSERT_EQ(designer->DoAction(104), S_OK);
    ASSERT_EQ(designer->DoAction(104), S_OK);
    EXPECT_EQ(TextEdit()->toPlainText(), QStringLiteral("SalesSales"));
    EXPECT_TRUE(impl->IsQuickEditing()) << "the clipboard commands keep the editor open";
    EXPECT_EQ(cell->GetControlCount(), 3);

    // So do the toolbar's buttons.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    TextEdit()->selectAll();
    QWidget* copy = impl->GetToolbar()->GetButtonWidget(25132);
    ASSERT_TRUE(copy && copy->isEnabled());
    Click(copy, copy->rect().center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("SalesSales"));
    ASSERT_TRUE(impl->IsQuickEditing());

    // Any other action commits the editor first.
    ASSERT_EQ(designer->DoAction(520), S_OK);
    EXPECT_FALSE(impl->IsQuickEditing());
    EXPECT_EQ(staticBox->GetText(), QStringLiteral("SalesSales"));
}

// A design that goes while an editor is open takes the editor with it, unsaved.
TEST_F(QuickEditorsTest, ReloadDropsTheLiveEditor)
{
    for (int index : {0, 2}) {
        OpenBySecondClick(cell->GetControl(index));
        ASSERT_TRUE(impl->IsQuickEditing());
        Key(Qt::Key_Down);
        Type(QStringLiteral("x"));
        ASSERT_EQ(designer->Reload(), S_OK);
        QApplication::processEvents();
        EXPECT_FALSE(impl->IsQuickEditing());
        EXPECT_EQ(impl->GetLiveQuickEditor(), nullptr);
        Find();
        EXPECT_EQ(staticBox->GetText(), QStringLiteral("Sales"));
        EXPECT_EQ(fieldBox->GetDataFieldName(), QStringLiteral("Amount"));
    }
}

TEST_F(QuickEditorsTest, DoubleClickInTheEditorCommits)
{
    // A double click on the selected box opens the editor with its first
    // click; the second is the editor's own first press and leaves it open.
    Click(header, Empty());
    Click(header, Centre(staticBox));
    QTest::mouseDClick(Top(), Qt::LeftButton, Qt::NoModifier, InTop(header, Centre(staticBox)));
    QApplication::processEvents();
    ASSERT_TRUE(impl->IsQuickEditing());
    QPlainTextEdit* edit = TextEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->viewport()->cursor().shape(), Qt::IBeamCursor);
    Type(QStringLiteral("!"));
    QTest::mouseDClick(Top(), Qt::LeftButton, Qt::NoModifier, InTop(edit, edit->rect().center()));
    QApplication::processEvents();
    EXPECT_FALSE(impl->IsQuickEditing());
    EXPECT_EQ(staticBox->GetText(), QStringLiteral("Sales!"));
    EXPECT_EQ(Undo()->GetCount(), 1);
}

// The title cell's text dialog: from a double click on the cell, and from a
// double click in its quick editor after the typed text is kept.
TEST_F(QuickEditorsTest, TitleCellTextDialogSetsTheTextInOneUndoStep)
{
    auto& dialogs = KXTest::Dialogs();
    dialogs.ScriptTemplate(384, [&](QDialog& dialog) {
        auto& d = dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
        EXPECT_EQ(d.GetDlgItemText(214), QStringLiteral("Heading"));
        QTest::keyClick(d.GetDlgItem(214), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(d.GetDlgItem(214), 's');
        return KXPlatform::IDOK;
    });
    Click(header, Empty());
    QTest::mouseDClick(Top(), Qt::LeftButton, Qt::NoModifier, InTop(SectionOf(titleCell), Centre(titleCell)));
    QApplication::processEvents();
    EXPECT_EQ(dialogs.PendingScripts(), 0u);
    EXPECT_FALSE(impl->IsQuickEditing());
    EXPECT_EQ(titleCell->GetText(), QStringLiteral("Headings"));
    EXPECT_EQ(Undo()->GetCount(), 1);

    // The window is active again once the dialog has gone (the offscreen
    // platform does not hand the activation back by itself).
    host.activateWindow();
    QApplication::processEvents();

    // In the editor of the selected cell: the typed text is one step, the dialog's another.
    Click(SectionOf(titleCell), Centre(titleCell));
    ASSERT_TRUE(impl->IsQuickEditing());
    QPlainTextEdit* edit = TextEdit();
    ASSERT_NE(edit, nullptr);
    Type(QStringLiteral("!"));
    QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier, InTop(edit, edit->rect().center()));
    dialogs.ScriptTemplate(384, [&](QDialog& dialog) {
        auto& d = dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
        EXPECT_EQ(d.GetDlgItemText(214), QStringLiteral("Headings!"));
        QTest::keyClick(d.GetDlgItem(214), Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(d.GetDlgItem(214), '?');
        return KXPlatform::IDOK;
    });
    QTest::mouseDClick(Top(), Qt::LeftButton, Qt::NoModifier, InTop(edit, edit->rect().center()));
    QApplication::processEvents();
    EXPECT_EQ(dialogs.PendingScripts(), 0u);
    EXPECT_EQ(titleCell->GetText(), QStringLiteral("Headings!?"));
    EXPECT_EQ(Undo()->GetCount(), 3);
    ASSERT_EQ(designer->DoAction(101), S_OK);
    EXPECT_EQ(titleCell->GetText(), QStringLiteral("Headings!"));
}

TEST_F(QuickEditorsTest, QuickEditingCanBeSwitchedOff)
{
    ASSERT_EQ(designer->put_EnableQuickEdit(VARIANT_FALSE), S_OK);
    OpenBySecondClick(staticBox);
    EXPECT_FALSE(impl->IsQuickEditing());
    Key(Qt::Key_Return);
    EXPECT_FALSE(impl->IsQuickEditing());
    ASSERT_EQ(designer->put_EnableQuickEdit(VARIANT_TRUE), S_OK);
    Click(header, Centre(staticBox));
    EXPECT_TRUE(impl->IsQuickEditing());

    // One editor at a time: opening another ends the first with its edits.
    Type(QStringLiteral("!"));
    Click(header, Empty());
    Click(header, Centre(memoBox));
    Key(Qt::Key_Return);
    ASSERT_TRUE(impl->IsQuickEditing());
    EXPECT_EQ(dynamic_cast<CTextAttacheeQuickEditor*>(impl->GetLiveQuickEditor())->GetObject(), memoBox);
    EXPECT_EQ(staticBox->GetText(), QStringLiteral("Sales!"));
}

} // namespace
