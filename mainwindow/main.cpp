/*
 * Builds the main window and turns its buttons, dropped files and close request into calls on the
 * document's editing flow. The constructor makes the widgets first and then the helpers that are
 * handed them, so the order of its steps matters. Opening, saving and starting a new project all
 * end in fileTaken, which sets the file name, marks the flow clean and informs the recent files,
 * the status display and the recovery copies. Recovery begins only with startRecovery; until then
 * m_recovery is null, and its users check for that.
 */
#include "mainwindow/main.h"

#include "calc/Calc.h"

#include "mainwindow/DocumentStatus.h"
#include "mainwindow/Grid.h"
#include "mainwindow/GridEditing.h"
#include "mainwindow/GridModel.h"
#include "mainwindow/Keyboard.h"
#include "mainwindow/MachineActions.h"
#include "mainwindow/OpenFromDesktop.h"
#include "mainwindow/Pictures.h"
#include "mainwindow/PrintListing.h"
#include "mainwindow/ProjectActions.h"
#include "mainwindow/RecentFiles.h"
#include "mainwindow/Recovery.h"
#include "views/ViewWindows.h"
#include "widgets/CmdFrm.h"
#include "widgets/ErrorBox.h"
#include "widgets/UiFont.h"
#include "widgets/WindowParts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <vector>

namespace {

constexpr QSize SystemButtonSize(55, 52);
constexpr QSize MotionButtonSize(67, 52);
constexpr int SeparatorWidth = 8;

// One place in a row of the motion toolbar.
struct MotionSlot
{
    enum Type { KindButton, Separator, WrapSeparator, DeleteButton } type;
    int kind;         // KindButton only
    int picture;      // buttons only
    const char *name; // the wrapping separators' names
};

// Fields that a slot's type does not use hold -1 or a null pointer.
constexpr MotionSlot kindSlot(int kind, int picture) { return {MotionSlot::KindButton, kind, picture, nullptr}; }
constexpr MotionSlot separator() { return {MotionSlot::Separator, -1, -1, nullptr}; }
constexpr MotionSlot wrap(const char *name) { return {MotionSlot::WrapSeparator, -1, -1, name}; }

// The four rows of the motion toolbar, left to right.
const std::vector<std::vector<MotionSlot>> &motionRows()
{
    // Built on the first call and kept for the program's life, so references to its slots stay
    // valid. Kinds may share a picture, as V_Rel and V_Abs do, but a kind listed twice would lose
    // its first button in m_kindButtons.
    static const std::vector<std::vector<MotionSlot>> rows = {
        {kindSlot(Task, 10), separator(), kindSlot(Params, 37), kindSlot(Home, 64), separator(),
         separator(), kindSlot(V_Rel, 26), kindSlot(V_Abs, 26), separator(), kindSlot(P_Rel, 27),
         kindSlot(P_Abs, 27), wrap("ToolButton2")},
        {kindSlot(Delay, 22), separator(), kindSlot(Axis_Status, 15), kindSlot(In_Status, 59),
         separator(), kindSlot(Jump, 16), kindSlot(HighJump, 59), kindSlot(LowJump, 58),
         separator(), kindSlot(Optic_Out, 69), kindSlot(OC_Out, 68), wrap("ToolButton6")},
        {kindSlot(Loop, 71), kindSlot(EndLoop, 70), separator(), kindSlot(LineParams, 13),
         kindSlot(LineID, 62), kindSlot(LineRel, 73), kindSlot(LineAbs, 73),
         kindSlot(LineStatus, 24), wrap("ToolButton8")},
        {kindSlot(CircleParams, 12), kindSlot(CircleID, 62), kindSlot(CircleCWRel, 28),
         kindSlot(CircleCWAbs, 28), kindSlot(CircleCCWRel, 72), kindSlot(CircleCCWAbs, 72),
         kindSlot(CircleStatus, 21), separator(), {MotionSlot::DeleteButton, -1, 11, nullptr}},
    };
    return rows;
}

// The parent owns the button. Its size is fixed and does not grow with the caption, which is
// repeated as the tool tip.
QToolButton *makeToolButton(QWidget *parent, const QString &name, const QString &caption,
                            const QIcon &picture, QSize size)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(caption);
    button->setIcon(picture);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setAutoRaise(true);
    button->setFixedSize(size);
    return button;
}

