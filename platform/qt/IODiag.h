#pragma once

#include <string>

#include "platform/qt/CDialog.h"

// The one-line question: the prompt as a label across the top, the value
// below it, OK and Cancel at the right. It opens with the whole value selected, so
// typing replaces it.
class IODiag : public CDialog {
  Q_OBJECT

 public:
  static constexpr int PromptField = 1000;
  static constexpr int ValueField = 1001;

  explicit IODiag(QWidget* parent = nullptr);

  std::string Value;
  std::string Prompt;

 protected:
  void DoDataExchange(DataExchange& dx) override;
  bool OnInitDialog() override;
};
