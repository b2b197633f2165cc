// Run log: CR LF line ends; each row, and the header, reaches the file in one write, so a
// stopped or killed run leaves only whole lines.
#include "run/RunLog.h"

#include <array>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <locale>

#include "run/ShownValue.h"

namespace quillmere {

// Writes the run log through an OutputFile and a reusable text buffer. Opening decides between
// Open and Failed; from then on each writer composes its text with startLine and sends it with
// writeLines, and a failed write or close moves the state to WriteFailed. Later calls then return
// at once, which keeps the first problem's text.
RunLog::RunLog(const std::string& path) : file_(path) {
  // The classic locale keeps '.' as the decimal mark; a decimal comma from the global locale would
  // add fields to the comma-separated rows.
  text_.imbue(std::locale::classic());
  open(path);
  state_ = file_.isOpen() ? State::Open : State::Failed;
}

void RunLog::open(const std::string& path) {
  // An existing file is opened first and emptied only once the lock is held, so that a second run
  // does not wipe the log of the run holding it.
  int error = file_.openExisting();
  if (error == ENOENT) error = file_.create();
  if (error == 0 && file_.lock() != 0) {
    inUse_ = true;
    problem_ = quotedPath(path) + " is in use by another run";
    file_ = OutputFile(path);
    return;
  }
  if (error == 0) error = file_.empty();
  if (error != 0) {
    problem_ = "cannot create " + quotedPath(path) + ": " + std::strerror(error);
    file_ = OutputFile(path);
  }
}

// state_ keeps its initial Open here, so the file must arrive ready for writing.
RunLog::RunLog(OutputFile file) : file_(std::move(file)) { text_.imbue(std::locale::classic()); }

std::ostringstream& RunLog::startLine() {
  text_.str("");
  return text_;
}

void RunLog::writeLines() {
  text_ << "\r\n";
  write(text_.view());
}

void RunLog::write(std::string_view lines) {
  if (file_.write(lines)) return;
  problem_ = file_.error();
  state_ = State::WriteFailed;
}

void RunLog::writeLogHeader(const RunParameters& p) {
  if (state_ != State::Open) return;
  startLine() << "Number of Groups: " << p.nGroups << "\r\n"
              << "Group Size: " << p.groupSize << "\r\n"
              << "Mutation: " << p.mutationRate << "\r\n"
              << "Migration rate: " << p.migrationRate << "\r\n"
              << "Cost of 2nd Order Punishment: " << p.secondOrderCost << "\r\n"
              << "Conformism: " << p.conformism << "\r\n"
              << "Frequency of Group Competition: " << p.competitionInterval << "\r\n"
              << "Cows: " << p.cows << "\r\n"
              << "Ambiguity: " << p.ambiguity << "\r\n"
              << "*************************************************\r\n"
              << "Round||frequency of G||frequency of S||frequency of P";
  writeLines();
}

void RunLog::writeLogRow(std::int32_t generation, double meanGrabber, double meanSharer,
                         double meanPunisher) {
  if (state_ != State::Open) return;
  // The text the stream gives (six significant digits, fixed or exponent form as "%g"
  // chooses), made by to_chars, which the standard defines as printf's: formatting through
  // the stream took a tenth of a row's time in the C library.
  std::array<char, 64> row;  // 11 characters for the generation, at most 13 per share
  char* const last = row.data() + row.size();
  char* end = std::to_chars(row.data(), last, generation).ptr;
  for (const double share : {meanGrabber, meanSharer, meanPunisher}) {
    *end++ = ',';
    end = std::to_chars(end, last, share, std::chars_format::general, 6).ptr;
  }
  *end++ = '\r';
  *end++ = '\n';
  write(std::string_view(row.data(), static_cast<std::size_t>(end - row.data())));
}

void RunLog::closeLog() {
  if (state_ != State::Open) return;
  if (file_.close()) {
    state_ = State::Closed;
  } else {
    problem_ = file_.error();
    state_ = State::WriteFailed;
  }
}

}  // namespace quillmere