QFrame *makeSeparator(QWidget *parent, const QString &name, int height)
{
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    line->setFixedSize(SeparatorWidth, height);
    return line;
}

// Has no parent yet: the caller must hand the row to setLayout or addLayout, which takes
// ownership.
QHBoxLayout *makeRow()
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    return row;
}

} // namespace

TMainFrm::TMainFrm(ProgramDocument &document, QWidget *parent)
    : QMainWindow(parent), m_document(document), m_asker(this)
{
    // The lambda looks the dialog up at each call, so dialogs registered later through setDialog
    // are found. A kind without one gives null.
    flow().setDialogs([this](int kind) -> CmdDialog * { return dialogOf(kind); });
    flow().setAsker(&m_asker);

    setObjectName(QStringLiteral("MainFrm"));
    setWindowTitle(QStringLiteral("Corvane3"));
    setWindowIcon(applicationIcon());
    setFont(uiFont(8));

    auto *client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    auto *column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Must come before the toolbars are built, because those functions use centralWidget() as the
    // parent.
    setCentralWidget(client);

    buildSystemToolbar();
    buildMotionToolbar();
    buildConditionBar();
    grd_Main = new TProgramGrid(m_document.Mem_Main(), client);
    connect(grd_Main, &TProgramGrid::editRequested, this, &TMainFrm::grd_MainDblClick);
    // The insert check box is read through a function when needed, so the grid's editing follows
    // its current state. buildConditionBar has to have made the box by then.
    m_gridEditing = new GridEditing(*grd_Main, flow(), [this] { return chk_Insert->isChecked(); });
    column->addWidget(tlb_System);
    column->addWidget(tlb_Motion);
    column->addWidget(tlb_Conditon);
    column->addWidget(grd_Main, 1);
    // Comes before DocumentStatus, which is handed rzbar_Main.
    buildStatusBar();
    m_listingPrint = new ListingPrint(*grd_Main, m_document);
    grd_Main->addMenuSection(m_listingPrint->menuActions());
    m_status = new DocumentStatus(*this, m_document, rzbar_Main);
    // The list opens its entries through openFile, the same path as a dropped file, and gets back
    // whether that worked.
    m_recent = new RecentFiles(btn_Open, [this](const QString &path) { return openFile(path); });
    m_views = new ViewWindows(m_document.Mem_Main(), this);
    m_machineActions = new MachineActions(*grd_Main, flow(), this);
    grd_Main->addMenuSection(m_machineActions->menuActions());
    grd_Main->addMenuSection(m_views->menuActions()); // after the editing sections: last

    resize(771, 566);
    // Takes the buttons, toolbars and grid by pointer, so it has to wait until all of them exist.
    installKeyboard(*this, {btn_New, btn_Open, btn_Save, chk_Insert, {tlb_System, tlb_Motion}, grd_Main});
    // Once a toolbar button's dialog has closed, the grid has the focus
    // (connected after the buttons' own handlers, so it runs after them).
    for (QWidget *toolbar : {tlb_System, tlb_Motion})
        for (QToolButton *b : toolbar->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
            connect(b, &QToolButton::clicked, grd_Main, [this] { grd_Main->setFocus(Qt::OtherFocusReason); });
    acceptProjectDrops(*this, [this](const QString &path) { openProject(path); });
}

TMainFrm::~TMainFrm()
{
    // The calculator saves its settings, and may have to say it could not,
    // while the window it belongs to is still whole.
    delete findChild<TCalcFrm *>(QString(), Qt::FindDirectChildrenOnly);
    m_recent->keep(); // into the same settings file, as the calculator did
    // The document stays; its dialogs and questions go with the window.
    flow().setDialogs({});
    // m_asker is a member of this window, so the flow must let go of its address before the member
    // is destroyed. The call above likewise drops a lambda that holds this window's pointer.
    flow().setAsker(nullptr);
}

void TMainFrm::buildSystemToolbar()
{
    tlb_System = new QFrame(centralWidget());
    tlb_System->setObjectName(QStringLiteral("tlb_System"));
    tlb_System->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    auto *row = makeRow();
    tlb_System->setLayout(row);
    row->setContentsMargins(2, 2, 2, 0); // borders left, top and right

    btn_New = makeToolButton(tlb_System, QStringLiteral("btn_New"), QStringLiteral("新建工程"),
                             il_Main(0), SystemButtonSize);
    btn_Open = makeToolButton(tlb_System, QStringLiteral("btn_Open"), QStringLiteral("打开工程"),
                              il_Main(2), SystemButtonSize);
    btn_Save = makeToolButton(tlb_System, QStringLiteral("btn_Save"), QStringLiteral("保存工程"),
                              il_Main(1), SystemButtonSize);
    row->addWidget(btn_New);
    row->addWidget(btn_Open);
    row->addWidget(btn_Save);
    row->addWidget(makeSeparator(tlb_System, QStringLiteral("sep_System"), SystemButtonSize.height()));
    row->addStretch(1);

    // Each handler runs inside guarded, so an error it raises is dealt with there and does not
    // escape into Qt's event loop.
    connect(btn_New, &QToolButton::clicked, this, [this] { guarded([this] { btn_NewClick(); }); });
    connect(btn_Open, &QToolButton::clicked, this, [this] { guarded([this] { btn_OpenClick(); }); });
    connect(btn_Save, &QToolButton::clicked, this, [this] { guarded([this] { btn_SaveClick(); }); });
}

void TMainFrm::buildMotionToolbar()
{
    tlb_Motion = new QFrame(centralWidget());
    tlb_Motion->setObjectName(QStringLiteral("tlb_Motion"));
    tlb_Motion->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto *rows = new QVBoxLayout(tlb_Motion);
    rows->setContentsMargins(2, 2, 2, 2);
    rows->setSpacing(0);

    // Numbers the plain separators across all four rows. The first row holds four, so the second
    // begins with sep_Motion5. Wrapping separators carry their own names and are not counted.
    int plainSeparators = 0;
    for (const std::vector<MotionSlot> &places : motionRows()) {
        QHBoxLayout *row = makeRow();
        for (const MotionSlot &slot : places) {
            switch (slot.type) {
            case MotionSlot::KindButton: {
                // The button's object name and caption come from the kind's entry; only the
                // picture comes from the slot.
                const KindInfo &info = kindInfo(slot.kind);
                QToolButton *button =
                    makeToolButton(tlb_Motion, QString::fromLatin1(info.buttonName),
                                   info.toolbarCaption(), il_Motion(slot.picture), MotionButtonSize);
                const int kind = slot.kind;
                connect(button, &QToolButton::clicked, this, [this, kind] { kindButtonClick(kind); });
                // Indexed by kind, which is how kindButton finds it. A kind without a slot in the
                // rows keeps a null pointer here.
                m_kindButtons[std::size_t(kind)] = button;
                row->addWidget(button);
                break;
            }
            case MotionSlot::Separator:
                row->addWidget(makeSeparator(
                    tlb_Motion, QStringLiteral("sep_Motion%1").arg(++plainSeparators),
                    MotionButtonSize.height()));
                break;
            case MotionSlot::WrapSeparator:
                row->addWidget(makeSeparator(tlb_Motion, QString::fromLatin1(slot.name),
                                             MotionButtonSize.height()));
                break;
            case MotionSlot::DeleteButton:
                btn_DeleteCmd = makeToolButton(tlb_Motion, QStringLiteral("btn_DeleteCmd"),
                                               QStringLiteral("删除指令"), il_Motion(slot.picture),
                                               MotionButtonSize);
                connect(btn_DeleteCmd, &QToolButton::clicked, this,
                        [this] { guarded([this] { btn_DeleteCmdClick(); }); });
                row->addWidget(btn_DeleteCmd);
                break;
            }
        }
        // Takes up the spare width, so the buttons stay together on the left when the window is
        // widened.
        row->addStretch(1);
        rows->addLayout(row);
    }
}

void TMainFrm::buildConditionBar()
{
    tlb_Conditon = new QFrame(centralWidget());
    tlb_Conditon->setObjectName(QStringLiteral("tlb_Conditon"));
    tlb_Conditon->setFixedHeight(33);
    auto *fill = new QHBoxLayout(tlb_Conditon);
    fill->setContentsMargins(0, 0, 0, 0);

    GroupBox1 = new QGroupBox(tlb_Conditon);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    fill->addWidget(GroupBox1);
    auto *inside = new QHBoxLayout(GroupBox1);
    inside->setContentsMargins(8, 2, 8, 2);

    chk_Insert = new QCheckBox(QStringLiteral("插入命令"), GroupBox1);
    chk_Insert->setObjectName(QStringLiteral("chk_Insert"));
    // Starts off, so a kind button appends until the user ticks the box; kindButtonClick and the
    // grid's editing read it.
    chk_Insert->setChecked(false);
    inside->addWidget(chk_Insert);
    inside->addStretch(1);
}

// The running program's version information, as start-up gave it to the
// application object from the build's own values.
QString TMainFrm::companyName() { return QCoreApplication::organizationName(); }

QString TMainFrm::versionPaneText()
{
    return QStringLiteral("版本 ") + QCoreApplication::applicationVersion();
}

void TMainFrm::buildStatusBar()
{
    rzbar_Main = new QStatusBar(this);
    rzbar_Main->setObjectName(QStringLiteral("rzbar_Main"));
    rzbar_Main->setFixedHeight(19);
    setStatusBar(rzbar_Main);

    msg_Main = new QLabel(rzbar_Main);
    msg_Main->setObjectName(QStringLiteral("msg_Main"));
    RzVersionInfoStatus2 = new QLabel(companyName(), rzbar_Main);
    RzVersionInfoStatus2->setObjectName(QStringLiteral("RzVersionInfoStatus2"));
    RzVersionInfoStatus2->setFixedWidth(159);
    RzVersionInfoStatus1 = new QLabel(versionPaneText(), rzbar_Main);
    RzVersionInfoStatus1->setObjectName(QStringLiteral("RzVersionInfoStatus1"));
    RzVersionInfoStatus1->setFixedWidth(99);
    for (QLabel *pane : {msg_Main, RzVersionInfoStatus2, RzVersionInfoStatus1})
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    // msg_Main takes all the spare width. As an ordinary widget it is hidden while showMessage has
    // a text up, such as a failed recovery write; the two permanent panes beside it stay visible.
    rzbar_Main->addWidget(msg_Main, 1);
    rzbar_Main->addPermanentWidget(RzVersionInfoStatus2);
    rzbar_Main->addPermanentWidget(RzVersionInfoStatus1);
}

// A kind out of range is ignored here, and dialogOf answers null for it, so neither reaches
// outside the array. Only the pointer is kept: this class deletes nothing through it.
void TMainFrm::setDialog(int kind, TCmdFrm *dialog)
{
    if (!isKind(kind))
        return;
    m_dialogs[std::size_t(kind)] = dialog;
}

TCmdFrm *TMainFrm::dialogOf(int kind) const
{
    return isKind(kind) ? m_dialogs[std::size_t(kind)] : nullptr;
}

// Not guarded here: an error passes on to the caller, and kindButtonClick supplies the guard for
// the toolbar.
void TMainFrm::EditCmd(int AKind, bool AEdit, bool AInsert)
{
    flow().EditCmd(AKind, AEdit, AInsert);
}

void TMainFrm::EditCmd(int AKind, EditMode mode)
{
    flow().EditCmd(AKind, mode);
}

bool TMainFrm::openProject(const QString &path)
{
    return openFile(path);
}

bool TMainFrm::openFile(const QString &path)
{
    // Starts false and is set only when openProjectFile returns, so an error raised during the
    // open is reported to the caller as not opened.
    bool opened = false;
    guarded([&] {
        opened = openProjectFile(this, flow(), path, m_openProgressAfter);
        if (opened)
            fileTaken(path);
    });
    return opened;
}

// Common end of an open, a save and a new project. The flow has to be marked clean before
// tableSaved is called, since that asks whether the table is clean: if it were not, the recovery
// timers would start again instead of the copy being removed.
void TMainFrm::fileTaken(const QString &path)
{
    m_document.setFileName(path);
    flow().markClean();
    // A new project has no file, so there is nothing to add to the recent files.
    if (!path.isEmpty())
        m_recent->add(path);
    m_status->refresh();
    if (m_recovery)
        m_recovery->tableSaved();
}

void TMainFrm::setSettingsFile(const QString &path)
{
    m_recent->setSettingsFile(path);
}

void TMainFrm::startRecovery(const QString &folder)
{
    // A second call replaces the first object. Its destructor waits for a write under way, so two
    // of them never work at once; on the first call the pointer is null and the delete does
    // nothing.
    delete m_recovery;
    m_recovery = new RecoveryCopies(m_document, rzbar_Main, folder, this);
    guarded([&] { m_recovery->offerLeftovers(this, m_openProgressAfter); });
    // Restoring a leftover changes both the document's name and its unsaved state, so the display
    // is brought up to date afterwards.
    m_status->refresh();
}

void TMainFrm::setProgressAfter(std::chrono::milliseconds after)
{
    m_openProgressAfter = after;
    m_gridEditing->setProgressAfter(after);
}

// The leading :: selects the free function; without it the name would find this member instead.
void TMainFrm::openStartupFiles(const QStringList &arguments)
{
    // The history starts at the file the editor was started with: undo
    // never empties the table it opened.
    ::openStartupFiles(*this, [this](const QString &path) {
        // The history is dropped only after a successful open; after a failed one the flow keeps
        // what it had.
        if (openProject(path))
            flow().ForgetHistory();
    }, arguments);
}

void TMainFrm::kindButtonClick(int kind)
{
    // The box is read at each click: ticked gives InsertBefore, otherwise Append.
    guarded([&] { EditCmd(kind, chk_Insert->isChecked() ? EditMode::InsertBefore : EditMode::Append); });
}

void TMainFrm::btn_NewClick()
{
    // When NewProject answers false, the file name, the clean mark and the recovery copy are all
    // left alone.
    if (flow().NewProject())
        fileTaken(QString()); // an empty table, with nothing to lose
}

void TMainFrm::btn_OpenClick()
{
    // Filled in by the dialog function, since the path is not known beforehand. It is used only
    // when the call returns true.
    QString opened;
    if (openProjectWithDialog(this, flow(), &opened, m_openProgressAfter))
        fileTaken(opened);
}

void TMainFrm::btn_SaveClick()
{
    QString saved;
    // The flow is marked clean only after a save that succeeded. Otherwise the changes still count
    // as unsaved and their recovery copy is kept.
    if (saveProjectWithDialog(this, m_document.Mem_Main(), &saved))
        fileTaken(saved);
}

void TMainFrm::btn_DeleteCmdClick()
{
    // The question goes along with the rows, so asking it is left to the flow and its asker.
    flow().DeleteRows(grd_Main->selectedRows(), Question::DeleteCmd);
}

// Runs on the grid's editRequested signal. The guard is needed here because the signal is
// connected directly to this method.
void TMainFrm::grd_MainDblClick()
{
    guarded([this] { m_gridEditing->editCurrentRow(); });
}

void TMainFrm::closeEvent(QCloseEvent *event)
{
    // Stays false if the question raises an error, so the window then remains open.
    bool leave = false;
    guarded([&] { leave = m_asker.confirm(Question::ConfirmExit); });
    if (leave) {
        // Done only once the user has agreed to leave: after a refused close, recovery copies must
        // go on as before. endCleanly waits for a write under way, so closing can take that long.
        if (m_recovery)
            m_recovery->endCleanly();
        event->accept();
    }
    else
        event->ignore();
}

void TMainFrm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The event comes again each time a hidden window is shown. Centring only the first time keeps
    // the place the user has since moved it to.
    if (m_centred)
        return;
    m_centred = true;
    centreOnDesktop(this);
}
