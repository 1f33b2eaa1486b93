// The in-place editors driven by real key, mouse and focus events inside a
// stand-in grid: what they commit, what they discard, their "..." actions
// and their drop-down lists.
#include "../model/control_fixture.h"
#include "property_test_grid.h"

#include "editing/undo_manager.h"
#include "model/detail_grid.h"
#include "model/field.h"
#include "model/parameter.h"
#include "model/recordset.h"
#include "model/system_var_box.h"
#include "property/boolean_property.h"
#include "property/collection_property.h"
#include "property/color_property.h"
#include "property/custom_property.h"
#include "property/enum_property.h"
#include "property/font_property.h"
#include "property/named_colors.h"
#include "property/number_property.h"
#include "property/picture_property.h"
#include "property/property_commands.h"
#include "property/property_dialog_runners.h"
#include "property/string_property.h"
#include "property/vocabularies.h"
#include "platform/com/ole_picture.h"
#include "platform/win/common_dialogs.h"
#include "platform/win/template_dialog.h"
#include "tests/support/test_environment.h"
#include "toolkit/resource_strings.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <map>

using namespace KXDesign;
using namespace KXDesign::KXProperty;
using KXPlatform::RGB;

namespace {

// Holds the values the bound accessors read and write, one map for each property type P, keyed by
// object. The map is a function-local static, so it outlives a test. A test therefore seeds the
// entries it depends on, and the picture test clears its map at the end.
template <class P>
std::map<CDSObject*, typename P::ValueType>& Store()
{
    static std::map<CDSObject*, typename P::ValueType> store;
    return store;
}

// Reads through operator[], so an object with no entry gets a value-initialised one inserted and
// returned instead of an error. The picture test relies on this: its first read finds an empty
// pointer.
template <class P>
void Get(CDSObject* object, typename P::ValueType* value)
{
    *value = Store<P>()[object];
}

// An equal value returns before anything is recorded, so the undo counts checked below reflect
// real changes only. It runs once for each inspected object, yet the tests expect a commit to a
// and b to raise undo->GetCount() by one.
template <class P>
void Set(CPropertyBase* property, CDSObject* object, const typename P::ValueType* value)
{
    // A reference into a std::map stays valid when other keys are inserted, so it can be held
    // across the RecordPropertyChange call.
    auto& held = Store<P>()[object];
    if (P::ValueEquals(held, *value))
        return;
    // The change is recorded while the store still holds the old value; the new one is written
    // only afterwards.
    object->RecordPropertyChange(property->GetRefreshKind());
    held = *value;
}

template <class P>
void Bind(P& property)
{
    // The setter comes first and the getter second. Taking the addresses of the templates
    // instantiated for P ties the property to the map of its own type.
    property.SetAccessors(&Set<P>, &Get<P>);
}

// A COLORREF keeps red in its low byte while a QRgb keeps blue there, so the channels have to be
// taken apart and rebuilt before a comparison. qRgb also sets alpha to 255, which is what
// QImage::pixel returns for an RGB32 image.
QRgb Pixel(COLORREF color) { return qRgb(KXPlatform::GetRValue(color), KXPlatform::GetGValue(color), KXPlatform::GetBValue(color)); }

// Provides two controls as the inspected objects and a host window with two extra focus targets:
// gridChild lies inside the grid and outside lies beside it. Moving the focus between them and the
// editor is how the tests tell a focus change within the grid from one that leaves it.
class PropertyEditorTest : public ControlFixture {
protected:
    void SetUp() override
    {
        ControlFixture::SetUp();
        // Dialog runs and queued answers live in shared services, so they are reset on both sides
        // of a test and one test's dialogs cannot show up in the counts of another.
        KXTest::ResetScriptableServices();
        a = Add(1, RECT{10, 10, 60, 30});
        b = Add(1, RECT{70, 10, 120, 30});
        host = std::make_unique<QWidget>();
        host->resize(400, 200);
        grid = new CTestPropertyGrid;
        // The grid and outside become children of host, and gridChild a child of the grid, so Qt
        // deletes all three with host. The raw pointers must not be used after host.reset().
        grid->setParent(host.get());
        grid->setGeometry(0, 0, 300, 100);
        gridChild = new QLineEdit(grid);
        gridChild->setGeometry(0, 60, 100, 20);
        outside = new QLineEdit(host.get());
        outside->setGeometry(0, 150, 100, 20);
        // The order matters: a is the first object, and the tests expect custom actions, commands
        // and the collection editor to be given a.
        grid->objects = {a, b};
        host->show();
        host->activateWindow();
        // Qt delivers keyboard focus only within the active window. Without this, setFocus() would
        // merely be remembered, and the focus-out events the tests depend on would not arrive.
        QApplication::setActiveWindow(host.get());
        undo = designer->GetController()->GetUndoManager();
        // Clears what adding the two controls may have recorded, so GetCount() starts at zero and
        // the tests can compare it with plain numbers.
        undo->Clear();
        // GetPropertyDialogRunners() returns a reference to shared state that some tests
        // overwrite, so a copy is kept to restore it.
        savedRunners = GetPropertyDialogRunners();
    }
    void TearDown() override
    {
        // The module's own runners come back for the next test.
        GetPropertyDialogRunners() = savedRunners;
        // The widgets go before the base class tears down, while the controls and the designer
        // they refer to still exist.
        host.reset();
        KXTest::ResetScriptableServices();
        ControlFixture::TearDown();
    }

    // Opens the editor of property in the grid's value cell and focuses it.
    template <class W = QLineEdit>
    W* Open(CPropertyBase& property, int width = 200, int height = 20)
    {
        // grid->Open hands back the property's editor window, or null. The failed expectation
        // marks the test and the early return avoids a crash here, but a caller that dereferences
        // the result still needs its own ASSERT_NE.
        QWidget* window = grid->Open(&property);
        EXPECT_NE(window, nullptr);
        if (!window)
            return nullptr;
        // With the default 200 by 20 size, the "..." button of a button edit covers columns 181 to
        // 198, which is why the tests click at (190, 10).
        window->setGeometry(0, 0, width, height);
        // Focus is given after the window is placed. It makes the later focus changes real ones,
        // since a window that never had the focus cannot lose it.
        window->setFocus();
        // The cast is unchecked: W has to match the class of editor the property really opens,
        // QLineEdit for text and button edits or CPropertyComboBox for lists.
        return static_cast<W*>(window);
    }

    // Copy of the shared dialog runners as they were before the test, put back in TearDown.
    PropertyDialogRunners savedRunners;
    CDSControl* a = nullptr;
    CDSControl* b = nullptr;
    // Owns the whole widget tree; the three widget pointers below only observe it.
    std::unique_ptr<QWidget> host;
    CTestPropertyGrid* grid = nullptr;
    // A focus target within the grid: moving here must not end an edit.
    QLineEdit* gridChild = nullptr;
    // A focus target outside the grid: moving here ends an edit unless the commit guard is set, an
    // action is running or a commit error keeps the editor open.
    QLineEdit* outside = nullptr;
    KXUndoRedo::CUndoManager* undo = nullptr;
};

} // namespace

