#pragma once

#include <QString>

// The questions the editor asks before it removes rows or closes. Each one
// is an OK/Cancel box with the question icon, captioned "提示".
// DeleteRecord is the grid's own question (Ctrl+Delete), captioned with the
// application's title rather than "提示". DeleteRows asks once for several
// selected rows, whichever way the delete came.
enum class Question { DeleteCmd, DeleteRecord, DeleteRows, NewProject, ConfirmExit };

struct QuestionText
{
    QString text;
    bool okIsDefault; // false: Cancel is the default button
    bool applicationCaption = false; // captioned with the application's title
};

QString questionCaption(); // "提示"
QuestionText questionText(Question q);
// The DeleteRows question for that many rows.
QString deleteRowsText(int rows);

// How the editor asks. The main window answers with a real message box;
// tests answer with a double.
class Asker
{
public:
    virtual ~Asker() = default;
    // True only when the user answered OK.
    virtual bool confirm(Question q) = 0;
    // The DeleteRows question, naming how many rows.
    virtual bool confirmDeleteRows(int /*rows*/) { return confirm(Question::DeleteRows); }
};
