// android-ai-uci: the engine on standard input and output, for GUIs and match runners.
#include <cstdio>
#include <iostream>
#include <string>

#include "UciEngine.h"

int main() {
  std::ios::sync_with_stdio(false);
  aai::UciEngine engine([](const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  });
  std::string line;
  while (std::getline(std::cin, line)) {
    if (!engine.Command(line)) return 0;
  }
  engine.Command("quit");  // end of input: finish like "quit"
  return 0;
}
