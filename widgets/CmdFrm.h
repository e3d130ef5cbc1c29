#pragma once

#include "core/record/CmdDialog.h"
#include "core/record/Kinds.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The frame every command dialog shares: a fixed, centred dialog captioned
// from the kind table, the input group `grp_Input` on top (controls, then the
// description box `mmo_Description`), and `grp_Var` at the bottom with
// `Btn_OK` "确定" (default button, closes with OK) and `btn_NO` "取消"
// (Esc, closes with Cancel). The close box is Cancel as well.
//
// A concrete dialog builds its controls in its constructor with the helpers
// below, in the order they stand top to bottom, then runs its own creation
// handler (list fills) once.
class TCmdFrm : public QDialog, public CmdDialog
{
    Q_OBJECT

public:
    struct Frame
    {
        int clientHeight;
        int clientWidth = 306;       // 310 for the loop and interpolation-wait dialogs
        QString inputCaption;        // grp_Input has no caption but in the loop dialogs
        bool hasDescription = true;  // the loop and interpolation-wait dialogs have none

        explicit Frame(int height) : clientHeight(height) {}
        Frame &width(int w) { clientWidth = w; return *this; }
        Frame &caption(const QString &c) { inputCaption = c; return *this; }
        Frame &withoutDescription() { hasDescription = false; return *this; }
    };

    TCmdFrm(int kind, const Frame &frame, QWidget *parent = nullptr);

    int kind() const { return m_kind; }
    // The kind's row of the kind table: among others what each list offers.
    const KindInfo &facts() const { return kindInfo(m_kind); }

    // The modal run: true only when the dialog closed through Btn_OK.
    bool ShowModal() override;

    QGroupBox *grp_Input = nullptr;
    QGroupBox *grp_Var = nullptr;
    QPlainTextEdit *mmo_Description = nullptr; // nullptr where the dialog has none
    QPushButton *Btn_OK = nullptr;
    QPushButton *btn_NO = nullptr;

protected:
    // Btn_OK's click. The default closes with OK; a dialog that checks its
    // input overrides it, shows its notice and returns without closing.
    virtual void Btn_OKClick();

    // Building blocks, added top to bottom inside grp_Input.
    QLabel *addLabel(const char *name, const QString &text);
    QComboBox *addList(const char *labelName, const QString &labelText, const char *listName,
                       const QStringList &placeholderItems = {});
    // The list most dialogs start with: `Label2` "对象" over `cbb_Motor`,
    // holding the form's placeholder channels until the creation handler fills it.
    QComboBox *addObjectList();
    static const QStringList &placeholderChannels();
    QLineEdit *addEdit(const char *labelName, const QString &labelText, const char *editName,
                       const QString &initialText);
    // A widget to the right of an edit made by addEdit (a "计算" button).
    void placeBeside(QLineEdit *edit, QWidget *widget);
    void setDescription(const QStringList &lines);
    QVBoxLayout *inputLayout() const { return m_inputLayout; }

    // Shared behaviour of the list fills and conversions.
    // The list fill at creation: "第" + i + suffix for every position the offer holds.
    static void fillList(QComboBox *list, const Offer &offer, const QString &suffix, int selected);
    static void selectIndex(QComboBox *list, int index); // outside the list: no selection
    static quint16 objectOf(const QComboBox *list);      // the selected index, -1 as 65535
    static qint32 valueOf(const QLineEdit *edit);        // the integer conversion; may raise
    static QString selectedText(const QComboBox *list);  // empty without a selection
    static QString bracket(const QString &text) { return QLatin1Char('[') + text + QLatin1Char(']'); }

    void showEvent(QShowEvent *event) override;

private:
    void focusFirstInput();

    int m_kind;
    bool m_shownBefore = false;
    QVBoxLayout *m_inputLayout = nullptr;
};
