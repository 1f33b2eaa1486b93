// Moving many selected controls by key, then undoing and redoing the move in
// a designer made by its ProgID: the whole design, told by its capture text,
// and the inspector come back to each state exactly.
#include "editing/macro_memento.h"
#include "editing/property_memento.h"
#include "editing/undo_manager.h"
#include "model/band_cell.h"
#include "model/control.h"
#include "model/report.h"
#include "model/section.h"
#include "model/selection_set.h"
#include "property/property_base.h"
#include "property/property_grid.h"
#include "property/property_inspector.h"
#include "tests/support/designer_window.h"
#include "tests/support/test_environment.h"
#include "tests/workspace/designer_fixture.h"
#include "tests/workspace/engine_report_builder.h"
#include "workspace/design_controller.h"
#include "workspace/kx_designer.h"

#include "kx/com/task_memory.h"
#include "kx/designer.h"
#include "kx/engine/engine.h"

#include <QApplication>
#include <QByteArray>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace KXDesign;

namespace {

constexpr int kControls = 36;
// Static, field, memo, shape and line controls in turn.
constexpr LONG kTypes[] = {1, 4, 8, 2, 10};

// One column of controls in a report header: the same left edge for all, so
// that the inspector shows one value of it for the whole selection.
ComPtr<KXEngine::IEngineReport> BuildReport()
{
    ComPtr<KXEngine::IEngineReport> report;
    EXPECT_EQ(KXEngine::CreateEngineReport(report.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineCollection> sections;
    EXPECT_EQ(report->GetCollection(u"Sections", sections.GetAddressOf()), S_OK);
    ComPtr<KXEngine::IEngineObject> header;
    EXPECT_EQ(sections->AddOfClass(u"ReportHeader", header.GetAddressOf()), S_OK);
    header->PutDouble(u"Height", kControls * 0.6 + 1.0);
    for (int i = 0; i < kControls; ++i) {
        const LONG type = kTypes[i % std::size(kTypes)];
        const std::u16string name = u"Item" + std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'0' + i / 26);
        const double top = 0.2 + i * 0.6;
        ComPtr<KXEngine::IEngineObject> control =
            KXTest::AddEngineControl(header.Get(), type, name.c_str(), 1.0, top, 3.0, 0.5);
        switch (type) {
        case 1: control->PutText(u"Text", u"合计 Total"); break;
        case 4: control->PutText(u"DataField", u"Customer"); break;
        case 8: control->PutText(u"Text", u"备注 A memo over its lines."); break;
        case 2: control->PutLong(u"ShapeType", 1 + i % 3); break;
        case 10:
            control->PutDouble(u"X2", 4.0);
            control->PutDouble(u"Y2", top);
            break;
        }
    }
    return report;
}

class LargeMoveUndoTest : public KXTest::DesignerFixture {
protected:
    void SetUp() override
    {
        KXTest::ResetScriptableServices();
        engine = BuildReport();
        ASSERT_NO_FATAL_FAILURE(OpenDesigner(engine.Get(), QSize(1000, 800)));
        section = dynamic_cast<CDSSection*>(impl->GetReport()->ReportHeaders().front().get());
        ASSERT_NE(section, nullptr);
        ASSERT_EQ(section->GetCell(0)->GetControlCount(), kControls);
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(Top(), key, m); }
    CDSControl* Control(int i) const { return section->GetCell(0)->GetControl(i); }
    // The engine text of the whole design with everything it holds.
    QByteArray DesignText() const
    {
        BYTE* buffer = nullptr;
        LONG size = 0;
        EXPECT_TRUE(impl->GetReport()->Serialize(true, &buffer, &size));
        QByteArray text(reinterpret_cast<const char*>(buffer), qsizetype(size));
        CoTaskMemFree(buffer);
        return text;
    }
    std::vector<CDSObject*> Selected() const { return impl->GetController()->GetSelectionSet()->Objects(); }
    // The value the inspector shows in a row, by the row's English name.
    QString Shown(const char* row) const
    {
        KXProperty::CPropertyGrid& grid = impl->GetInspector()->GetGrid();
        const int index = grid.FindRow(QString::fromLatin1(row));
        EXPECT_GE(index, 0) << row;
        if (index < 0)
            return {};
        QString text;
        grid.Rows()[size_t(index)].Property()->GetValueText(text, true);
        return text;
    }
    KXUndoRedo::CUndoManager* Undo() const { return impl->GetController()->GetUndoManager(); }
    std::vector<QByteArray> RecordTexts() const
    {
        std::vector<QByteArray> texts;
        const auto* group = dynamic_cast<const KXUndoRedo::CMacroMemento*>(Undo()->GetAt(0));
        EXPECT_NE(group, nullptr);
        for (int i = 0; group && i < group->GetCount(); ++i) {
            const auto* record = dynamic_cast<const KXUndoRedo::CObjectPropertyMemento*>(group->GetChild(i));
            EXPECT_NE(record, nullptr);
            if (record)
                texts.emplace_back(reinterpret_cast<const char*>(record->GetText().Data()), record->GetText().Length());
        }
        return texts;
    }

    CDSSection* section = nullptr;
};

TEST_F(LargeMoveUndoTest, UndoAndRedoOfAKeyedMoveBringBackEachState)
{
    // A click on the first control, then Ctrl+A over the band.
    const RECT first = Control(0)->GetSectionRect();
    QTest::mouseClick(Top(), Qt::LeftButton, Qt::NoModifier,
                      section->mapTo(&host, QPoint((first.left + first.right) / 2, (first.top + first.bottom) / 2)));
    Key(Qt::Key_A, Qt::ControlModifier);
    const std::vector<CDSObject*> selected = Selected();
    ASSERT_EQ(selected.size(), size_t(kControls));
    const QByteArray before = DesignText();
    const QString leftBefore = Shown("Location");
    ASSERT_FALSE(leftBefore.isEmpty());

    Key(Qt::Key_Right);
    const QByteArray after = DesignText();
    const QString leftAfter = Shown("Location");
    ASSERT_NE(after, before);
    ASSERT_NE(leftAfter, leftBefore);
    ASSERT_EQ(Undo()->GetCount(), 1);
    for (int i = 0; i < kControls; ++i)
        EXPECT_GT(Control(i)->GetBoundsRect().left, 0);
    const std::vector<QByteArray> made = RecordTexts();
    ASSERT_EQ(made.size(), size_t(kControls));
    const int32_t weight = Undo()->GetAt(0)->GetWeight();

    // Twice over, so that the records' swapped texts are tried both ways.
    for (int round = 0; round < 2; ++round) {
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(DesignText(), before) << round;
        EXPECT_EQ(Shown("Location"), leftBefore) << round;
        EXPECT_EQ(Selected(), selected) << round;
        EXPECT_FALSE(Undo()->CanUndo());
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(DesignText(), after) << round;
        EXPECT_EQ(Shown("Location"), leftAfter) << round;
        EXPECT_EQ(Selected(), selected) << round;
        EXPECT_FALSE(Undo()->CanRedo());
        // The records hold the texts from before the move again, as when made.
        EXPECT_EQ(RecordTexts(), made) << round;
        EXPECT_EQ(Undo()->GetAt(0)->GetWeight(), weight) << round;
    }
}

} // namespace
