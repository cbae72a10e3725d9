/*
 * Each Ask operation turns the caller's value into text, lets Run show and edit it, and converts
 * the text back.
 */
#include "core/util/InputPrompt.h"

#include <optional>

#include "core/util/NumberParse.h"
#include "core/util/NumberText.h"
#include "platform/Services.h"

int InputPrompt::Run() {
  std::optional<std::string> answer = GetServices().Prompt("Dialog", Prompt, Value);
  // Value keeps the text that was shown, and the Ask operations read that back as if it had been
  // typed.
  if (!answer) return Cancel;
  Value = *answer;
  return Ok;
}

int InputPrompt::AskString(std::string& value, const std::string& prompt) {
  Value = value;
  Prompt = prompt;
  int result = Run();
  value = Value;
  return result;
}

int InputPrompt::AskInt(int& value, const std::string& prompt) {
  Value = std::to_string(value);
  Prompt = prompt;
  int result = Run();
  value = TextToInt(Value);
  return result;
}

int InputPrompt::AskDouble(double& value, const std::string& prompt) {
  Value = NumberText(value, 10);
  Prompt = prompt;
  int result = Run();
  value = TextToDouble(Value);
  return result;
}
