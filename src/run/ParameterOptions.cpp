// The parameter table's rows as CLI11 options; the values stay texts until read.
#include "run/ParameterOptions.h"

#include <CLI/CLI.hpp>

#include "model/Random.h"
#include "run/OptionTexts.h"

namespace quillmere {

namespace {

// "group competition: 0 "No Group Competition", 1 ..."
std::string competitionHelp(const Parameter& competition) {
  // Quotes are put around each item and a comma after each but the last, so the text starts: group
  // competition: 0 "No Group Competition", 1 "Every One Generation".
  std::string help = std::string(competition.help) + ":";
  for (std::size_t i = 0; i < kCompetitionItems.size(); ++i) {
    help += " " + std::to_string(i) + " \"" + std::string(kCompetitionItems[i]) + "\"";
    help += i + 1 < kCompetitionItems.size() ? "," : "";
  }
  return help;
}

}  // namespace

// The defaults have to be in place before addTo, which captures the current texts as the defaults
// shown in the help.
ParameterOptions::ParameterOptions() : seed_(std::to_string(Random::kStartState)) {
  for (const Parameter& parameter : kParameters)
    texts_[rowIndex(parameter)] = parameter.defaultText;
}

// Each option is bound by reference to an element of texts_ or to seed_, so this object must stay
// alive and in place while the app parses.
std::vector<CLI::Option*> ParameterOptions::addTo(CLI::App& app) {
  std::vector<CLI::Option*> options;
  const auto add = [&](const Parameter& parameter, const std::string& help) {
    options.push_back(
        app.add_option("--" + std::string(parameter.name), texts_[rowIndex(parameter)], help)
            ->capture_default_str());
  };
  // The table starts with the game and the competition; they are skipped here and added after the
  // boxes, to give the order of the help.
  for (const Parameter& parameter : kParameters) {
    if (parameter.kind == ParameterKind::Game || parameter.kind == ParameterKind::Competition) {
      continue;
    }
    add(parameter, std::string(parameter.help));
  }
  const Parameter& competition = parameterNamed("competition");
  add(competition, competitionHelp(competition));
  const Parameter& game = parameterNamed("game");
  add(game, std::string(game.help));
  options.push_back(app.add_option("--seed", seed_, "the generator's start state, 1 to 2147483646")
                        ->capture_default_str());
  return options;
}

bool ParameterOptions::set(std::string_view name, std::string text) {
  if (name == "seed") {
    seed_ = std::move(text);
    return true;
  }
  for (const Parameter& parameter : kParameters) {
    // Only the option name matches, not the column: "group-size" is found, "group_size" is not.
    if (parameter.name != name) continue;
    texts_[rowIndex(parameter)] = std::move(text);
    return true;
  }
  return false;
}

std::optional<std::string> ParameterOptions::read(ParameterTexts& texts, std::int32_t& seed) const {
  texts = ParameterTexts::defaults();
  // This also replaces the item text that defaults() put in the competition's row with the
  // option's own text, such as "1", which readCompetition takes next.
  texts.texts = texts_;
  const Parameter& competition = parameterNamed("competition");
  if (auto problem = readCompetition(texts[competition], texts.competitionIndex)) return problem;
  // From here on the row holds the item's text, as a front end's box would: "1" becomes "Every One
  // Generation".
  texts[competition] = kCompetitionItems[texts.competitionIndex];
  if (auto problem = readGame(texts["game"], texts.game)) return problem;
  return readSeed(seed_, seed);
}

}  // namespace quillmere
