// Feeds arbitrary text to the engine's UCI adapter, one command per line. Searches are capped in
// nodes, perft in depth and Hash in size, so every input finishes quickly; the searches still run
// on their own thread, so "stop", "go" while searching and "quit" are exercised as they arrive.
#include <cstddef>
#include <cstdint>
#include <string>

#include "UciEngine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  aai::UciEngine engine([](const std::string&) {}, 1);
  engine.SetResourceCaps(3000, 2);
  std::string line;
  for (size_t i = 0; i <= size; ++i) {
    if (i == size || data[i] == '\n') {
      if (!engine.Command(line)) break;
      line.clear();
    } else {
      line += char(data[i]);
    }
  }
  // The end of the input is where a GUI would stop: an infinite or pondering search waits for it.
  engine.Command("stop");
  engine.WaitForSearch();
  return 0;
}
