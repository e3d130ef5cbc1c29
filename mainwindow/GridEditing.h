#pragma once

#include <QObject>
#include <QtGlobal>
#include <chrono>
#include <functional>

class EditFlow;
class QAction;
class TProgramGrid;

// The grid's editing actions and the first sections of its context menu:
// 编辑; 撤销, 重做; 剪切, 复制, 粘贴, 删除; 上移, 下移; 全选, 查找. Each has
// its shortcut wherever the focus is in the grid's window (编辑's Enter only
// in the grid: elsewhere Enter presses the button that has the focus), is
// shown with it in the menu, and is disabled where it cannot act. Every
// change goes through the editing flow; copy only reads the table.
class GridEditing : public QObject
{
    Q_OBJECT

public:
    // `insertChecked` tells where a paste goes: before the current row
    // (true, as 插入命令 does for a new command) or after the last row.
    // Belongs to the grid and goes with it.
    GridEditing(TProgramGrid &grid, EditFlow &flow, std::function<bool()> insertChecked);

    QAction *act_Edit = nullptr;
    QAction *act_Undo = nullptr;
    QAction *act_Redo = nullptr;
    QAction *act_Cut = nullptr;
    QAction *act_Copy = nullptr;
    QAction *act_Paste = nullptr;
    QAction *act_Delete = nullptr;
    QAction *act_MoveUp = nullptr;
    QAction *act_MoveDown = nullptr;
    QAction *act_SelectAll = nullptr;
    QAction *act_Find = nullptr;

    // Enter and the double-click: the current row's dialog, or why there is
    // none for a row of a kind the editor does not know.
    void editCurrentRow();
    void copy();
    void cut();
    // Shows why, and pastes nothing, when the clipboard holds anything but
    // rows. A paste that takes longer than half a second shows its progress
    // and can be cancelled; nothing is pasted then.
    void paste();
    // For tests: how long a paste runs before it shows its progress.
    void setProgressAfter(std::chrono::milliseconds after) { m_progressAfter = after; }

    // Enabled where each can act, for the rows selected now.
    void updateActions();

    static QString pasteFailedText(const QString &reason);
    // ROW counted from 0.
    static QString unknownKindText(int row, qint32 kind);

private:
    QAction *makeAction(const char *name, const QString &text, const QList<QKeySequence> &keys,
                        std::function<void()> run);
    void updatePaste();

    TProgramGrid &m_grid;
    EditFlow &m_flow;
    std::function<bool()> m_insertChecked;
    std::chrono::milliseconds m_progressAfter{500};
};
