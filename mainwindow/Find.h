#pragma once

#include <QDialog>

class GridModel;
class QLineEdit;
class QPushButton;

// The grid's find dialog (Ctrl+F): looks for a text in the grid's cells and
// makes the next matching row current, wrapping round at the end. It stays
// open for "查找下一个" and keeps its text between uses.
class TFindFrm : public QDialog
{
    Q_OBJECT

public:
    TFindFrm(GridModel &model, QWidget *parent);

    // Search from the row after the current one; says so when nothing matches.
    // True when a row was found.
    bool btn_FindNextClick();

    QLineEdit *edt_Find = nullptr;
    QPushButton *btn_FindNext = nullptr;
    QPushButton *btn_Close = nullptr;

    static QString notFoundText(const QString &text);

private:
    GridModel &m_model;
};
