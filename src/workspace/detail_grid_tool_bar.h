#pragma once
// CDetailGridToolBar: the flat toolbar in the detail grid's title strip. It
// steps through the grid's columns, holds the column number box and starts
// the grid's database and collection commands. Command ids are string ids:
// the same number gives the tooltip.
#include "platform/win/win_types.h"

#include <QLineEdit>
#include <QToolBar>

#include <functional>

class QAction;

namespace KXDesign {

// Command ids of the buttons.
inline constexpr UINT kCmdFirstColumn = 25004;
inline constexpr UINT kCmdPrevColumn = 25005;
inline constexpr UINT kCmdNextColumn = 25006;
inline constexpr UINT kCmdLastColumn = 25007;
inline constexpr UINT kCmdDatabase = 25070;
inline constexpr UINT kCmdAutoGenFields = 25090;
inline constexpr UINT kCmdAutoGenColumns = 25091;
inline constexpr UINT kCmdFieldCollection = 25092;
inline constexpr UINT kCmdColumnCollection = 25093;
inline constexpr UINT kCmdGroupCollection = 25094;
inline constexpr UINT kCmdColumnTitleLayout = 25095;

// The go-to-column index that the grid clamps to its last column.
inline constexpr int kLastColumnIndex = 1000;
inline constexpr int kColumnBoxMaxChars = 2;

// Button and image sizes of the flat toolbar.
inline constexpr int kGridToolButtonWidth = 23;
inline constexpr int kGridToolButtonHeight = 22;
inline constexpr int kGridToolImageSize = 16;
inline constexpr int kColumnBoxWidth = 26;
inline constexpr int kColumnBoxHeight = 20;

// The column number box: applies a modified text on Enter or focus loss.
class CColumnNumberBox final : public QLineEdit {
public:
    using ApplyHandler = std::function<void(int)>;
    CColumnNumberBox(QWidget* parent, ApplyHandler apply);

    // Shows the index and clears the modified mark.
    void ShowIndex(int index);
    // The typed text as a decimal number (leading digits; 0 without any).
    static int ParseIndex(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void ApplyIfModified();

    ApplyHandler m_apply;
};

class CDetailGridToolBar final : public QToolBar {
public:
    using CommandHandler = std::function<void(UINT)>;
    CDetailGridToolBar(QWidget* parent, CommandHandler command, CColumnNumberBox::ApplyHandler applyColumn);
    ~CDetailGridToolBar() override;

    // The button of a command id, null for none.
    QAction* GetButton(UINT command) const;
    QWidget* GetButtonWidget(UINT command) const;
    CColumnNumberBox* GetColumnBox() const { return m_columnBox; }
    // The right edge of the last button.
    int GetBarWidth() const;
    // The command ids of the buttons in their order.
    static const std::vector<UINT>& ButtonCommands();
    // The image resource ids of the buttons in the same order.
    static const std::vector<int>& ButtonImages();

protected:
    // Flat: the band container's fill shows through.
    void paintEvent(QPaintEvent* event) override;

private:
    QAction* AddButton(UINT command, int image);

    CommandHandler m_command;
    CColumnNumberBox* m_columnBox = nullptr;
    std::vector<QAction*> m_buttons;
};

} // namespace KXDesign
