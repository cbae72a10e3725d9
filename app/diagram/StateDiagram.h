#pragma once

#include <string>

#include "core/engine/LazyArrays.h"
#include "platform/CDC.h"
#include "platform/GdiObjects.h"
#include "platform/GdiTypes.h"

class DiagramWindow;
class Model;

// The state diagram of a document's model, as the lower pane of a document
// window shows and edits it: states as labelled boxes at their stored
// positions, transitions as arrows with their rate expressions, the
// model's functions and variables as text lines above, the drawing by rate
// at the holding potential, and the editing by mouse, menus and prompts.
// Holds no model data of its own; it draws on the contexts its window hands
// out and edits the model through the model's operations.
class StateDiagram {
 public:
  StateDiagram(DiagramWindow& window, Model& model);

  // Drawing
  // The text lines, every state, the transitions while ShowTransitions is
  // set (all arrows, then all labels) and the readiness dot.
  void OnDraw(CDC* pDC);
  void DrawState(int i, CDC* pDC);
  // The 50 by 50 box of state i; false when there is no state i.
  bool GetStateRect(int i, RECT* rect) const;
  // Transition i->j: mode 1 its arrow of the given width, mode 0 its label.
  void DrawTransition(int i, int j, int mode, CDC* pDC, int width);
  void DrawArrow(POINT from, POINT to, int fast, int active, CDC* pDC, int width);
  void DrawTransitionLabel(const std::string& expression, POINT from, POINT to, bool forward, CDC* pDC);

  // Drawing by rate
  // States and arrows with widths that grow with ln |rate| at V; on the
  // window's own context when pDC is null.
  void DrawRateThickness(double V, CDC* pDC);
  void ShowDifferentThickness();
  // The pane without transitions, then the arrows by rate at the holding potential.
  void RedrawWithThickness();
  // The slider moved to position: sets the holding potential.
  void OnHScroll(int position);
  // The holding-potential field lost the focus: sets the holding potential.
  void VoltageFieldChanged();

  // Hit tests, in client pixels
  bool FindStateAt(int x, int y, int* state) const;
  // The pair of states whose band holds the point, first < second; the pair
  // nearest in model coordinates wins where bands overlap, and the pair
  // listed first at equal distances. False, outputs untouched, for none.
  bool FindTransitionAt(int x, int y, int* first, int* second) const;
  // The band's corners c1..c4 as x, y pairs; false when a state is missing.
  bool GetTransitionBand(int i, int j, int corners[8]) const;
  bool PointInTransitionBand(int i, int j, int x, int y) const;

  // Mouse
  void OnLButtonDown(int x, int y);
  void OnMouseMove(int x, int y);
  void OnLButtonUp(int x, int y);
  void OnLButtonDblClk(int x, int y);
  void OnRButtonDown(int x, int y);
  void ShowStateMenu(int x, int y, int state);
  void ShowTransitionMenu(int x, int y);
  void ShowEmptySpaceMenu(int x, int y);

  // Commands of the pane's menus
  bool ServesCommand(int id) const;
  // Runs the command; false when the diagram does not serve it.
  bool OnCommand(int id);
  void EditSelectedState();
  void DuplicateSelectedState();
  void RemoveSelectedState();
  void NewStateAtClick();

  // State and transition editing by prompts
  void EditState(int i);
  void NewState(int x, int y);
  void EditTransition1();
  void EditTransition2();
  void NewTransition1();
  void NewTransition2();
  void DeleteTransition1();
  void DeleteTransition2();
  void ToggleActivation1();
  void ToggleActivation2();
  void ToggleFastSlow();
  void EditScaleCurrent();
  void EditScaleVCurrent();
  void EditScaleVRates();

  // The document's model; not owned.
  Model* pModel;
  // The settings record's holding potential and voltage range, which the
  // pane's window binds before its first drawing; not owned.
  double* pVHold = nullptr;
  double* pVRight = nullptr;
  double* pVLeft = nullptr;
  // OnDraw draws the transitions only while set.
  int ShowTransitions = 1;
  // The state of the last state menu, or the lower state of the pair of the
  // last transition menu; SecondState the higher one.
  int SelectedState = 0;
  int SecondState = 1;
  // Client point of the last right click on empty space.
  POINT ClickPoint;
  CPen RedPen;
  CPen BluePen;
  CPen BlackPen;
  // Entry k (0..14) black of width k + 1, entry 15 not created.
  CPen WidthPens[16];
  CBrush RedBrush;
  CBrush GreenBrush;
  // A state is being dragged.
  int Dragging = 0;
  int DraggedState = 0;
  // Client size in pixels, taken at every OnDraw and drawing by rate.
  double DrawWidth = 0.0;
  double DrawHeight = 0.0;

 private:
  POINT StateCentre(int i) const;
  void TakeClientSize();
  // The arrows of the drawing by rate at V, over states drawn already.
  void DrawRateArrows(double V, CDC* pDC);
  // Creates the font of the diagram's text, 2 pixels lower than the
  // context's current one, and selects it; returns the font it replaced.
  CFont* SelectTextFont(CDC* pDC, CFont& font);
  void EditTransition(int a, int b);
  void NewTransition(int a, int b);
  void DeleteTransition(int a, int b);
  void ToggleActivation(int a, int b);
  void EditScale(double& scale, const std::string& prompt);
  void Sorry(const std::string& text);
  bool Confirm(const std::string& text);

  DiagramWindow& window_;
  // The rates at the voltage of the last drawing by rate (NS x NS),
  // overwritten by every DrawRateThickness.
  LazyMatrix<double> rateValues_;
};