// Walks one string property through the ways an edit can end. Row repaints and undo records are
// counted along the way, so a commit that happens twice, or one that should not happen, shows up
// as a wrong number.
TEST_F(PropertyEditorTest, EditEnterCommitsEscDiscardsFocusLossCommits)
{
    CStringProperty property;
    Bind(property);
    // Both objects get the same text so the property loads as one common value and not as a mixed
    // one.
    Store<CStringProperty>()[a] = CComBSTR(u"old");
    Store<CStringProperty>()[b] = CComBSTR(u"old");
    property.LoadFromObjects(grid->objects);

    auto* edit = Open(property);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(grid->ActiveEditWindow(), edit);
    // The result is "new" and not "oldnew", so typing has to replace the loaded text: the editor
    // must open with its content selected.
    QTest::keyClicks(edit, QStringLiteral("new"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Store<CStringProperty>()[a].ToQString(), QStringLiteral("new"));
    EXPECT_EQ(Store<CStringProperty>()[b].ToQString(), QStringLiteral("new"));
    // Two objects changed but there is one record, so a single undo takes the whole commit back.
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_EQ(property.GetEditorWindow(), edit); // Enter keeps the editor open
    EXPECT_FALSE(grid->IsCommitGuardSet());

    // Esc closes without applying.
    QTest::keyClicks(edit, QStringLiteral("zz"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    EXPECT_EQ(grid->ActiveEditWindow(), nullptr);
    EXPECT_EQ(Store<CStringProperty>()[a].ToQString(), QStringLiteral("new"));
    // The discarded "zz" must leave no record either.
    EXPECT_EQ(undo->GetCount(), 1);

    // Focus moving into another window of the grid keeps the edit.
    property.LoadFromObjects(grid->objects);
    edit = Open(property);
    ASSERT_TRUE(edit->hasFocus());
    QTest::keyClicks(edit, QStringLiteral("row"));
    // The focus goes to a child of the grid, so the typed "row" stays pending: no commit, no close
    // and no row repaint.
    gridChild->setFocus();
    EXPECT_EQ(property.GetEditorWindow(), edit);
    EXPECT_EQ(grid->rowRepaints, 0);

    // Clicking another row (the grid takes the focus) commits and closes.
    edit->setFocus();
    grid->setFocusPolicy(Qt::StrongFocus);
    grid->setFocus();
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    EXPECT_EQ(Store<CStringProperty>()[b].ToQString(), QStringLiteral("row"));
    EXPECT_EQ(grid->rowRepaints, 1);
    // One record from Enter and one from this focus loss; the Esc and the move to gridChild in
    // between added none.
    EXPECT_EQ(undo->GetCount(), 2);

    // While the guard is set, focus loss does nothing.
    edit = Open(property);
    QTest::keyClicks(edit, QStringLiteral("guarded"));
    // The guard is raised around the focus change only. Lowering it does not make up for the
    // ignored focus loss, so the editor is still open with "guarded" uncommitted.
    grid->SetCommitGuard(true);
    outside->setFocus();
    grid->SetCommitGuard(false);
    EXPECT_EQ(property.GetEditorWindow(), edit);
    EXPECT_EQ(Store<CStringProperty>()[a].ToQString(), QStringLiteral("row"));

    // Focus leaving the grid altogether commits.
    edit->setFocus();
    outside->setFocus();
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    EXPECT_EQ(Store<CStringProperty>()[a].ToQString(), QStringLiteral("guarded"));
}

// A setter that throws must not lose the typed text or leave a half-finished undo step. The grid's
// correctErrors flag decides the outcome: while the user chooses to correct, the editor stays;
// otherwise the value is reloaded and the editor closes.
TEST_F(PropertyEditorTest, CommitErrorKeepsTheEditorOrReverts)
{
    CIntegerProperty property;
    property.SetAccessors(
        [](CPropertyBase* p, CDSObject* object, const int32_t* value) {
            // Throws before Set runs, so the rejected 500 reaches neither the store nor the undo
            // manager.
            if (*value > 100)
                throw KXReuse::CKXException(QStringLiteral("too big"));
            Set<CIntegerProperty>(p, object, value);
        },
        &Get<CIntegerProperty>);
    Store<CIntegerProperty>()[a] = 1;
    Store<CIntegerProperty>()[b] = 1;
    property.LoadFromObjects(grid->objects);
    auto* edit = Open(property);
    QTest::keyClicks(edit, QStringLiteral("500"));
    QTest::keyClick(edit, Qt::Key_Return);
    // The exception does not escape the key event; its message arrives at the grid as an error.
    // The size is asserted because the next line reads element 0.
    ASSERT_EQ(grid->errors.size(), 1u);
    EXPECT_EQ(grid->errors[0], QStringLiteral("too big"));
    EXPECT_EQ(property.GetEditorWindow(), edit); // kept for correction
    EXPECT_EQ(edit->text(), QStringLiteral("500"));

    // Focus loss after a failed commit: the error again, the edit stays.
    outside->setFocus();
    // The focus loss tries the same 500 again and gets a second error. The editor stays open even
    // though the focus is already elsewhere.
    EXPECT_EQ(grid->errors.size(), 2u);
    EXPECT_EQ(property.GetEditorWindow(), edit);

    // Reverting reloads the value and closes the editor.
    grid->correctErrors = false;
    edit->setFocus();
    // The third attempt fails like the others, but with correctErrors off the editor gives up the
    // text and the property goes back to 1.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(grid->errors.size(), 3u);
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    EXPECT_EQ(property.GetValue(), 1);
    EXPECT_EQ(Store<CIntegerProperty>()[a], 1);
    EXPECT_EQ(undo->GetCount(), 0);
    // The failed commits must also have ended their collecting on the undo manager, not just
    // recorded nothing.
    EXPECT_FALSE(undo->IsCollecting());
}

// Covers the "..." button of a read-only edit: its place, its look in both states, mouse and
// keyboard activation, and when a focus loss may end the edit. The calls collected in s_calls show
// both how often the action ran and for which object.
TEST_F(PropertyEditorTest, ButtonEditPaintsAndRunsItsButton)
{
    // Static so that the callback can use it without capturing. It keeps its content between runs
    // of the test and is therefore cleared first.
    static std::vector<CDSObject*> s_calls;
    s_calls.clear();
    CCustomProperty property;
    // The edit shows the resource text for this id in parentheses, as the expected text below
    // shows.
    property.SetDisplayId(21000);
    property.SetCustomFn([](CDSObject* object) { s_calls.push_back(object); });
    auto* edit = Open(property, 200, 20);
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(grid->ActiveEditWindow(), edit);
    EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(edit->text(), QString::fromUtf8("(厘米)"));
    CCustomPropertyEdit& editor = property.GetEditor();
    // The button is 18 wide and ends one pixel short of the right edge: 200 - 18 - 1 = 181.
    EXPECT_EQ(editor.GetButtonRect(), QRect(181, 0, 18, 20));
    // A right margin of 20 ends the text area at column 179, so the text cannot run under the
    // button that starts at 181.
    EXPECT_EQ(edit->textMargins(), QMargins(2, 0, 20, 0));

    // The button as DrawEllipsisButton draws it, raised, then sunk while pushed.
    const auto expected = [](bool pushed) {
        // Draws the button alone at the origin, in the size of GetButtonRect(), so its pixels line
        // up with the part cut out of the editor below.
        QImage image(18, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        KXPlatform::CImageDC dc(image);
        DrawEllipsisButton(dc, QRect(0, 0, 18, 20), pushed);
        return image;
    };
    const auto checkButton = [&](bool pushed) {
        // Converted to RGB32 and cropped to the button, so both images use the same format and the
        // same coordinates.
        const QImage shown = edit->grab().toImage().convertToFormat(QImage::Format_RGB32).copy(181, 0, 18, 20);
        const QImage drawn = expected(pushed);
        // Samples two outer corners, the two matching inner ones, the face and the middle of the
        // left and right edges. These are the places where the border shows whether the button is
        // raised or sunk.
        for (const QPoint p : {QPoint(0, 0), QPoint(17, 19), QPoint(1, 1), QPoint(16, 18), QPoint(3, 3),
                               QPoint(0, 10), QPoint(17, 10)})
            EXPECT_EQ(shown.pixel(p), drawn.pixel(p)) << pushed << " " << p.x() << "," << p.y();
        // The face keeps the system button colour in both states. This check does not depend on
        // DrawEllipsisButton, which drew the expected image.
        EXPECT_EQ(shown.pixel(3, 3), Pixel(KXPlatform::GetSysColor(KXPlatform::COLOR_BTNFACE)));
    };
    checkButton(false);
    // Makes sure the two states really differ at a sampled point; otherwise checkButton would pass
    // whichever state the editor showed.
    EXPECT_NE(expected(true).pixel(0, 0), expected(false).pixel(0, 0));

    // Press and release on the button: the action with the first object.
    QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_TRUE(editor.IsButtonPushed());
    // The editor holds the mouse capture while the button is down, so it also learns of a release
    // that happens elsewhere.
    EXPECT_TRUE(editor.HasCapture());
    checkButton(true);
    QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_FALSE(editor.IsButtonPushed());
    // Two objects are inspected but the action runs once, with the first of them.
    EXPECT_EQ(s_calls, std::vector<CDSObject*>{a});

    // Released outside the button, or clicked in the text: no action.
    QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(190, 10));
    // The press was on the button but the release lands in the text, which cancels the push, so
    // the count stays at one.
    QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(20, 10));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_EQ(s_calls.size(), 1u);
    EXPECT_FALSE(editor.IsButtonPushed());

    // Focus lost while the action runs (its dialog takes the focus) keeps the edit.
    static QWidget* s_focusTarget = nullptr;
    // The callback cannot capture outside, so the target is passed through a static pointer.
    s_focusTarget = outside;
    property.SetCustomFn([](CDSObject* object) {
        // The focus leaves the grid in the middle of the action. Outside an action the same move
        // would end the edit.
        s_focusTarget->setFocus();
        s_calls.push_back(object);
    });
    edit->setFocus();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_EQ(s_calls.size(), 2u);
    EXPECT_EQ(property.GetEditorWindow(), edit);
    // The running state has to be cleared again, or later focus losses would go on being ignored.
    EXPECT_FALSE(editor.IsActionRunning());
    // Enter pushes the button and runs the action when released; Esc closes.
    edit->setFocus();
    // Press and release are sent separately so the pushed state between them can be checked; the
    // action must wait for the release.
    QTest::keyPress(edit, Qt::Key_Return);
    EXPECT_TRUE(editor.IsButtonPushed());
    checkButton(true);
    EXPECT_EQ(s_calls.size(), 2u);
    QTest::keyRelease(edit, Qt::Key_Return);
    EXPECT_FALSE(editor.IsButtonPushed());
    EXPECT_EQ(s_calls.size(), 3u);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    EXPECT_EQ(grid->ActiveEditWindow(), nullptr);

    // Focus lost otherwise ends the edit.
    edit = Open(property);
    ASSERT_TRUE(edit->hasFocus());
    outside->setFocus();
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    // This is the only repaint in the whole test: neither the Esc nor the focus loss during the
    // action caused one.
    EXPECT_EQ(grid->rowRepaints, 1);
    EXPECT_EQ(s_calls.size(), 3u);
}

// Enter in a command string does two things in order: it commits the typed text, then runs the
// command, whose result is committed as a second change. If the first commit fails and is
// reverted, the command must not run.
TEST_F(PropertyEditorTest, CommandStringEnterAppliesTextThenRunsItsCommand)
{
    // The command callback captures nothing, so its inputs and observations pass through statics,
    // which are set afresh below because they survive the test.
    static QString s_seenText;
    static QString s_storedAtCall;
    static bool s_change = true;
    static CDSObject* s_first = nullptr;
    s_change = true;
    s_seenText.clear();
    s_storedAtCall.clear();
    s_first = a;
    CCommandStringProperty property;
    Bind(property);
    // text is both input and output: it arrives with the editor's text and leaves with the new
    // one. changed tells the caller whether that result is to be applied.
    property.SetCommandFn([](QString* text, CPropertyBase*, const InspectedObjects& objects, bool* changed) {
        s_seenText = *text;
        // Reads the store from inside the command, which is the only moment that shows whether the
        // typed text was applied before the call.
        s_storedAtCall = Store<CCommandStringProperty>()[objects.front()].ToQString();
        EXPECT_EQ(objects.front(), s_first);
        *changed = s_change;
        *text = QStringLiteral("=cmd");
        return *text;
    });
    property.LoadFromObjects(grid->objects);
    auto* edit = Open(property);
    EXPECT_FALSE(edit->isReadOnly());
    QTest::keyClicks(edit, QStringLiteral("typed"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(s_storedAtCall, QStringLiteral("typed")); // applied before the command
    EXPECT_EQ(s_seenText, QStringLiteral("typed"));
    EXPECT_EQ(Store<CCommandStringProperty>()[b].ToQString(), QStringLiteral("=cmd"));
    EXPECT_EQ(edit->text(), QStringLiteral("=cmd"));
    // One record for "typed" and another for "=cmd", so they can be undone one after the other.
    EXPECT_EQ(undo->GetCount(), 2);
    EXPECT_EQ(grid->applied, 2);

    // No change reported: nothing more is applied.
    s_change = false;
    // The click runs the command again, but this time it reports no change.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_EQ(undo->GetCount(), 2);
    s_change = true;

    // A typed text that fails and is reverted closes the editor: no command.
    property.SetAccessors(
        [](CPropertyBase*, CDSObject*, const CComBSTR*) { throw KXReuse::CKXException(QStringLiteral("bad")); },
        &Get<CCommandStringProperty>);
    grid->correctErrors = false;
    // Cleared so that an empty string at the end proves the command was not called again.
    s_seenText.clear();
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(grid->errors, std::vector<QString>{QStringLiteral("bad")});
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    EXPECT_TRUE(s_seenText.isEmpty());
    // The failed "x" is gone from the property too, which holds the last committed value again.
    EXPECT_EQ(property.GetValue().ToQString(), QStringLiteral("=cmd"));
}

// Runs the font dialog once cancelled and once confirmed. The dialog service is scripted: an
// answer is queued first and used up when the click or key opens the dialog.
TEST_F(PropertyEditorTest, FontButtonRunsTheFontDialog)
{
    KXPlatform::LOGFONTW arial;
    const char16_t face[] = u"Arial";
    for (int i = 0; face[i]; ++i)
        arial.lfFaceName[i] = face[i];
    arial.lfHeight = -12;
    arial.lfWeight = 400;
    CFontProperty property;
    Bind(property);
    // Selects the English texts; the display text checked below ends in "Bold".
    property.SetNativeUI(false);
    Store<CFontProperty>()[a] = arial;
    Store<CFontProperty>()[b] = arial;
    property.LoadFromObjects(grid->objects);
    auto* edit = Open(property);
    EXPECT_TRUE(edit->isReadOnly());

    // Has to be queued before the click, because the dialog opens and returns within that event.
    KXTest::CommonDialogs().QueueFontCancel();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_EQ(undo->GetCount(), 0);
    const auto* request = KXTest::CommonDialogs().Last();
    ASSERT_NE(request, nullptr);
    // The dialog must start from the font the property holds.
    EXPECT_EQ(request->font.font.name, QStringLiteral("Arial"));
    const DWORD wanted = KXPlatform::CF_SCREENFONTS | KXPlatform::CF_EFFECTS | KXPlatform::CF_SCALABLEONLY;
    // Masked so that only the three required flags are checked and others may be set as well.
    EXPECT_EQ(request->font.Flags & wanted, wanted);

    KXPlatform::FontValues tahoma;
    tahoma.name = QStringLiteral("Tahoma");
    tahoma.points = 12;
    tahoma.weight = 700;
    KXTest::CommonDialogs().QueueFont(tahoma);
    // Enter works like the button here: keyClick sends the press and the release, and the action
    // runs on the release.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_EQ(QString::fromUtf16(Store<CFontProperty>()[b].lfFaceName), QStringLiteral("Tahoma"));
    EXPECT_EQ(Store<CFontProperty>()[a].lfWeight, 700);
    // The display text is made of the face name, the point size in parentheses and the style: 12
    // points at weight 700 gives "Tahoma(12),Bold".
    EXPECT_EQ(edit->text(), QStringLiteral("Tahoma(12),Bold"));
    // The dialog's result is committed at once, so nothing is left pending in the property.
    EXPECT_FALSE(property.GetModifiedFlag());
    property.CloseEditor();
}

// Replaces the shared dialog runners to see what each button passes in and what it does with the
// answer. The undo count runs on across the sections: 1 after the picture, 2 after the rich text,
// and no more after that.
TEST_F(PropertyEditorTest, PictureRichTextAndCollectionButtonsUseTheirDialogs)
{
    ComPtr<IPicture> picture = KXPlatform::CreatePictureFromImage(QImage(4, 4, QImage::Format_RGB32));
    ASSERT_TRUE(picture);
    static ComPtr<IPicture> s_picture;
    static int s_runs = 0;
    static bool s_ok = false;
    s_picture = picture;
    s_runs = 0;
    s_ok = false;
    // The runner gets the held picture, may replace it, and returns whether the user confirmed;
    // false means cancel.
    GetPropertyDialogRunners().pictureLoad = [](QWidget*, ComPtr<IPicture>* held) {
        ++s_runs;
        // Holds in both runs: nothing was stored at the start, and the first run was cancelled and
        // so stored nothing.
        EXPECT_FALSE(*held);
        if (s_ok)
            *held = s_picture;
        return s_ok;
    };
    CPictureProperty pictureProperty;
    Bind(pictureProperty);
    pictureProperty.LoadFromObjects(grid->objects);
    auto* edit = Open(pictureProperty);
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_EQ(s_runs, 1);
    EXPECT_EQ(undo->GetCount(), 0);
    s_ok = true;
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(190, 10));
    // Compares pointers: the objects share the very picture the dialog returned, not a copy of it.
    EXPECT_EQ(Store<CPictureProperty>()[b].Get(), picture.Get());
    EXPECT_EQ(edit->text(), CPictureProperty::KindText(picture.Get()));
    EXPECT_EQ(undo->GetCount(), 1);
    pictureProperty.CloseEditor();
    // The static pointer and the static store would otherwise keep references to the picture after
    // the test has ended, so both are emptied.
    s_picture = nullptr;
    Store<CPictureProperty>().clear();

    // Same contract as the picture runner, with the text passed in and out through rtf.
    GetPropertyDialogRunners().richTextLoad = [](QWidget*, QString* rtf) {
        EXPECT_EQ(*rtf, QStringLiteral("{\\rtf1 a}"));
        *rtf = QStringLiteral("{\\rtf1 b}");
        return true;
    };
    CRichTextProperty rich;
    Bind(rich);
    Store<CRichTextProperty>()[a] = CComBSTR(u"{\\rtf1 a}");
    Store<CRichTextProperty>()[b] = CComBSTR(u"{\\rtf1 a}");
    rich.LoadFromObjects(grid->objects);
    edit = Open(rich);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Store<CRichTextProperty>()[b].ToQString(), QStringLiteral("{\\rtf1 b}"));
    EXPECT_EQ(undo->GetCount(), 2);
    rich.CloseEditor();

    static CCollectionProperty* s_opened = nullptr;
    static CDSObject* s_owner = nullptr;
    s_opened = nullptr;
    s_owner = nullptr;
    // This runner returns nothing: the collection editor is only told which property and owner to
    // open.
    GetPropertyDialogRunners().openCollectionEditor = [](CCollectionProperty* property, CDSObject* owner) {
        s_opened = property;
        s_owner = owner;
    };
    CCollectionProperty collection;
    collection.SetEnglishName(u"Columns");
    collection.SetDisplayId(21000);
    collection.SetNativeUI(false);
    // The collection is opened without accessors or loading, since its editor shows a name and not
    // a value.
    edit = Open(collection);
    // With the native UI off the text is the English name in parentheses, and the display id is
    // not used.
    EXPECT_EQ(edit->text(), QStringLiteral("(Columns)"));
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(190, 10));
    EXPECT_EQ(s_opened, &collection);
    EXPECT_EQ(s_owner, a);
    collection.CloseEditor();

    // Without a dialog runner nothing happens.
    GetPropertyDialogRunners() = PropertyDialogRunners{};
    // The runners are now empty and stay so until TearDown puts the saved copy back. Enter must
    // cope with that and leave the value and the undo count alone.
    rich.LoadFromObjects(grid->objects);
    edit = Open(rich);
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(undo->GetCount(), 2);
    rich.CloseEditor();
}

// Shows that moving through a list only marks the property as modified. The stores change on
// Enter, while Esc drops the move.
TEST_F(PropertyEditorTest, ListUpDownMoveWithoutCommitEnterCommitsEscCloses)
{
    CBooleanProperty property;
    Bind(property);
    property.SetNativeUI(false);
    Store<CBooleanProperty>()[a] = 1;
    Store<CBooleanProperty>()[b] = 1;
    property.LoadFromObjects(grid->objects);
    auto* combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(grid->ActiveEditWindow(), combo);
    // Item 0 is True and item 1 is False, so index and stored value run opposite ways: value 1 is
    // shown at index 0.
    EXPECT_EQ(combo->GetCurSel(), 0);

    const struct {
        Qt::Key key;
        // Up at index 0 and Down at index 1 stay where they are; the selection does not wrap
        // round.
        int index;
    } moves[] = {{Qt::Key_Up, 0}, {Qt::Key_Down, 1}, {Qt::Key_Down, 1}, {Qt::Key_Up, 0}, {Qt::Key_Down, 1}};
    for (const auto& move : moves) {
        QTest::keyClick(combo, move.key);
        EXPECT_EQ(combo->GetCurSel(), move.index);
    }
    EXPECT_EQ(combo->text(), QStringLiteral("False"));
    EXPECT_TRUE(property.IsModified());
    EXPECT_EQ(Store<CBooleanProperty>()[a], 1); // nothing committed yet
    EXPECT_EQ(undo->GetCount(), 0);

    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(Store<CBooleanProperty>()[a], 0);
    EXPECT_EQ(Store<CBooleanProperty>()[b], 0);
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_EQ(property.GetEditorWindow(), combo);

    // Moves back to True without committing, so Esc has a pending change to throw away.
    QTest::keyClick(combo, Qt::Key_Up);
    QTest::keyClick(combo, Qt::Key_Escape);
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    // combo may still be used here: the editor object belongs to the property and only its window
    // has been destroyed.
    EXPECT_FALSE(combo->IsWindow());
    EXPECT_EQ(grid->ActiveEditWindow(), nullptr);
    EXPECT_EQ(Store<CBooleanProperty>()[a], 0);
    EXPECT_EQ(undo->GetCount(), 1);
}

// Unlike the arrow keys, a click in the drop-down list commits at once. Opening the list must not
// count as the grid losing the focus, or the edit would end before the user could choose.
TEST_F(PropertyEditorTest, ListChoiceCommitsAndAnOpenDropDownKeepsTheEdit)
{
    CEnumProperty property;
    Bind(property);
    FillCursorEnum(property.Items());
    property.SetNativeUI(false);
    Store<CEnumProperty>()[a] = 1;
    // The two objects hold different values, so no item can stand for both and the edit part
    // starts empty.
    Store<CEnumProperty>()[b] = 2;
    property.LoadFromObjects(grid->objects);
    auto* combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    EXPECT_TRUE(combo->text().isEmpty()); // mixed

    combo->DropDown();
    ASSERT_TRUE(combo->IsDroppedDown());
    EXPECT_EQ(property.GetEditorWindow(), combo);
    EXPECT_EQ(grid->endEdits, 0);
    auto* list = combo->GetListBox();
    // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to the
    // list widget itself. Row 4 stands for value 4 here.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(4)).center());
    EXPECT_FALSE(combo->IsDroppedDown());
    EXPECT_EQ(property.GetEditorWindow(), combo);
    EXPECT_EQ(Store<CEnumProperty>()[a], 4);
    EXPECT_EQ(Store<CEnumProperty>()[b], 4);
    EXPECT_EQ(undo->GetCount(), 1);

    // With the list closed, focus leaving ends the edit.
    combo->setFocus();
    outside->setFocus();
    EXPECT_EQ(property.GetEditorWindow(), nullptr);
    EXPECT_EQ(grid->rowRepaints, 1);
    // The choice was already committed, so the focus loss closes the editor without a second
    // record.
    EXPECT_EQ(undo->GetCount(), 1);
}

// The property remembers the index it committed last. When the objects later differ, choosing that
// same index must not be taken for no change, or the object with the other value would keep it.
TEST_F(PropertyEditorTest, ListChoiceOnAMixedValueAppliesTheLastCommittedIndexToo)
{
    CBooleanProperty property;
    Bind(property);
    property.SetNativeUI(false);
    Store<CBooleanProperty>()[a] = 1;
    Store<CBooleanProperty>()[b] = 1;
    property.LoadFromObjects(grid->objects);
    auto* combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    const auto choose = [](CPropertyComboBox* box, int index) {
        box->DropDown();
        auto* list = box->GetListBox();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
    };
    choose(combo, 1); // False, for both
    ASSERT_EQ(Store<CBooleanProperty>()[a], 0);
    ASSERT_EQ(Store<CBooleanProperty>()[b], 0);
    outside->setFocus();
    // The editor is closed, but the property object lives on and with it the remembered index 1.
    ASSERT_EQ(property.GetEditorWindow(), nullptr);

    // Now the objects differ; False, the index committed last, still applies.
    Store<CBooleanProperty>()[b] = 1;
    property.LoadFromObjects(grid->objects);
    ASSERT_FALSE(property.IsValueValid());
    combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    // -1 means no selection, as neither item fits both objects.
    EXPECT_EQ(combo->GetCurSel(), -1);
    EXPECT_FALSE(property.IsModified());
    const int records = undo->GetCount();
    choose(combo, 1);
    EXPECT_EQ(Store<CBooleanProperty>()[a], 0);
    EXPECT_EQ(Store<CBooleanProperty>()[b], 0);
    // a already holds 0, so only the change to b is recorded, and it still counts as one step.
    EXPECT_EQ(undo->GetCount(), records + 1);
}

// Item 0 of the colour list is a command: choosing it opens the colour dialog. The test follows
// what the dialog starts from, what is selected after a cancel, and that the commit guard is
// released after either answer.
TEST_F(PropertyEditorTest, ColorCustomItemRunsTheColorDialog)
{
    CColorProperty property;
    Bind(property);
    const OLE_COLOR silver = RGB(192, 192, 192);
    Store<CColorProperty>()[a] = silver;
    Store<CColorProperty>()[b] = silver;
    property.LoadFromObjects(grid->objects);
    auto* combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    // Silver is one of the listed colours, at index 34, so the custom item is not needed to show
    // it.
    ASSERT_EQ(property.GetCachedIndex(), 34);
    auto* list = combo->GetListBox();
    const auto chooseCustom = [&] {
        combo->DropDown();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    };

    // Cancel: the previous colour stays selected and nothing is applied.
    KXTest::CommonDialogs().QueueColorCancel();
    chooseCustom();
    const auto* request = KXTest::CommonDialogs().Last();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->kind, KXPlatform::CScriptableCommonDialogService::Kind::Color);
    // CC_RGBINIT makes the dialog start from rgbResult, so the flag and the colour checked next
    // belong together.
    EXPECT_EQ(request->color.Flags, KXPlatform::CC_FULLOPEN | KXPlatform::CC_RGBINIT);
    EXPECT_EQ(request->color.rgbResult, silver);
    // The click had moved the selection to item 0; after the cancel it must be back at 34.
    EXPECT_EQ(combo->GetCurSel(), 34);
    EXPECT_EQ(undo->GetCount(), 0);
    EXPECT_FALSE(grid->IsCommitGuardSet());
    EXPECT_EQ(property.GetEditorWindow(), combo);

    // OK: the chosen colour goes into item 0 and is applied.
    KXTest::CommonDialogs().QueueColor(RGB(1, 2, 3));
    chooseCustom();
    EXPECT_EQ(Store<CColorProperty>()[a], RGB(1, 2, 3));
    EXPECT_EQ(Store<CColorProperty>()[b], RGB(1, 2, 3));
    // Item 0 now carries the chosen colour as its data, which lets it show a colour the list does
    // not contain.
    EXPECT_EQ(static_cast<OLE_COLOR>(combo->GetItemData(0)), RGB(1, 2, 3));
    EXPECT_EQ(property.GetCachedIndex(), 0);
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_FALSE(grid->IsCommitGuardSet());

    // Choosing the custom item again opens the dialog again, from the held colour.
    KXTest::CommonDialogs().QueueColorCancel();
    chooseCustom();
    // Two cancels and one OK so far. Item 0 was already selected this time, and the dialog still
    // had to open.
    EXPECT_EQ(KXTest::CommonDialogs().Requests().size(), 3u);
    EXPECT_EQ(KXTest::CommonDialogs().Last()->color.rgbResult, RGB(1, 2, 3));
    EXPECT_EQ(combo->GetCurSel(), 0);
    property.CloseEditor();

    // A system colour starts the dialog resolved to its screen colour.
    property.SetValue(0x80000008u);
    combo = Open<CPropertyComboBox>(property);
    KXTest::CommonDialogs().QueueColorCancel();
    // Calls the handler directly instead of going through the list; the cast holds because a
    // colour property opens this editor class.
    static_cast<CColorPropertyEditor*>(combo)->EditColorPropertyCustom();
    EXPECT_EQ(KXTest::CommonDialogs().Last()->color.rgbResult, KXPlatform::GetSysColor(8));
    // System colour 8 is found at item 9, one further on because item 0 is the custom entry.
    EXPECT_EQ(combo->GetCurSel(), 9);
    property.CloseEditor();
}

