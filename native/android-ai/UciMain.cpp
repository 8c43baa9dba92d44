// android-ai-uci: the engine on standard input and output, for GUIs and match runners.
// "android-ai-uci bench [depth]" runs the bench and exits, without reading input.
#include <cstdio>
#include <iostream>
#include <string>

#include "UciEngine.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  aai::UciEngine engine([](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
  if (argc > 1 && std::string(argv[1]) == "bench") {
    engine.Command(argc > 2 ? "bench " + std::string(argv[2]) : std::string("bench"));
    engine.WaitForSearch();
    return 0;
  }
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!engine.Command(line)) return 0;
  }
  engine.Command("quit");  // end of input: finish like "quit"
  return 0;
}
