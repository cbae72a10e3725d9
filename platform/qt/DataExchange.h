#pragma once

#include <string>

class CDialog;
class QWidget;

// One pass of exchanging a dialog's fields with its variables: into the
// controls, or out of them with validation. The first field that does not
// read shows the framework's message, takes the focus and ends the pass: the
// exchanges after it change nothing.
class DataExchange {
 public:
  DataExchange(CDialog* dialog, bool saveAndValidate) : dialog_(dialog), saveAndValidate_(saveAndValidate) {}

  bool SaveAndValidate() const { return saveAndValidate_; }
  bool Failed() const { return failed_; }
  CDialog* Dialog() const { return dialog_; }

  // The control of the given id for the next exchange; null when the
  // pass has failed or no such control exists.
  QWidget* PrepareControl(int id);
  // Shows the message in a box, focuses the last prepared control (selecting
  // its text) and ends the pass.
  void Fail(const std::string& message);

 private:
  CDialog* dialog_;
  bool saveAndValidate_;
  bool failed_ = false;
  QWidget* lastControl_ = nullptr;
};

// Line edits: numbers and text. Doubles are written with 15 significant digits.
void Exchange(DataExchange& dx, int id, int& value);
void Exchange(DataExchange& dx, int id, unsigned& value);
void Exchange(DataExchange& dx, int id, double& value);
void Exchange(DataExchange& dx, int id, std::string& value);
// Check boxes: 0 unchecked, 1 checked, 2 undetermined.
void ExchangeCheck(DataExchange& dx, int id, int& value);

// Range checks of the value just exchanged; only when saving.
void CheckIntRange(DataExchange& dx, int value, int min, int max);
void CheckDoubleRange(DataExchange& dx, double value, double min, double max);