// Checks the painting pixel by pixel, first single list items drawn into an image, then the swatch
// within the edit part.
TEST_F(PropertyEditorTest, ColorItemsAndTheEditorSwatch)
{
    CColorProperty property;
    // Not one of the listed colours, so it is held by item 0 and the selection starts there.
    const OLE_COLOR odd = RGB(10, 200, 30);
    property.SetValue(odd);
    auto* combo = static_cast<CColorPropertyEditor*>(Open<CPropertyComboBox>(property, 150, 20));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->GetCurSel(), 0);

    const QRgb highlight = Pixel(KXPlatform::GetSysColor(KXPlatform::COLOR_HIGHLIGHT));
    const QRgb window = Pixel(KXPlatform::GetSysColor(KXPlatform::COLOR_WINDOW));
    const struct {
        int index;
        bool selected;
        OLE_COLOR swatch;
        // Item 0 must show the held colour, and item 9 the screen colour of system colour 8 and
        // not its raw index value.
        QRgb background;
    } items[] = {{34, true, RGB(192, 192, 192), highlight}, {34, false, RGB(192, 192, 192), window},
                 {0, false, odd, window}, {9, true, KXPlatform::GetSysColor(8), highlight}};
    for (const auto& item : items) {
        SCOPED_TRACE(item.index);
        QImage image(120, 16, QImage::Format_RGB32);
        image.fill(Qt::black);
        {
            // The inner scope destroys the device context before the pixels are read, so the
            // drawing on the image is finished by then.
            KXPlatform::CImageDC dc(image);
            combo->OnDrawItem(dc, item.index, RECT{0, 0, 120, 16}, item.selected);
        }
        // Swatch rows 1 to 14, columns 2 to 22; the background around it.
        EXPECT_EQ(image.pixel(1, 8), item.background);
        EXPECT_EQ(image.pixel(10, 0), item.background);
        EXPECT_EQ(image.pixel(10, 8), Pixel(item.swatch));
        EXPECT_EQ(image.pixel(12, 2), Pixel(item.swatch));
        EXPECT_EQ(image.pixel(119, 15), item.background);
    }

    // The edit part's swatch: 1 pixel in from top and bottom, 1.5 times as wide.
    EXPECT_EQ(combo->GetSwatchRect(), QRect(2, 1, 27, 18));
    // The left margin is 2 + 27 + 2 = 31, so the text starts clear of the swatch; the right margin
    // of 20 leaves room for the button.
    EXPECT_EQ(combo->textMargins(), QMargins(31, 0, 20, 0));
    QImage shown = combo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(15, 10), Pixel(odd));
    // Moves from item 0 to item 1, system colour 0. The swatch follows the selection straight
    // away, without a commit.
    QTest::keyClick(combo, Qt::Key_Down);
    shown = combo->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(shown.pixel(15, 10), Pixel(KXPlatform::GetSysColor(0)));
    property.CloseEditor();
}

