/*
 * Creates the grid's editing actions, keeps their enabled states up to date and carries them out.
 * Cutting, deleting and moving pass the grid's selected rows to the editing flow, which changes
 * the table; copying and pasting go through the clipboard, where rows travel both in a format of
 * their own and as text. One refresh follows the table, the selection and the undo history,
 * another the clipboard. A paste turns the clipboard's contents into rows first and reaches the
 * flow only when that has succeeded.
 */
#include "mainwindow/GridEditing.h"

#include "core/editing/ClipboardRows.h"
#include "core/editing/EditFlow.h"
#include "core/editing/Prompts.h"
#include "core/record/AppError.h"
#include "core/record/Kinds.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridModel.h"
#include "widgets/ErrorBox.h"
#include "widgets/MessageBoxes.h"
#include "widgets/ProgressWait.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

// The grid must already have its model: the connections below are made to the model and selection
// model it has now, and would not follow a later replacement.
GridEditing::GridEditing(TProgramGrid &grid, EditFlow &flow, std::function<bool()> insertChecked)
    : QObject(&grid), m_grid(grid), m_flow(flow), m_insertChecked(std::move(insertChecked))
{
    act_Edit = makeAction("act_Edit", QStringLiteral("编辑"), {Qt::Key_Enter, Qt::Key_Return},
                          [this] { editCurrentRow(); });
    // Has to come after makeAction(), which gives every action the window-wide context.
    act_Edit->setShortcutContext(Qt::WidgetShortcut);
    act_Undo = makeAction("act_Undo", QStringLiteral("撤销"), {QKeySequence(Qt::CTRL | Qt::Key_Z)},
                          [this] { m_flow.Undo(); });
    act_Redo = makeAction("act_Redo", QStringLiteral("重做"),
                          {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
                          [this] { m_flow.Redo(); });
    act_Cut = makeAction("act_Cut", QStringLiteral("剪切"), {QKeySequence(Qt::CTRL | Qt::Key_X)},
                         [this] { cut(); });
    act_Copy = makeAction("act_Copy", QStringLiteral("复制"), {QKeySequence(Qt::CTRL | Qt::Key_C)},
                          [this] { copy(); });
    act_Paste = makeAction("act_Paste", QStringLiteral("粘贴"), {QKeySequence(Qt::CTRL | Qt::Key_V)},
                           [this] { paste(); });
    act_Delete = makeAction("act_Delete", QStringLiteral("删除"),
                            {QKeySequence(Qt::CTRL | Qt::Key_Delete)}, [this] {
                                // One row is asked for with the grid's own "Delete record?".
                                m_flow.DeleteRows(m_grid.selectedRows(), Question::DeleteRecord);
                            });
    act_MoveUp = makeAction("act_MoveUp", QStringLiteral("上移"), {QKeySequence(Qt::ALT | Qt::Key_Up)},
                            [this] { m_flow.MoveRows(m_grid.selectedRows(), -1); });
    act_MoveDown = makeAction("act_MoveDown", QStringLiteral("下移"),
                              {QKeySequence(Qt::ALT | Qt::Key_Down)},
                              [this] { m_flow.MoveRows(m_grid.selectedRows(), +1); });
    act_SelectAll = makeAction("act_SelectAll", QStringLiteral("全选"),
                               {QKeySequence(Qt::CTRL | Qt::Key_A)}, [this] { m_grid.selectAll(); });
    act_Find = makeAction("act_Find", QStringLiteral("查找"), {QKeySequence(Qt::CTRL | Qt::Key_F)},
                          [this] { m_grid.openFind(); });

    m_grid.addMenuSection({act_Edit});
    m_grid.addMenuSection({act_Undo, act_Redo});
    m_grid.addMenuSection({act_Cut, act_Copy, act_Paste, act_Delete});
    m_grid.addMenuSection({act_MoveUp, act_MoveDown});
    m_grid.addMenuSection({act_SelectAll, act_Find});

    // The enabled states follow the table, the selection and the clipboard:
    // once per action of the flow, when it is done, and otherwise as the
    // table or the selection change.
    const auto follow = [this] {
        // One action of the flow can raise many table signals. They are skipped while it runs, and
        // historyChanged, connected below without this test, brings the refresh.
        if (!m_flow.isChanging())
            updateActions();
    };
    QAbstractItemModel *model = m_grid.model();
    // These two signals have the same parameters, so one list can hold both; modelReset, rowsMoved
    // and dataChanged differ and are connected singly.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, follow);
    connect(model, &QAbstractItemModel::modelReset, this, follow);
    connect(model, &QAbstractItemModel::rowsMoved, this, follow);
    connect(model, &QAbstractItemModel::dataChanged, this, follow);
    connect(m_grid.selectionModel(), &QItemSelectionModel::selectionChanged, this, follow);
    // The menu shows the states as they are when it is built, so both refreshes run just before
    // that.
    connect(&m_grid, &TProgramGrid::aboutToShowMenu, this, [this] {
        updateActions();
        updatePaste();
    });
    connect(&m_flow, &EditFlow::historyChanged, this, &GridEditing::updateActions);
    if (QClipboard *clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &GridEditing::updatePaste);
    // No signal has arrived yet, so the first states are set by hand.
    updateActions();
    updatePaste();
}

// The action is a child of this object and goes with it. NAME becomes the object name, by which
// the action can be looked up; `run` is kept inside the connection and called through guarded() on
// each trigger.
QAction *GridEditing::makeAction(const char *name, const QString &text,
                                  const QList<QKeySequence> &keys, std::function<void()> run)
{
    auto *action = new QAction(text, this);
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(keys);
    // After a toolbar button or 插入命令 the keys still act on the rows.
    action->setShortcutContext(Qt::WindowShortcut);
    action->setShortcutVisibleInContextMenu(true);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { guarded(run); });
    return action;
}

