/*
 * Connects the state diagram to Qt: mouse events and menu choices go in to diagram_, and the
 * model's switches and the holding potential are shown in child controls. The controls are built
 * by BindPane on the first show or the first drawing, whichever comes first, and until then
 * ControlsPending keeps the layout and visibility code away from null pointers. The voltage field
 * and the slider both report changes to diagram_, which can set them in turn through the
 * DiagramWindow overrides. Menu commands are divided among the parameter commands, textCommands_
 * and diagram_.
 */
#include "app/diagram/EditStates.h"

#include <QCheckBox>
#include <algorithm>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QToolButton>

#include "app/diagram/DiagramIcons.h"
#include "app/diagram/DiagramMenus.h"
#include "app/diagram/SliderPosition.h"
#include "app/diagram/Text.h"
#include "app/text/DiagShowVariable.h"
#include "app/text/MyEditCtrl.h"
#include "platform/qt/Latin1.h"
#include "protocols/RunFrame.h"
#include "runs/PlotDocument.h"

namespace {
// Passed with both signs as the bounds of the holding-potential field.
constexpr double voltageLimit = 1e18;
}  // namespace

// The diagram and the text commands both get the pane itself as their window and work on the same
// document model.
EditStates::EditStates(PlotDocument& doc, RunFrame& frame, QWidget* parent)
    : BackingImageWidget(parent), doc_(doc), frame_(frame), diagram_(*this, doc.DocModel()), textCommands_(*this, doc.DocModel()) {
  setFocusPolicy(Qt::StrongFocus);
}

EditStates::~EditStates() = default;

void EditStates::showEvent(QShowEvent* event) {
  BackingImageWidget::showEvent(event);
  if (ControlsPending) BindPane();
}

void EditStates::OnDraw(CDC* dc) {
  // Needed here as well as in showEvent, since the diagram must have its voltage pointers before
  // it draws.
  if (ControlsPending) BindPane();
  diagram_.OnDraw(dc);
}

void EditStates::BindPane() {
  // Cleared first because ArrangeControls, called below, returns at once while it is set. It also
  // keeps a show or draw event that arrives meanwhile from building the controls twice.
  ControlsPending = 0;
  Params& settings = frame_.Settings;
  // The diagram works directly on the frame's settings through these pointers. They must be set
  // before CreateControls, which reads pVHold for the field's starting value, and before
  // ArrangeControls, which reads all three.
  diagram_.pVHold = &settings.VHold;
  diagram_.pVRight = &settings.Vright;
  diagram_.pVLeft = &settings.VLeft;
  CreateControls();
  pTextEdit = new MyEditCtrl(this, textCommands_);
  pTextEdit->hide();
  pUseCurrentBox->show();
  pChannelCurrentBox->show();
  ArrangeControls();
  setFocus(Qt::OtherFocusReason);
}

QToolButton* EditStates::CreateMenuButton(int id, const char* text, int icon, int menuId) {
  auto* button = new QToolButton(this);
  button->setObjectName(QString::number(id));
  button->setText(text);
  button->setIcon(DiagramButtonIcon(icon));
  button->setIconSize(QSize(16, 16));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  button->setPopupMode(QToolButton::InstantPopup);
  const QColor base = palette().color(QPalette::Button);
  // The hover colour is the button colour with 30 added to each channel, capped at 255: 200
  // becomes 230, and 240 becomes 255.
  const QColor hover(std::min(base.red() + 30, 255), std::min(base.green() + 30, 255),
                     std::min(base.blue() + 30, 255));
  button->setStyleSheet(QString("QToolButton { background-color: %1; border: 1px solid gray; padding: 2px; }"
                                " QToolButton:hover { background-color: %2; }"
                                " QToolButton::menu-indicator { image: none; }")
                            .arg(base.name(), hover.name()));
  auto* menu = new QMenu(button);
  // Whether an item is enabled is settled once, when the button is created, by whether some part
  // of the pane serves its command. It is not asked again when the menu opens.
  FillMenu(*menu, menuId, [this](int command) { return ServesMenuCommand(command); });
  // One connection serves the whole menu, as FillMenu has stored the command id in each action's
  // data.
  connect(menu, &QMenu::triggered, this, [this](QAction* action) { OnMenuCommand(action->data().toInt()); });
  button->setMenu(menu);
  button->show();
  return button;
}

