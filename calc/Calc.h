#pragma once

#include <QDialog>
#include <QString>

// The pulse conversion calculator "脉冲单位转换": one modal dialog for the
// life of the program. It reads its settings file when it is created and
// writes it when it is destroyed.
class TCalcFrm : public QDialog
{
    Q_OBJECT

public:
    // `settingsFile` defaults to the INI file named after the program, in its folder.
    explicit TCalcFrm(QWidget *parent = nullptr, const QString &settingsFile = defaultSettingsFile());
    ~TCalcFrm() override;

    static QString defaultSettingsFile();
    const QString &settingsFile() const { return m_settingsFile; }

private:
    QString m_settingsFile;
};

// The one calculator of the running program (the last one created), or nullptr.
TCalcFrm *CalcFrm();
