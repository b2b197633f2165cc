// Unknown options, stray arguments and missing values are found before CLI11 parses, so that
// the message names them as the user typed them.
#include "run/Arguments.h"

#include <CLI/CLI.hpp>
#include <cctype>
#include <iostream>
#include <set>

#include "run/ShownValue.h"

namespace quillmere {

namespace {

// "--name" of "--name=value".
std::string optionPart(const std::string& argument) {
  return argument.substr(0, argument.find('='));
}

// A value follows its option unless it looks like an option itself; "-3" is a value.
bool looksLikeOption(const std::string& argument) {
  return argument.size() > 1 && argument[0] == '-' &&
         !std::isdigit(static_cast<unsigned char>(argument[1])) && argument[1] != '.';
}

// Unknown options, stray arguments, options given twice and options without their values
// or with a value they do not take.
std::optional<std::string> argumentProblem(const CLI::App& app, int argc, char** argv) {
  std::set<std::string> given;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (!looksLikeOption(argument)) return quotedValue(argument) + ": unexpected argument";
    const std::string name = optionPart(argument);
    const CLI::Option* option = app.get_option_no_throw(name);
    if (argument == "--" || !option) return shownValue(name) + ": unknown option";
    if (!given.insert(option->get_name()).second) return name + ": given more than once";
    const int values = option->get_expected_max();
    const bool hasValue = name.size() < argument.size();
    if (values == 0 && hasValue) return name + ": takes no value";
    for (int v = hasValue ? 1 : 0; v < values; ++v, ++i) {
      if (i + 1 == argc || looksLikeOption(argv[i + 1])) {
        return name +
               (values == 1 ? ": needs a value" : ": needs " + std::to_string(values) + " values");
      }
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<int> parseArguments(CLI::App& app, int argc, char** argv) {
  if (auto problem = argumentProblem(app, argc, argv)) return refuseArguments(*problem);
  try {
    app.parse(argc, argv);
  } catch (const CLI::Success& help) {
    return app.exit(help);
  } catch (const CLI::ParseError& error) {
    return refuseArguments(shownValue(error.what()));
  }
  return std::nullopt;
}

int refuseArguments(const std::string& problem) {
  std::cerr << "error: " << problem << '\n';
  return 2;
}

}  // namespace quillmere
