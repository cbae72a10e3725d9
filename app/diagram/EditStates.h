#pragma once

#include <functional>

#include "app/diagram/DiagramWindow.h"
#include "app/diagram/StateDiagram.h"
#include "app/dialogs/DiagramParameterCommands.h"
#include "app/text/ModelTextCommands.h"
#include "app/text/ModelTextPane.h"
#include "platform/qt/BackingImageWidget.h"

class PlotDocument;
class MyEditCtrl;
class RunFrame;
class QCheckBox;
class QMenu;
class QSlider;
class QToolButton;
class Text;

// The state-diagram editor, the lower pane of a document window. The
// diagram it owns draws on the pane's backing image and edits the
// document's model; the pane adds the child controls (the two model
// switches, the four menu buttons, the holding-potential field and slider)
// and turns mouse events and menus into the diagram's operations.
class EditStates : public BackingImageWidget, public DiagramWindow, public ModelTextPane {
  Q_OBJECT

 public:
  EditStates(PlotDocument& doc, RunFrame& frame, QWidget* parent = nullptr);
  ~EditStates() override;

  StateDiagram& Diagram() { return diagram_; }
  // The pane's commands on the parameter arrays, the initial probabilities,
  // the reservoirs and the two model switches.
  DiagramParameterCommands ParameterCommands();
  ModelTextCommands& TextCommands() { return textCommands_; }

  // Creates the child controls; the holding-potential field starts with the
  // settings record's holding potential.
  void CreateControls();

  // Fills menu with the items of the pane's menu `menu`, each enabled as
  // enabled says and carrying its command id as data.
  static void FillMenu(QMenu& menu, int menuId, const std::function<bool(int)>& enabled);

  // DiagramWindow
  RECT ClientRect() override;
  CDC* GetDC() override { return BackingImageWidget::GetDC(); }
  void ReleaseDC(CDC* dc) override { BackingImageWidget::ReleaseDC(dc); }
  void Invalidate() override { BackingImageWidget::Invalidate(); }
  void ArrangeControls() override;
  void SetModifiedFlag() override;
  int TrackPopupMenu(int menu, POINT point, const std::function<bool(int)>& enabled) override;
  void SetVoltageFieldValue(double V) override;
  double GetVoltageFieldValue() override;
  void SetSliderPosition(int position) override;
  void RepaintVoltageControls() override;

  // ModelTextPane
  std::string DocumentPath() override;
  TextWindow* TextEdit() override;
  void ShowCurrentBoxes(bool show) override;
  bool AskVariableToShow(int& index, double& voltage) override;

  // The child controls do not exist yet.
  int ControlsPending = 1;
  // The child controls, owned by the pane as its Qt children; null until
  // CreateControls.
  QCheckBox* pUseCurrentBox = nullptr;
  QCheckBox* pChannelCurrentBox = nullptr;
  QSlider* VSlider = nullptr;
  Text* pVField = nullptr;
  Text* pVLabel = nullptr;
  QToolButton* pParamsButton = nullptr;
  QToolButton* pVariablesButton = nullptr;
  QToolButton* pFunctionsButton = nullptr;
  QToolButton* pReservoirsButton = nullptr;
  // The model text window, a Qt child of the pane; null until the first drawing.
  MyEditCtrl* pTextEdit = nullptr;

 protected:
  void OnDraw(CDC* dc) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  // Binds the settings record, creates the controls and takes the focus,
  // before the first drawing.
  void BindPane();
  QToolButton* CreateMenuButton(int id, const char* text, int icon, int menu);
  // The items of the button menus: the diagram's, the parameter commands
  // and the model text commands.
  bool ServesMenuCommand(int id) const;
  void OnMenuCommand(int id);

  PlotDocument& doc_;
  // The main frame's, whose settings hold the holding potential and the voltage range the pane edits.
  RunFrame& frame_;
  StateDiagram diagram_;
  ModelTextCommands textCommands_;
};
