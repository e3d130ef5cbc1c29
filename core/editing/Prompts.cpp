/*
 * Maps each question to its wording and default button; a value outside the enumeration gets an
 * empty text with Cancel as default.
 */
#include "core/editing/Prompts.h"

QString questionCaption() { return QStringLiteral("提示"); }

QuestionText questionText(Question q)
{
    switch (q) {
    case Question::DeleteCmd:
        return {QStringLiteral("确定删除这条指令?"), false};
    case Question::DeleteRecord:
        return {QStringLiteral("Delete record?"), false, true};
    case Question::DeleteRows:
        return {QStringLiteral("确定删除选中的%1条指令?"), false};
    case Question::NewProject:
        return {QStringLiteral("确认开始一个新工程？请确认当前工程已经保存"), true};
    case Question::ConfirmExit:
        return {QStringLiteral("您确认退出？请确认已经保存当前工程"), true};
    }
    return {};
}

QString deleteRowsText(int rows)
{
    // The stored text carries a %1 placeholder, so 3 rows give "确定删除选中的3条指令?".
    return questionText(Question::DeleteRows).text.arg(rows);
}