// The first list entry opens a selection dialog and is no value of its own. The keyboard must pass
// it by, a click must run the dialog, and the chosen names are stored as one text joined with
// semicolons.
TEST_F(PropertyEditorTest, MultiObjectListSkipsItsCommandItemAndRunsTheSelection)
{
    a->SetNewObjectName(QStringLiteral("Zeta"));
    b->SetNewObjectName(QStringLiteral("Eta"));
    static std::vector<CDSObject*> s_offer;
    s_offer = {a, b};
    CMultiObjRelProperty property;
    Bind(property);
    property.SetObjectProvider([](CPropertyComboBox*, std::vector<CDSObject*>* out) { *out = s_offer; });
    Store<CMultiObjRelProperty>()[a] = CComBSTR(u"Eta");
    Store<CMultiObjRelProperty>()[b] = CComBSTR(u"Eta");
    property.LoadFromObjects(grid->objects);
    auto* combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    // The command item plus the two provided objects. Eta is listed ahead of Zeta although Zeta is
    // offered first.
    ASSERT_EQ(combo->GetCount(), 3);
    EXPECT_EQ(combo->GetLBText(0), QString::fromUtf8("<多选...>"));
    EXPECT_EQ(combo->GetLBText(1), QStringLiteral("Eta"));

    // Up and Down never reach item 0.
    combo->SetCurSel(0);
    const struct {
        Qt::Key key;
        // From item 1, Up stays at 1 and does not reach 0; at the other end, Down stays at 2.
        int index;
    } moves[] = {{Qt::Key_Down, 1}, {Qt::Key_Up, 1}, {Qt::Key_Down, 2}, {Qt::Key_Down, 2}, {Qt::Key_Up, 1}};
    for (const auto& move : moves) {
        QTest::keyClick(combo, move.key);
        EXPECT_EQ(combo->GetCurSel(), move.index);
    }
    // The key moves have changed the selection only; nothing is recorded.
    EXPECT_EQ(undo->GetCount(), 0);

    // The multi-object selection dialog opens on the provided objects and the
    // held list: Zeta is added and moved before Eta.
    const auto names = [](KXPlatform::CTemplateDialog& d, int id) {
        QStringList texts;
        for (int i = 0; i < KXPlatform::ListBox_GetCount(d.GetDlgItem(id)); ++i)
            texts.append(KXPlatform::ListBox_GetText(d.GetDlgItem(id), i));
        return texts;
    };
    const auto clickRow = [](KXPlatform::CTemplateDialog& d, int id, int row) {
        auto* box = d.Item<QListWidget>(id);
        QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
    };
    // The script runs when template 392 opens, inside the click further down. That is why it may
    // capture local lambdas by reference.
    KXTest::Dialogs().ScriptTemplate(392, [&](QDialog& dialog) {
        auto& d = dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
        EXPECT_EQ(names(d, 209), QStringList{QStringLiteral("Zeta")});
        EXPECT_EQ(names(d, 250), QStringList{QStringLiteral("Eta")});
        clickRow(d, 209, 0);
        d.ClickDlgButton(210);
        // Zeta was added behind Eta, so it is row 1. Moving it up one place gives the stored text
        // "Zeta;Eta".
        clickRow(d, 250, 1);
        d.ClickDlgButton(205);
        return KXPlatform::IDOK;
    });
    auto* list = combo->GetListBox();
    combo->DropDown();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // No script left over proves that the dialog really opened; otherwise the checks in the script
    // would have been skipped silently.
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    EXPECT_EQ(Store<CMultiObjRelProperty>()[a].ToQString(), QStringLiteral("Zeta;Eta"));
    EXPECT_EQ(Store<CMultiObjRelProperty>()[b].ToQString(), QStringLiteral("Zeta;Eta"));
    EXPECT_EQ(combo->text(), QStringLiteral("Zeta;Eta"));
    // The joined text matches no single item, so no index is remembered.
    EXPECT_EQ(property.GetCachedIndex(), -1);
    EXPECT_EQ(grid->gridRepaints, 1);
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_EQ(property.GetEditorWindow(), combo);

    // Cancelled: the old value stays, also after a later commit.
    KXTest::Dialogs().ScriptTemplate(392, [&](QDialog& dialog) {
        auto& d = dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
        EXPECT_EQ(names(d, 250), (QStringList{QStringLiteral("Zeta"), QStringLiteral("Eta")}));
        d.ClickDlgButton(206);
        return KXPlatform::IDCANCEL;
    });
    combo->DropDown();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    EXPECT_EQ(combo->text(), QStringLiteral("Zeta;Eta"));
    // Item 0 was clicked and then cancelled. Enter must not commit that item's own text in place
    // of the held list.
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(Store<CMultiObjRelProperty>()[a].ToQString(), QStringLiteral("Zeta;Eta"));
    EXPECT_EQ(undo->GetCount(), 1);
    // The grid is repainted after the cancelled dialog as well, hence 2.
    EXPECT_EQ(grid->gridRepaints, 2);

    // Another item is a plain choice.
    combo->DropDown();
    // Row 2 is Zeta, after the command item and Eta. It replaces the joined list with the single
    // name.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(Store<CMultiObjRelProperty>()[a].ToQString(), QStringLiteral("Zeta"));
    EXPECT_EQ(undo->GetCount(), 2);
    property.CloseEditor();
}