DiagramParameterCommands EditStates::ParameterCommands() {
  return DiagramParameterCommands(this, doc_, frame_.Settings);
}

// Must accept the same ids that OnMenuCommand passes on, or an item would be greyed out although
// it works, or enabled without effect.
bool EditStates::ServesMenuCommand(int id) const {
  return id == DiagramCommand::EditParams || id == DiagramCommand::EditReservoirs ||
         textCommands_.ServesCommand(id) || diagram_.ServesCommand(id);
}

void EditStates::OnMenuCommand(int id) {
  if (id == DiagramCommand::EditParams) {
    ParameterCommands().EditParams();
  } else if (id == DiagramCommand::EditReservoirs) {
    // The text commands are tried next, and the diagram gets only what they decline.
    ParameterCommands().EditReservoirs();
  } else if (!textCommands_.OnCommand(id)) {
    diagram_.OnCommand(id);
  }
}

void EditStates::CreateControls() {
  pChannelCurrentBox = new QCheckBox("Use channel current", this);
  pChannelCurrentBox->setObjectName("11003");
  // The clicked signal comes from the user's click and not from setChecked, so ArrangeControls can
  // update the box without triggering the command.
  connect(pChannelCurrentBox, &QCheckBox::clicked, this,
          [this](bool checked) { ParameterCommands().UseChannelCurrentClicked(checked); });
  pUseCurrentBox = new QCheckBox("Use transporter/gating current", this);
  pUseCurrentBox->setObjectName("10000");
  connect(pUseCurrentBox, &QCheckBox::clicked, this,
          [this](bool checked) { ParameterCommands().UseCurrentFunctionClicked(checked); });
  pParamsButton = CreateMenuButton(11023, "Parameters", 192, DiagramMenu::Parameters);
  pVariablesButton = CreateMenuButton(11024, "Variables", 136, DiagramMenu::Variables);
  pFunctionsButton = CreateMenuButton(11025, "Functions", 143, DiagramMenu::Functions);
  pReservoirsButton = CreateMenuButton(11026, "Reservoirs", 146, DiagramMenu::Reservoirs);

  const RECT client = ClientRect();
  const int R = client.right, B = client.bottom;
  // Text takes its left, top, right and bottom edges here, whereas setGeometry in ArrangeControls
  // takes a width and height. The two must be changed together.
  pVLabel = new Text(10003, "V", false, R - 222, B - 25, R - 202, B, this);
  pVField = new Text(10002, *diagram_.pVHold, -voltageLimit, voltageLimit, "mV", true, R - 201, B - 25, R - 121, B,
                     this);
  connect(pVField, &Text::FocusLost, this, [this] { diagram_.VoltageFieldChanged(); });
  VSlider = new QSlider(Qt::Horizontal, this);
  VSlider->setObjectName("10001");
  VSlider->setRange(0, SliderPositions);
  VSlider->setPageStep(10);
  VSlider->setValue(0);
  VSlider->show();
  // Connected after the range and value are set, so that creating the slider does not reach
  // OnHScroll and change the holding potential.
  connect(VSlider, &QSlider::valueChanged, this, [this](int position) { diagram_.OnHScroll(position); });
}

void EditStates::ArrangeControls() {
  // The control pointers are still null at this stage; BindPane calls again once they exist.
  if (ControlsPending) return;
  const RECT client = ClientRect();
  const int R = client.right, T = client.top, B = client.bottom;
  pChannelCurrentBox->setGeometry(R - 220, T + 10, 220, 20);
  pUseCurrentBox->setGeometry(R - 220, T + 25, 220, 25);
  pParamsButton->setGeometry(R - 150, T + 55, 150, 25);
  pVariablesButton->setGeometry(R - 150, T + 85, 150, 25);
  pFunctionsButton->setGeometry(R - 150, T + 115, 150, 25);
  pReservoirsButton->setGeometry(R - 150, T + 145, 150, 25);
  // The bottom row is placed from the right edge. With R = 800 the label spans 578 to 598, the
  // field 599 to 679 and the slider 680 to 800.
  pVLabel->setGeometry(R - 222, B - 25, 20, 25);
  pVField->setGeometry(R - 201, B - 25, 80, 25);
  VSlider->setGeometry(R - 120, B - 25, 120, 25);

  const Model& model = *diagram_.pModel;
  {
    // The boxes are being set from the model, so their signals are held back until the end of this
    // block.
    const QSignalBlocker blockUse(pUseCurrentBox);
    const QSignalBlocker blockChannel(pChannelCurrentBox);
    pUseCurrentBox->setChecked(model.UseCurrentFunction != 0);
    pChannelCurrentBox->setChecked(model.UseChannelCurrent != 0);
  }
  // The slider is placed from the holding potential's position between the left and right
  // voltages.
  SetSliderPosition(SliderPositionOf(*diagram_.pVHold, *diagram_.pVLeft, *diagram_.pVRight));
}

