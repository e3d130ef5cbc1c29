/*
 * Builds the modal calculator dialog, whose fields hold a motor's step angle, subdivision, pitch
 * and a value to convert, and keeps those fields in a settings file between runs. The constructor
 * creates the controls with default values, then FormCreate overlays what the file stores; the
 * destructor has FormDestroy write the current state back. Both walk the same calcstore table and
 * find controls by object name, so those names tie the window to the file. Callers run ShowModal
 * and then read the raw texts through inputs; no arithmetic is done here.
 */
#include "calc/Calc.h"

#include "core/files/CalcStore.h"
#include "core/files/IniFile.h"
#include "widgets/ErrorBox.h"
#include "widgets/MessageBoxes.h"
#include "widgets/UiFont.h"
#include "widgets/WindowParts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

#include <limits>

namespace {

// The calculator built last, or null when that one is gone; it is a plain pointer and owns
// nothing.
TCalcFrm *g_calc = nullptr;

// The object name is what findChild matches when settings are loaded and saved, so a renamed
// control no longer finds its stored entry.
template <class W>
W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A stored check state applies like a click on a radio button would, and
// False unchecks the button even when it is the checked one of its group,
// so that a file may leave both buttons unchecked (which counts as rotary).
void applyCheckState(QRadioButton *button, bool checked)
{
    if (checked || !button->isChecked()) {
        button->setChecked(checked);
        return;
    }
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group, so
    // exclusivity is lifted for this one call and then restored.
    button->setAutoExclusive(false);
    button->setChecked(false);
    button->setAutoExclusive(true);
}

} // namespace

TCalcFrm *CalcFrm() { return g_calc; }

QString TCalcFrm::defaultSettingsFile()
{
    // Only the last suffix is dropped: /opt/tools/edit.v2.exe gives /opt/tools/edit.v2.ini.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName()
        + QStringLiteral(".ini");
}

// An explicit path serves for both reading and writing; an empty one leaves the choice to
// chooseSettingsFiles.
TCalcFrm::TCalcFrm(QWidget *parent, const QString &settingsFile)
    : TCalcFrm(parent, settingsFile.isEmpty()
                           ? chooseSettingsFiles(defaultSettingsFile(), userSettingsFile(defaultSettingsFile()))
                           : SettingsFiles{settingsFile, settingsFile})
{
}

TCalcFrm::TCalcFrm(QWidget *parent, const SettingsFiles &place)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                          | Qt::MSWindowsFixedSizeDialogHint),
      m_place(place)
{
    setObjectName(QStringLiteral("CalcFrm"));
    setWindowTitle(QStringLiteral("脉冲单位转换"));
    setFont(uiFont(8));
    setFixedSize(273, 329);
    setModal(true);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(4, 4, 4, 4);

    grp_Kind = named(new QGroupBox(QStringLiteral("参数"), this), "grp_Kind");
    auto *kind = new QGridLayout(grp_Kind);
    rb_Line = named(new QRadioButton(QStringLiteral("直线"), grp_Kind), "rb_Line");
    rb_Circle = named(new QRadioButton(QStringLiteral("旋转"), grp_Kind), "rb_Circle");
    rb_Line->setChecked(true);
    kind->addWidget(rb_Line, 0, 0);
    kind->addWidget(rb_Circle, 0, 1);
    // The last two parameters are references to the members, so each call also sets the label and
    // edit fields of the form.
    auto addRow = [&](int row, const char *labelName, const QString &labelText, const char *editName,
                      const QString &text, QLabel *&label, QLineEdit *&edit) {
        label = named(new QLabel(labelText, grp_Kind), labelName);
        edit = named(new QLineEdit(text, grp_Kind), editName);
        edit->setMaxLength(std::numeric_limits<int>::max()); // no length limit of our own
        label->setBuddy(edit);
        kind->addWidget(label, row, 0);
        kind->addWidget(edit, row, 1);
    };
    // The texts given here are the defaults that remain when the file has no entry for a field.
    addRow(1, "Label2", QStringLiteral("电机步距角"), "edt_Angle", QStringLiteral("1.8"), Label2, edt_Angle);
    addRow(2, "lb_Acc", QStringLiteral("细分"), "edt_Div", QStringLiteral("8"), lb_Acc, edt_Div);
    addRow(3, "Label1", QStringLiteral("螺距/传动比"), "edt_Pitch", QStringLiteral("1"), Label1, edt_Pitch);
    outer->addWidget(grp_Kind, 1);

    grp_Value = named(new QGroupBox(QStringLiteral("值([mm][mm/s][mm/s²][°][°/s][°/s²])"), this),
                      "grp_Value");
    auto *value = new QVBoxLayout(grp_Value);
    edt_Calc = named(new QLineEdit(QStringLiteral("1"), grp_Value), "edt_Calc");
    edt_Calc->setMaxLength(std::numeric_limits<int>::max());
    value->addWidget(edt_Calc);
    outer->addWidget(grp_Value, 0);

    const OkCancelBar bar = makeOkCancelBar(this);
    grp_Var = bar.grp_Var;
    Btn_OK = bar.Btn_OK;
    btn_NO = bar.btn_NO;
    outer->addWidget(grp_Var, 0);
    connect(Btn_OK, &QPushButton::clicked, this, &QDialog::accept);

    // Has to come after the controls exist, since it looks them up by name and dereferences the
    // result.
    FormCreate();
    g_calc = this;
}

