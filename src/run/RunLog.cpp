// Run log: CR LF line ends and a flush at every line end, so a stopped run loses no row.
#include "run/RunLog.h"

#include <locale>

namespace quillmere {

RunLog::RunLog(const std::string& path)
    : path_(path), stream_(path, std::ios::out | std::ios::trunc | std::ios::binary) {
  stream_.imbue(std::locale::classic());
  state_ = stream_.is_open() ? State::Open : State::Failed;
}

void RunLog::endLine() {
  stream_ << "\r\n";
  stream_.flush();
}

void RunLog::writeLogHeader(const RunParameters& p) {
  if (state_ != State::Open) return;
  stream_ << "Number of Groups: " << p.nGroups;
  endLine();
  stream_ << "Group Size: " << p.groupSize;
  endLine();
  stream_ << "Mutation: " << p.mutationRate;
  endLine();
  stream_ << "Migration rate: " << p.migrationRate;
  endLine();
  stream_ << "Cost of 2nd Order Punishment: " << p.secondOrderCost;
  endLine();
  stream_ << "Conformism: " << p.conformism;
  endLine();
  stream_ << "Frequency of Group Competition: " << p.competitionInterval;
  endLine();
  stream_ << "Cows: " << p.cows;
  endLine();
  stream_ << "Ambiguity: " << p.ambiguity;
  endLine();
  stream_ << "*************************************************";
  endLine();
  stream_ << "Round||frequency of G||frequency of S||frequency of P";
  endLine();
}

void RunLog::writeLogRow(std::int32_t generation, double meanGrabber, double meanSharer,
                         double meanPunisher) {
  if (state_ != State::Open) return;
  stream_ << generation << ',' << meanGrabber << ',' << meanSharer << ',' << meanPunisher;
  endLine();
}

void RunLog::closeLog() {
  if (state_ != State::Open) return;
  stream_.close();
  state_ = State::Closed;
}

}  // namespace quillmere