void EditStates::resizeEvent(QResizeEvent* event) {
  BackingImageWidget::resizeEvent(event);
  if (!ControlsPending) ArrangeControls();
}

RECT EditStates::ClientRect() {
  RECT client;
  GetClientRect(&client);
  return client;
}

void EditStates::SetModifiedFlag() { doc_.SetModifiedFlag(true); }

void EditStates::FillMenu(QMenu& menu, int menuId, const std::function<bool(int)>& enabled) {
  for (const DiagramMenuItem& item : DiagramMenuItems(menuId)) {
    // A separator has no command, so the predicate is not asked about it.
    if (item.command == 0) {
      menu.addSeparator();
      continue;
    }
    QAction* action = menu.addAction(FromLatin1(item.text));
    action->setData(item.command);
    action->setEnabled(enabled(item.command));
  }
}

// Blocks until the user picks an item or closes the menu. Closing it without a choice gives
// command 0, and so does a text command, so the diagram has nothing left to do in either case.
int EditStates::TrackPopupMenu(int menuId, POINT point, const std::function<bool(int)>& enabled) {
  QMenu menu(this);
  // The caller's predicate covers its own commands; the text commands are enabled in addition to
  // those.
  FillMenu(menu, menuId, [&](int command) { return enabled(command) || textCommands_.ServesCommand(command); });
  QAction* chosen = menu.exec(mapToGlobal(QPoint(point.x, point.y)));
  const int command = chosen != nullptr ? chosen->data().toInt() : 0;
  // The model text commands are served here; the diagram serves what is returned.
  return textCommands_.OnCommand(command) ? 0 : command;
}

std::string EditStates::DocumentPath() { return doc_.PathName(); }

TextWindow* EditStates::TextEdit() { return pTextEdit; }

void EditStates::ShowCurrentBoxes(bool show) {
  if (ControlsPending) return;
  pUseCurrentBox->setVisible(show);
  pChannelCurrentBox->setVisible(show);
}

// The arguments supply the dialog's starting values and are written back only after OK, so
// cancelling leaves both unchanged.
bool EditStates::AskVariableToShow(int& index, double& voltage) {
  DiagShowVariable dialog(this);
  dialog.Index = index;
  dialog.Voltage = voltage;
  if (dialog.DoModal() != IDOK) return false;
  index = dialog.Index;
  voltage = dialog.Voltage;
  return true;
}

void EditStates::SetVoltageFieldValue(double V) { pVField->SetValue(V); }

double EditStates::GetVoltageFieldValue() { return pVField->GetValue(); }

void EditStates::SetSliderPosition(int position) {
  // Without the blocker, valueChanged would call OnHScroll and a position set by the program would
  // be treated as a move by the user.
  const QSignalBlocker block(VSlider);
  VSlider->setValue(position);
  VSlider->update();
}

void EditStates::RepaintVoltageControls() {
  // Unlike update(), repaint() draws before it returns, so the controls keep up even while the
  // event loop is busy.
  pVField->repaint();
  VSlider->repaint();
}

// Positions are relative to the pane, as the diagram expects of client coordinates. Buttons other
// than left and right are ignored.
void EditStates::mousePressEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) diagram_.OnLButtonDown(p.x(), p.y());
  if (event->button() == Qt::RightButton) diagram_.OnRButtonDown(p.x(), p.y());
}

void EditStates::mouseMoveEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  diagram_.OnMouseMove(p.x(), p.y());
}

void EditStates::mouseReleaseEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) diagram_.OnLButtonUp(p.x(), p.y());
}

// Qt sends press, release, double-click, release. The diagram has therefore already handled a full
// first click, and OnLButtonUp follows this call without a second OnLButtonDown.
void EditStates::mouseDoubleClickEvent(QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  if (event->button() == Qt::LeftButton) diagram_.OnLButtonDblClk(p.x(), p.y());
}