TCalcFrm::~TCalcFrm()
{
    // An older calculator destroyed after a newer one was built must not clear the newer one's
    // registration.
    if (g_calc == this)
        g_calc = nullptr;
    // The child widgets are still alive here, because QWidget deletes them only after this
    // destructor body has run.
    FormDestroy();
}

void TCalcFrm::FormCreate()
{
    const QHash<QString, QString> stored = ini::readFileSection(m_place.readFrom, calcstore::section());
    for (const calcstore::Stored &p : calcstore::storedProperties()) {
        // Keys are looked up in lower case; an absent key leaves the control as the constructor
        // set it.
        const auto found = stored.constFind(p.key().toLower());
        if (found == stored.constEnd())
            continue;
        if (p.property == calcstore::Property::Checked) {
            // Text that yields no check state is skipped, so the button keeps its present state.
            if (const auto checked = calcstore::checkStateFromText(*found))
                applyCheckState(findChild<QRadioButton *>(QLatin1String(p.control)), *checked);
        } else {
            findChild<QLineEdit *>(QLatin1String(p.control))->setText(*found);
        }
    }
}

void TCalcFrm::FormDestroy()
{
    ini::Entries entries;
    // Saving takes place on destruction, however the dialog was last closed, and writes one entry
    // per table row.
    for (const calcstore::Stored &p : calcstore::storedProperties()) {
        const QString value = p.property == calcstore::Property::Checked
            ? calcstore::checkStateText(findChild<QRadioButton *>(QLatin1String(p.control))->isChecked())
            : findChild<QLineEdit *>(QLatin1String(p.control))->text();
        entries.append({p.key(), value});
    }
    QString reason;
    if (m_place.inUserConfig)
        QDir().mkpath(QFileInfo(m_place.writeTo).absolutePath());
    // The reason is used only on failure; the box then gets no parent, as this dialog is already
    // being destroyed.
    if (ini::writeFileSection(m_place.writeTo, calcstore::section(), entries, &reason))
        return;
    // The program is closing: the user learns that the settings are lost, and
    // the exit goes on.
    showMessageBox(nullptr, QMessageBox::Warning, applicationTitle(),
                   QStringLiteral("计算器的设置无法保存到文件 %1：%2")
                       .arg(QDir::toNativeSeparators(m_place.writeTo), reason),
                   "SettingsWriteBox");
}

bool TCalcFrm::ShowModal(QWidget *over)
{
    if (over) {
        // Keep the calculator above the command dialog that opened it.
        winId();
        // The winId() call forces the native window into being; before a first show windowHandle()
        // would otherwise be null and the link would be skipped.
        if (QWindow *own = windowHandle(); own && over->window()->windowHandle())
            own->setTransientParent(over->window()->windowHandle());
    }
    return exec() == QDialog::Accepted;
}

PulseInputs TCalcFrm::inputs() const
{
    // Only rb_Line is consulted, so neither button checked reads the same as rb_Circle checked.
    // The texts go out as typed, without validation.
    return {rb_Line->isChecked(), edt_Calc->text(), edt_Angle->text(), edt_Div->text(),
            edt_Pitch->text()};
}

void TCalcFrm::showEvent(QShowEvent *event)
{
    // Runs on each show event, so a position the user dragged the dialog to is not kept for the
    // next opening.
    centreOnDesktop(this);
    QDialog::showEvent(event);
}
