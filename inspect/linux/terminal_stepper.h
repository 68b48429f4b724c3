// The desktop's stepper, in the terminal the program was started from: keys step
// through the held frame, and each step prints the call and the state it met. A
// terminal is put in raw mode (keys as they are pressed, not echoed) and is given
// back as it was on every way out: the program's end, a signal that ends or stops it.
#pragma once

#include "inspect/session.h"

#include <string>

namespace inspect {

class TerminalStepper final : public StepperView {
 public:
  void Shown(Session& session) override;
  void Poll(Session& session) override;

 private:
  void Key(Session& session, const std::string& key);
  std::string pending_;  // bytes of a key not yet whole
  bool told_ = false;    // the keys have been explained
  bool input_ended_ = false;
};

}  // namespace inspect
