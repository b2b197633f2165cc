// Reading the texts row by row, in the order of the rows' steps, with the checks that
// refuse a run.
#include "run/ParameterReader.h"

#include <algorithm>
#include <vector>

#include "run/ShownValue.h"

namespace quillmere {

namespace {

// One unit of work in reading a run: either a row's conversion or its check. A row with a check
// gives two of these, which may lie far apart: conformism is checked at step 6 and converted at
// step 18.
struct ReadingStep {
  int step;
  const Parameter* row;
  bool isCheck;
};

// Every row's read and every check, in order; rows of one step keep the table's order.
const std::vector<ReadingStep>& readingSteps() {
  static const std::vector<ReadingStep> steps = [] {
    std::vector<ReadingStep> all;
    for (const Parameter& row : kParameters) {
      all.push_back({row.readStep, &row, false});
      if (row.check) all.push_back({row.check->step, &row, true});
    }
    // The sort must be stable, since rows that share a step, such as those left at kReadLast, are
    // to keep the table's order.
    std::ranges::stable_sort(all, {}, &ReadingStep::step);
    return all;
  }();
  return steps;
}

void read(const Parameter& row, const ParameterTexts& texts, RunParameters& p) {
  std::visit(
      [&](auto member) {
        using T = std::decay_t<decltype(p.*member)>;
        // The member's type settles the game and the decimals at compile time. Three kinds share
        // std::int32_t, so these are told apart by the row's kind at run time.
        if constexpr (std::is_same_v<T, GameMode>) {
          p.*member = texts.game;
        } else if constexpr (std::is_same_v<T, double>) {
          p.*member = StrToFloat(texts[row]);
        } else if (row.kind == ParameterKind::Competition) {
          p.*member = texts.competitionIndex;
        } else if (row.kind == ParameterKind::TruncatedInteger) {
          p.*member = StrToTruncatedInt(texts[row]);
        } else {
          p.*member = StrToInt(texts[row]);
        }
      },
      row.field);
}

}  // namespace

ParameterTexts ParameterTexts::defaults() {
  ParameterTexts texts;
  for (const Parameter& row : kParameters) texts[row] = row.defaultText;
  texts.competitionIndex = kDefaultCompetitionIndex;
  // The row's defaultText is the index "1", but this text is to be what the box shows, so it is
  // replaced by the item.
  texts["competition"] = kCompetitionItems[kDefaultCompetitionIndex];
  return texts;
}

std::string refusalText(const ParameterRefusal& refusal) {
  const std::string option = "--" + std::string(refusal.parameter->name);
  // A conversion error is worded from the text that failed; the message is used only for a check's
  // refusal.
  if (refusal.conversion) {
    return option + ": " + quotedValue(refusal.conversion->text()) + " " +
           refusal.conversion->problem();
  }
  return option + ": " + refusal.message;
}

std::variant<RunParameters, ParameterRefusal> readRunParameters(const ParameterTexts& texts) {
  RunParameters p;
  // Declared outside the try block so that the handler can still name the row whose step threw.
  const Parameter* current = nullptr;
  try {
    for (const ReadingStep& step : readingSteps()) {
      current = step.row;
      if (!step.isCheck) {
        // Checks get the row's text and not the member of p, because a check may come before its
        // row's read. A null message means the check passed.
        read(*step.row, texts, p);
      } else if (const char* message = step.row->check->refusal(CheckedText(texts[*step.row]))) {
        return ParameterRefusal{step.row, message, std::nullopt};
      }
    }
  } catch (const ConversionError& error) {
    return ParameterRefusal{current, error.what(), error};
  }
  return p;
}

}  // namespace quillmere
