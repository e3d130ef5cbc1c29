#pragma once

#include "core/files/SettingsFiles.h"
#include "core/pulses/PulseMath.h"

#include <QDialog>
#include <QString>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The pulse conversion calculator "脉冲单位转换": one modal dialog for the
// life of the program. It reads its settings file when it is created and
// writes it when it is destroyed. The dialog itself checks nothing: its
// texts are read only by the calculate-button procedure.
class TCalcFrm : public QDialog
{
    Q_OBJECT

public:
    // Without `settingsFile`, the INI file named after the program, in its
    // folder, or in the user's configuration folder where the program's
    // folder cannot be written (see SettingsFiles.h).
    explicit TCalcFrm(QWidget *parent = nullptr, const QString &settingsFile = QString());
    TCalcFrm(QWidget *parent, const SettingsFiles &place);
    ~TCalcFrm() override;

    static QString defaultSettingsFile();
    // Where the settings will be written.
    const QString &settingsFile() const { return m_place.writeTo; }

    // The modal run, on top of `over` (the dialog whose button opened it);
    // true only when it closed with OK. Mode and texts stay as they were left.
    bool ShowModal(QWidget *over = nullptr);

    // The mode and the four texts as they stand.
    PulseInputs inputs() const;

    QGroupBox *grp_Kind = nullptr;
    QRadioButton *rb_Line = nullptr;
    QRadioButton *rb_Circle = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edt_Angle = nullptr;
    QLabel *lb_Acc = nullptr;
    QLineEdit *edt_Div = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *edt_Pitch = nullptr;
    QGroupBox *grp_Value = nullptr;
    QLineEdit *edt_Calc = nullptr;
    QGroupBox *grp_Var = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *btn_NO = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormCreate();  // loads the settings file
    void FormDestroy(); // saves it; a failure is shown as a warning, exit goes on

    SettingsFiles m_place;
};

// The one calculator of the running program (the last one created), or nullptr.
TCalcFrm *CalcFrm();
