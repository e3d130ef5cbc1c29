#include "dialogs/flow/ObjectStatus.h"

#include "core/record/Kinds.h"
#include "dialogs/DialogKit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

struct ObjectStatusVariant
{
    int kind;
    const char *objectSuffix; // "第" + i + this
    const char *piecePrefix;  // the description's status piece: "[" + this + the status + "]"
    QStringList description;  // lines of mmo_Description
};

const QStringList &outputDescription()
{
    static const QStringList lines{QStringLiteral("指定通道输出指定电平"),
                                   QStringLiteral("注意:不同的外部电路，输出的电平不一样"),
                                   QStringLiteral("，请先验证")};
    return lines;
}

// The two waits differ in their wording ("再" against "在", the closing
// "。"); each line stands here exactly as the dialog shows it.
const ObjectStatusVariant Variants[] = {
    {Axis_Status, "轴", "",
     {QStringLiteral("等待指定的运动状态产生，再未达到条件"),
      QStringLiteral("时本指令所在任务一直等待")}},
    {In_Status, "通道", "等待",
     {QStringLiteral("等待指定的运动状态产生，在未达到条件"),
      QStringLiteral("时本指令所在任务一直等待。"),
      QStringLiteral("外部电路不通的连接决定有效电平高低，"),
      QStringLiteral("请用Dorrifex确认")}},
    {Optic_Out, "通道", "输出", outputDescription()},
    {OC_Out, "通道", "输出", outputDescription()},
};

} // namespace

TObjectStatusFrm::TObjectStatusFrm(int kind, QWidget *parent)
    : TCmdFrm(kind, Frame(317), parent)
{
    const ObjectStatusVariant &row = variantOf(Variants, kind);
    cbb_Motor = addObjectList();

    // The status list stands under the object list without a label of its own.
    cbb_Status = new QComboBox(grp_Input);
    cbb_Status->setObjectName(QStringLiteral("cbb_Status"));
    cbb_Status->setEditable(false);
    cbb_Status->addItems(namedEntries(facts().value.holds)); // the states or the levels
    cbb_Status->setCurrentIndex(0);
    inputLayout()->insertWidget(inputLayout()->indexOf(mmo_Description), cbb_Status);

    setDescription(row.description);
    FormCreate();
}

void TObjectStatusFrm::FormCreate()
{
    const ObjectStatusVariant &row = variantOf(Variants, kind());
    fillList(cbb_Motor, facts().object, QString::fromUtf8(row.objectSuffix), 0);
}

void TObjectStatusFrm::SetCmd(const TRunCmd &ACmd)
{
    selectIndex(cbb_Motor, ACmd.CmdObject);
    selectIndex(cbb_Status, ACmd.CmdValue);
}

void TObjectStatusFrm::GetCmd(TRunCmd &ACmd)
{
    ACmd.CmdID = quint16(kind());
    ACmd.CmdObject = objectOf(cbb_Motor);
    ACmd.CmdValue = cbb_Status->currentIndex();
    ACmd.CmdValue2 = 0;
    ACmd.CmdValue3 = 0;
}

QString TObjectStatusFrm::GetName()
{
    const int status = cbb_Status->currentIndex();
    if (status < 0)
        return QString();
    const QString prefix = QString::fromUtf8(variantOf(Variants, kind()).piecePrefix);
    return bracket(selectedText(cbb_Motor)) + bracket(prefix + cbb_Status->itemText(status));
}