// A choice in this list is first offered to a callback, which can supply a different text, swallow
// the choice, or leave it to the default handling. The three items take one of these ways each.
TEST_F(PropertyEditorTest, ListStringExAsksItsChoiceCallbackFirst)
{
    static int s_calls = 0;
    s_calls = 0;
    CListStringExProperty property;
    Bind(property);
    // Fills the list through the editor it is given, so the items depend on the provider and not
    // on the property.
    property.SetListProvider([](CPropertyComboBox* editor) {
        for (const char* text : {"(more)", "alpha", "beta"})
            editor->AddString(QString::fromLatin1(text));
    });
    // Item 0 asks; item 1 is handled without a change; others take the default.
    property.SetItemChosenFn(
        [](CPropertyComboBox*, int index, const CComBSTR& current, QString* text, bool* changed) {
            ++s_calls;
            // Item 0 builds its text from the current value, so "beta" becomes "beta+". Returning
            // true with changed set has that text applied.
            if (index == 0) {
                *text = current.ToQString() + QStringLiteral("+");
                *changed = true;
                return true;
            }
            *changed = false;
            // True for item 1 means handled and, with changed false, nothing to apply. False for
            // item 2 hands the choice back, and its own text "beta" is committed.
            return index == 1;
        });
    Store<CListStringExProperty>()[a] = CComBSTR(u"beta");
    Store<CListStringExProperty>()[b] = CComBSTR(u"beta");
    property.LoadFromObjects(grid->objects);
    auto* combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    auto* list = combo->GetListBox();
    const auto choose = [&](int index) {
        combo->DropDown();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(index)).center());
    };

    choose(0);
    EXPECT_EQ(Store<CListStringExProperty>()[a].ToQString(), QStringLiteral("beta+"));
    EXPECT_EQ(combo->text(), QStringLiteral("beta+"));
    EXPECT_EQ(undo->GetCount(), 1);
    EXPECT_EQ(grid->gridRepaints, 1);

    choose(1);
    // The clicked "alpha" must not remain in the edit part; the text returns to the held value.
    EXPECT_EQ(combo->text(), QStringLiteral("beta+"));
    EXPECT_FALSE(property.IsModified());
    EXPECT_EQ(undo->GetCount(), 1);
    // A handled choice repaints the grid whether or not it changed the value.
    EXPECT_EQ(grid->gridRepaints, 2);

    choose(2);
    EXPECT_EQ(Store<CListStringExProperty>()[b].ToQString(), QStringLiteral("beta"));
    EXPECT_EQ(undo->GetCount(), 2);
    // One call for each of the three choices, including the one left to the default.
    EXPECT_EQ(s_calls, 3);

    // Typed text commits on Enter; Down from item 0 lands on item 1.
    combo->selectAll();
    // The blanks around the word are dropped on commit, so "gamma" is stored.
    QTest::keyClicks(combo, QStringLiteral(" gamma "));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_EQ(Store<CListStringExProperty>()[a].ToQString(), QStringLiteral("gamma"));
    combo->SetCurSel(0);
    QTest::keyClick(combo, Qt::Key_Down);
    EXPECT_EQ(combo->GetCurSel(), 1);
    QTest::keyClick(combo, Qt::Key_Up);
    // Up stops at item 1, so item 0 can only be chosen with the mouse.
    EXPECT_EQ(combo->GetCurSel(), 1);
    property.CloseEditor();
}

