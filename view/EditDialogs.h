#pragma once
// What the editing commands ask the user for: the one value some effects
// carry. The application answers with modal dialogs; tests answer in their
// place. Each call returns false on Cancel, and texts are Windows-1252, as
// the effects keep them.
#include <string>

class IEditDialogs {
 public:
  virtual ~IEditDialogs() = default;
  // The bend amount, e.g. "Full" or "1 \xBD".
  virtual bool AskBend(std::string& step) = 0;
  // The comment text as typed (the command trims it).
  virtual bool AskComment(std::string& text) = 0;
  // Times to play a repeat, 2..10.
  virtual bool AskRepeat(int& count) = 0;
  // 0 up, 1 down.
  virtual bool AskSlide(int& direction) = 0;
  // Beats per minute, 2..400.
  virtual bool AskTempo(int& tempo) = 0;
  // kind 0 a dip, 1 a dive; the step text.
  virtual bool AskTremoloBar(int& kind, std::string& step) = 0;
  virtual void ShowKeyboardReference() = 0;
};
