// Headless front end of the run driver.
#include "cli/HeadlessHost.h"

#include "cli/ChartOutput.h"
#include "run/RunDriver.h"
#include "run/RunLog.h"

namespace quillmere {

std::string HeadlessHost::text(Control control) const {
  lastRead_ = control;
  return options_.texts.at(control);
}

void HeadlessHost::setProgressRange(std::int32_t, std::int32_t maximum) {
  if (progress_) progress_->start(run_, maximum);
}

void HeadlessHost::setProgressPosition(std::int32_t position) {
  if (progress_) progress_->update(position);
}

bool HeadlessHost::outputFailed() const {
  return (log_ && log_->state() == RunLog::State::WriteFailed) || (csv_ && csv_->failed());
}

// Ctrl-C, SIGTERM and a failed write act as Stop: the generation under way has finished,
// the next one does not start.
void HeadlessHost::processEvents() {
  if ((interrupted_ || outputFailed()) && driver_) driver_->requestStop();
}

void HeadlessHost::drawGeneration(const GroupArray& groups, std::int32_t nGroups,
                                  std::int32_t generation, std::int32_t gamesPerGeneration,
                                  const StrategySums& sums) {
  if (csv_) csv_->writeGeneration(run_, generation, groups, nGroups);
  if (charts_) charts_->draw(groups, nGroups, generation, gamesPerGeneration, sums);
}

}  // namespace quillmere