// The editor object belongs to the property but is parented to a grid while open. Destroying that
// grid must detach the editor and leave it reusable, even with its list dropped down.
TEST_F(PropertyEditorTest, DestroyingTheGridWithAnOpenDropDownLeavesThePropertyWhole)
{
    CEnumProperty property;
    Bind(property);
    FillCursorEnum(property.Items());
    {
        // Declared in an inner scope after the property, so this grid is destroyed first, while
        // the property and its open editor still exist.
        CTestPropertyGrid other;
        other.resize(200, 40);
        other.show();
        auto* combo = static_cast<CPropertyComboBox*>(other.Open(&property));
        ASSERT_NE(combo, nullptr);
        combo->DropDown();
        EXPECT_EQ(other.ActiveEditWindow(), combo);
        EXPECT_EQ(grid->ActiveEditWindow(), nullptr); // each grid has its own
    }
    EXPECT_FALSE(property.GetEditor().IsWindow());
    // Qt deletes the children of a widget together with it. The editor must have lost its parent
    // by then, or the property would be left with a destroyed editor.
    EXPECT_EQ(property.GetEditor().parent(), nullptr);
    EXPECT_EQ(grid->ActiveEditWindow(), nullptr);
    // Called with no window open, which must do nothing.
    property.CloseEditor();

    // The editor opens again in another grid.
    auto* combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->parentWidget(), grid);
    // Checked on the second opening, where a list filled again without being emptied would show a
    // larger count.
    EXPECT_EQ(combo->GetCount(), 6);
    property.CloseEditor();
}