void GridEditing::updateActions()
{
    // The selection is empty only when the table is, so hasRows also serves for actions that do
    // not depend on which rows are selected, such as act_SelectAll.
    const RowSpans rows = m_grid.selectedRows();
    const bool hasRows = !rows.empty();
    act_Edit->setEnabled(hasRows);
    act_Undo->setEnabled(m_flow.canUndo());
    act_Redo->setEnabled(m_flow.canRedo());
    act_Cut->setEnabled(hasRows);
    act_Copy->setEnabled(hasRows);
    act_Delete->setEnabled(hasRows);
    act_MoveUp->setEnabled(m_flow.canMoveRows(rows, -1));
    act_MoveDown->setEnabled(m_flow.canMoveRows(rows, +1));
    act_SelectAll->setEnabled(hasRows);
}

void GridEditing::updatePaste()
{
    // Asked only when the clipboard changes or the menu opens: on some
    // desktops every look at the clipboard asks the program that owns it.
    const QClipboard *clipboard = QGuiApplication::clipboard();
    const QMimeData *data = clipboard ? clipboard->mimeData() : nullptr;
    // Any text enables the action. Whether it really describes rows is found out by paste(), which
    // reports the failure; parsing it here would repeat that work at every clipboard change.
    act_Paste->setEnabled(data && (data->hasFormat(ClipboardRows::mimeType()) || data->hasText()));
}

namespace {

// Copies the rows out in the order of the runs. A run's end() is one past its last row: a run with
// first 2 and end() 5 gives rows 2, 3 and 4.
QList<ProgramRow> rowsOf(const ProgramTable &table, const RowSpans &spans)
{
    QList<ProgramRow> rows;
    rows.reserve(rowCount(spans));
    for (const RowSpan &s : spans)
        for (int r = s.first; r < s.end(); ++r)
            rows.append(table.row(r));
    return rows;
}

} // namespace

void GridEditing::copy()
{
    const QList<ProgramRow> rows = rowsOf(m_grid.gridModel()->table(), m_grid.selectedRows());
    // With nothing to copy, the clipboard keeps what it had.
    if (rows.isEmpty())
        return;
    auto *data = new QMimeData;
    data->setText(ClipboardRows::toText(rows));
    // The same rows a second time, in the format paste() prefers; the text is there for other
    // programs. The clipboard takes ownership of `data` below, so it is not deleted here.
    data->setData(ClipboardRows::mimeType(), ClipboardRows::toData(rows));
    QGuiApplication::clipboard()->setMimeData(data);
}

void GridEditing::cut()
{
    const RowSpans rows = m_grid.selectedRows();
    if (rows.empty())
        return;
    // copy() reads the rows from the table, so it must run before the flow is given them to cut.
    copy();
    m_flow.CutRows(rows);
}

void GridEditing::editCurrentRow()
{
    const ProgramTable &table = m_grid.gridModel()->table();
    // An empty table has no current row to read, so this test precedes currentRow().
    if (table.IsEmpty())
        return;
    const qint32 kind = table.currentRow().CmdID;
    if (!isKind(kind)) {
        showMessageBox(m_grid.window(), QMessageBox::Information, questionCaption(),
                       unknownKindText(table.RecNo(), kind), "UnknownKindBox");
        return;
    }
    m_flow.EditCurrentRow();
}

// The message counts rows from 1: row 4 with kind 99 reads 第5行 and CmdID=99.
QString GridEditing::unknownKindText(int row, qint32 kind)
{
    return QStringLiteral("第%1行是本程序不认识的指令（CmdID=%2），没有可以编辑它的对话框。")
        .arg(row + 1)
        .arg(kind);
}

QString GridEditing::pasteFailedText(const QString &reason)
{
    return QStringLiteral("无法粘贴剪贴板中的内容：\n%1。").arg(reason);
}

// Works in three steps: take the contents, turn them into rows under runWithProgress(), then hand
// the rows to the flow. Cancelling or an AppError leaves before the third step, so the table is
// never left with part of a paste.
void GridEditing::paste()
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    // The clipboard's contents are taken here: the work reads them on a
    // thread of its own while the program waits.
    const bool ours = data && data->hasFormat(ClipboardRows::mimeType());
    // Only one of the two is filled. The own format wins when both are present, as they are after
    // copy().
    const QByteArray own = ours ? data->data(ClipboardRows::mimeType()) : QByteArray();
    const QString text = !ours && data ? data->text() : QString();
    // Empty until the work has produced a result, which keeps "no result" apart from a list
    // without rows.
    std::optional<QList<ProgramRow>> rows;
    try {
        const bool done = runWithProgress(
            m_grid.window(), questionCaption(), QStringLiteral("正在粘贴剪贴板中的指令…"),
            [&](const WorkProgress &progress) {
                // Only the text reader is given `progress`. The lambda writes to `rows` by
                // reference, which is why `rows` is read only after runWithProgress() has
                // returned.
                if (ours)
                    rows = ClipboardRows::fromData(own);
                else
                    rows = ClipboardRows::fromText(text, progress);
            },
            m_progressAfter);
        if (!done || !rows)
            return; // cancelled: nothing pasted
    } catch (const AppError &e) {
        showMessageBox(m_grid.window(), QMessageBox::Warning, questionCaption(),
                       pasteFailedText(e.message()), "PasteBox");
        return;
    }
    // The place is asked for only now, so the state that counts is the one after the reading.
    // Without a callback the answer is false, and the rows go after the last row.
    m_flow.PasteRows(std::move(*rows), m_insertChecked && m_insertChecked());
}
