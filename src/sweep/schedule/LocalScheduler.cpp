// Workers take the next run from a shared counter, so that a slow run holds up no other;
// their results pass through a bounded queue to the one thread that writes them.
#include "sweep/schedule/LocalScheduler.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quillmere {

namespace {

class ResultQueue {
 public:
  explicit ResultQueue(std::size_t capacity) : capacity_(capacity) {}

  // Discarded once the queue is closed.
  void push(RunResult&& result) {
    std::unique_lock lock(mutex_);
    notFull_.wait(lock, [this] { return queue_.size() < capacity_ || closed_; });
    if (closed_) return;
    queue_.push_back(std::move(result));
    notEmpty_.notify_one();
  }

  // The taker gave up: nothing more is taken, no producer waits.
  void close() {
    std::lock_guard lock(mutex_);
    closed_ = true;
    notFull_.notify_all();
  }
  bool closed() {
    std::lock_guard lock(mutex_);
    return closed_;
  }

  void producerDone() {
    std::lock_guard lock(mutex_);
    --producers_;
    notEmpty_.notify_one();
  }

  void setProducers(int producers) { producers_ = producers; }

  // Nothing once every producer is done and the queue is empty.
  std::optional<RunResult> pop() {
    std::unique_lock lock(mutex_);
    notEmpty_.wait(lock, [this] { return !queue_.empty() || producers_ == 0; });
    if (queue_.empty()) return std::nullopt;
    RunResult result = std::move(queue_.front());
    queue_.pop_front();
    notFull_.notify_one();
    return result;
  }

 private:
  std::size_t capacity_;
  int producers_ = 0;
  bool closed_ = false;
  std::deque<RunResult> queue_;
  std::mutex mutex_;
  std::condition_variable notEmpty_;
  std::condition_variable notFull_;
};

}  // namespace

void LocalScheduler::schedule(const std::vector<std::int64_t>& runs, const RunFunction& runOne,
                              const ResultSink& sink, const std::atomic<bool>& stop) {
  ResultQueue queue(2 * static_cast<std::size_t>(jobs_));
  queue.setProducers(jobs_);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t i = next++; i < runs.size() && !stop && !queue.closed(); i = next++) {
      std::optional<RunResult> result = runOne(runs[i]);
      if (result) queue.push(std::move(*result));
    }
    queue.producerDone();
  };
  std::vector<std::jthread> workers;
  for (int j = 0; j < jobs_; ++j) workers.emplace_back(work);
  try {
    while (std::optional<RunResult> result = queue.pop()) sink(std::move(*result));
  } catch (...) {
    queue.close();
    throw;  // the workers finish their runs and are joined on the way out
  }
}

}  // namespace quillmere