namespace {

// Types text into the dialog item, replacing what it holds.
void TypeIntoItem(KXPlatform::CTemplateDialog& d, int id, const QString& text)
{
    QWidget* edit = d.GetDlgItem(id);
    // Ctrl+A selects the present text so that the first typed character replaces it.
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, text);
}

// The row is clicked in viewport coordinates, so it has to be visible in the list box as it
// stands.
void ClickRow(KXPlatform::CTemplateDialog& d, int id, int row)
{
    auto* box = d.Item<QListWidget>(id);
    QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
}

// Puts three commands behind the same "..." button and runs each twice, cancelled and confirmed.
// The table gives the template to expect, the work done in the dialog and the text that should
// come out.
TEST_F(PropertyEditorTest, CommandButtonsOpenTheTextAndFormatDialogs)
{
    const struct {
        PropertyCommandFn command;
        int dialog;
        std::function<void(KXPlatform::CTemplateDialog&)> work;
        const char* result;
    } cases[] = {
        {&EditTextCommand, 384, [](KXPlatform::CTemplateDialog& d) { TypeIntoItem(d, 214, QStringLiteral("Title")); },
         "Title"},
        {&EditMemoTextCommand, 385,
         [](KXPlatform::CTemplateDialog& d) { TypeIntoItem(d, 214, QStringLiteral("[#Qty#] pcs")); }, "[#Qty#] pcs"},
        {&EditNumericFormatCommand, 109, [](KXPlatform::CTemplateDialog& d) { ClickRow(d, 229, 3); }, "#,##0.00"},
    };
    for (const auto& c : cases) {
        CCommandStringProperty property;
        Bind(property);
        property.SetCommandFn(c.command);
        // Both objects start from the same text, so the later checks on a and b show that the
        // result reached the two of them.
        Store<CCommandStringProperty>()[a] = CComBSTR(u"0.0");
        Store<CCommandStringProperty>()[b] = CComBSTR(u"0.0");
        property.LoadFromObjects(grid->objects);
        auto* edit = Open(property);
        // The undo manager is not cleared between the cases, so the counts are compared with this
        // starting value.
        const int records = undo->GetCount();

        // Cancel: nothing is applied.
        KXTest::Dialogs().ScriptTemplate(c.dialog, [&](QDialog& dialog) {
            auto& d = dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
            // The entry is made before the cancel too, so there is a real change in the dialog to
            // be discarded.
            c.work(d);
            return KXPlatform::IDCANCEL;
        });
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(190, 10));
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u) << c.dialog;
        EXPECT_EQ(Store<CCommandStringProperty>()[a].ToQString(), QStringLiteral("0.0")) << c.dialog;
        EXPECT_EQ(undo->GetCount(), records);

        // OK: the dialog's text goes to every inspected object, undone in one step.
        KXTest::Dialogs().ScriptTemplate(c.dialog, [&](QDialog& dialog) {
            auto& d = dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
            c.work(d);
            return KXPlatform::IDOK;
        });
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(190, 10));
        EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u) << c.dialog;
        EXPECT_EQ(Store<CCommandStringProperty>()[a].ToQString(), QString::fromUtf8(c.result)) << c.dialog;
        EXPECT_EQ(Store<CCommandStringProperty>()[b].ToQString(), QString::fromUtf8(c.result)) << c.dialog;
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.result));
        // Two objects changed, one record added.
        EXPECT_EQ(undo->GetCount(), records + 1);
        property.CloseEditor();
    }
}

