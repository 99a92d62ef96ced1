// Entry point. "-o" asks for a headless conversion, which must run without a
// display: it is handled before anything of the GUI toolkit is created.
// Everything else starts the editor.
#include <iostream>
#include <string>
#include <vector>

#include "app/PlektrixApp.h"
#include "app/Convert.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args)
    if (a == "-o") return RunConversion(args, std::cerr);

  return RunGui(argc, argv);
}
