#include "calc/Calc.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace {
TCalcFrm *g_calc = nullptr;
}

TCalcFrm *CalcFrm() { return g_calc; }

QString TCalcFrm::defaultSettingsFile()
{
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName()
        + QStringLiteral(".ini");
}

TCalcFrm::TCalcFrm(QWidget *parent, const QString &settingsFile)
    : QDialog(parent), m_settingsFile(settingsFile)
{
    setObjectName(QStringLiteral("CalcFrm"));
    setWindowTitle(QStringLiteral("脉冲单位转换"));
    g_calc = this;
}

TCalcFrm::~TCalcFrm()
{
    if (g_calc == this)
        g_calc = nullptr;
}
