// The options of a run's parameters, one per row of the parameter table, and --seed: what
// quillmere-cli and the desktop program both take, read with the same conversions and checks.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "run/ParameterReader.h"
#include "run/ParameterTable.h"

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace quillmere {

class ParameterOptions {
 public:
  ParameterOptions();

  // Adds the options to the command line, each showing its default; gives them in the order
  // of the help: the boxes, the competition, the game, the seed.
  std::vector<CLI::Option*> addTo(CLI::App& app);
  // Sets an option's text by its name without "--", as a command line would; false for a
  // name no option has.
  bool set(std::string_view name, std::string text);
  // The boxes' texts and the seed. The competition, the game and the seed are checked here,
  // in the order of the help; the first problem is given as "--option: problem".
  std::optional<std::string> read(ParameterTexts& texts, std::int32_t& seed) const;

 private:
  std::array<std::string, kParameters.size()> texts_;  // by row of the table
  std::string seed_;
};

}  // namespace quillmere
