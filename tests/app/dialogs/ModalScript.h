#pragma once

#include <functional>
#include <string>

class CDialog;

// Runs the script on the dialog that is modal once the modal loop has
// started; the script must end the dialog.
void WhenModal(std::function<void(CDialog&)> script);

void SetText(CDialog& dialog, int id, const std::string& text);
std::string Text(const CDialog& dialog, int id);
void SetChecked(CDialog& dialog, int id, bool checked);
bool IsChecked(const CDialog& dialog, int id);
void Click(CDialog& dialog, int id);
// Presses OK and, when the dialog stays open, Cancel; true when OK closed it.
bool OkOrCancel(CDialog& dialog);
