// Entry point. "-o" asks for a headless conversion, which must run without a
// display: it is handled before anything of the GUI toolkit is created, as
// are --help and --version. Everything else starts the editor.
#include <iostream>
#include <string>
#include <vector>

#include "app/Convert.h"
#include "app/PlektrixApp.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  for (const std::string& a : args) {
    if (a == "--help" || a == "-h") {
      std::cout << kGuiUsage << kConvertUsage;
      return 0;
    }
    if (a == "--version") {
      std::cout << "Plektrix " << kPlektrixVersion << "\n";
      return 0;
    }
    if (a == "-o") return RunConversion(args, std::cerr);
  }
  return RunGui(argc, argv);
}