// Calls the format commands directly, with no property or editor, and checks which dialog opens.
// The type numbers mean different things for each kind of object: 5 leads to dialog 110 for a
// parameter but to 355 for a field.
TEST_F(PropertyEditorTest, FormatCommandsPickTheDialogOfTheValueType)
{
    auto* box = static_cast<CDSSystemVarBox*>(Add(3, RECT{10, 40, 60, 60}));
    auto* parameter = static_cast<CDSParameter*>(report->AddParameter());
    // This local grid is a detail grid of the report and hides the fixture's property grid for the
    // rest of the test.
    auto* grid = static_cast<CDSDetailGrid*>(report->InsertDetailGrid());
    CDSField* field = grid->GetRecordset()->AddField();
    const struct {
        PropertyCommandFn command;
        CDSObject* object;
        // Applied just before each command runs, because the cases share the same three objects
        // and each sets its own type.
        std::function<void()> setType;
        int dialog; // 0: none opens
    } cases[] = {
        {&EditSystemVarFormatCommand, box, [box] { box->SetSystemVar(1); }, 110},
        {&EditSystemVarFormatCommand, box, [box] { box->SetSystemVar(2); }, 109},
        {&EditParameterFormatCommand, parameter, [parameter] { parameter->SetDataType(5); }, 110},
        {&EditParameterFormatCommand, parameter, [parameter] { parameter->SetDataType(2); }, 109},
        {&EditParameterFormatCommand, parameter, [parameter] { parameter->SetDataType(3); }, 109},
        {&EditParameterFormatCommand, parameter, [parameter] { parameter->SetDataType(4); }, 355},
        {&EditParameterFormatCommand, parameter, [parameter] { parameter->SetDataType(1); }, 0},
        {&EditFieldFormatCommand, field, [field] { field->SetType(6); }, 110},
        {&EditFieldFormatCommand, field, [field] { field->SetType(5); }, 355},
        {&EditFieldFormatCommand, field, [field] { field->SetType(2); }, 109},
    };
    for (const auto& c : cases) {
        c.setType();
        // Empties the list of dialog runs, so the size checked below counts this case alone.
        KXTest::ResetScriptableServices();
        // Starts as true so that the false expected below must have been written by the command.
        bool changed = true;
        QString text = QStringLiteral("held");
        const QString result = c.command(&text, nullptr, InspectedObjects{c.object}, &changed);
        if (c.dialog == 0) {
            EXPECT_TRUE(KXTest::Dialogs().Runs().empty());
        } else {
            // Asserted and not just expected, since the next line reads the first run.
            ASSERT_EQ(KXTest::Dialogs().Runs().size(), 1u) << c.dialog;
            EXPECT_EQ(KXTest::Dialogs().Runs().front().templateId, c.dialog);
        }
        // Unscripted, the dialog is cancelled: no change, the text kept.
        EXPECT_FALSE(changed);
        // QString compares a null and an empty string as equal, so either would pass here.
        EXPECT_EQ(result, QString());
        EXPECT_EQ(text, QStringLiteral("held"));
    }
    // OK in the boolean dialog gives its pattern.
    parameter->SetDataType(4);
    KXTest::Dialogs().ScriptTemplate(355, [](QDialog& dialog) {
        ClickRow(dynamic_cast<KXPlatform::CTemplateDialog&>(dialog), 229, 5);
        return KXPlatform::IDOK;
    });
    // Starts as false this time, so the true below again has to come from the command.
    bool changed = false;
    QString text = QStringLiteral("held");
    EXPECT_EQ(EditParameterFormatCommand(&text, nullptr, InspectedObjects{parameter}, &changed), QStringLiteral("Y:N"));
    EXPECT_TRUE(changed);
    EXPECT_EQ(text, QStringLiteral("Y:N"));
}

// The first item of the list opens the expression builder through ChooseSummaryExpression, used
// here as the item-chosen callback. A cancel must keep the held expression and an OK must store
// the edited one for both objects.
TEST_F(PropertyEditorTest, SummaryExpressionItemOpensTheExpressionBuilder)
{
    CListStringExProperty property;
    Bind(property);
    property.SetListProvider([](CPropertyComboBox* editor) {
        editor->AddString(QString::fromUtf8("<表达式...>"));
        editor->AddString(QStringLiteral("Amount"));
    });
    property.SetItemChosenFn(&ChooseSummaryExpression);
    Store<CListStringExProperty>()[a] = CComBSTR(u"Qty*2");
    Store<CListStringExProperty>()[b] = CComBSTR(u"Qty*2");
    property.LoadFromObjects(grid->objects);
    auto* combo = Open<CPropertyComboBox>(property);
    ASSERT_NE(combo, nullptr);
    auto* list = combo->GetListBox();
    const auto choose = [&](int row) {
        combo->DropDown();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    };
    // The row is looked up by its text, so the test does not depend on where the list places the
    // command item.
    const int index = combo->FindStringExact(QString::fromUtf8("<表达式...>"));
    ASSERT_GE(index, 0);

    // Expression only: the format part is off; a cancel keeps the value.
    KXTest::Dialogs().ScriptTemplate(386, [](QDialog& dialog) {
        auto& d = dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
        // The builder starts with the expression the property holds.
        EXPECT_EQ(d.GetDlgItemText(240), QStringLiteral("Qty*2"));
        EXPECT_FALSE(d.IsWindowEnabled(241));
        // Changes the expression before the cancel, so keeping "Qty*2" afterwards means the edit
        // was really dropped.
        d.ClickDlgButton(227);
        return KXPlatform::IDCANCEL;
    });
    const int records = undo->GetCount();
    choose(index);
    EXPECT_EQ(KXTest::Dialogs().PendingScripts(), 0u);
    EXPECT_EQ(Store<CListStringExProperty>()[a].ToQString(), QStringLiteral("Qty*2"));
    EXPECT_EQ(undo->GetCount(), records);

    KXTest::Dialogs().ScriptTemplate(386, [](QDialog& dialog) {
        auto& d = dynamic_cast<KXPlatform::CTemplateDialog&>(dialog);
        // Moves the caret to the end of the text, so the two buttons append to "Qty*2" and
        // together turn it into "Qty*2+1".
        QTest::keyClick(d.GetDlgItem(240), Qt::Key_End, Qt::ControlModifier);
        d.ClickDlgButton(227);
        d.ClickDlgButton(218);
        return KXPlatform::IDOK;
    });
    choose(index);
    EXPECT_EQ(Store<CListStringExProperty>()[a].ToQString(), QStringLiteral("Qty*2+1"));
    EXPECT_EQ(Store<CListStringExProperty>()[b].ToQString(), QStringLiteral("Qty*2+1"));
    EXPECT_EQ(undo->GetCount(), records + 1);
    property.CloseEditor();
}

} // namespace
